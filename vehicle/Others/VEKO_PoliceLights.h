#pragma once
// Siren lights: red and blue lamps flashing in turn while the siren is on, dark while it is off.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Light.h"

class VEKO_PoliceLights : public engine::Component {
 public:
  CD_COMPONENT(VEKO_PoliceLights, engine::Component)

  enum class SirenMode { Off = 0, On = 1 };

  static constexpr float kFlashPeriod = 0.5f;  ///< s for one red and one blue flash

  SirenMode sirenMode = SirenMode::Off;
  std::vector<engine::Ref<engine::Light>> redLights;
  std::vector<engine::Ref<engine::Light>> blueLights;
  float intensity = 1;  ///< of a lit lamp

  CD_FIELDS(sirenMode, redLights, blueLights, intensity)

  void SetSiren(bool state) { sirenMode = state ? SirenMode::On : SirenMode::Off; }

  void Update() override;

 private:
  float timer_ = 0;
};

CD_ENUM_NAMES(VEKO_PoliceLights::SirenMode, "Off", "On")
