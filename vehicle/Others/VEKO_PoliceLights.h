#pragma once
// A police car's light bar: red flashes in even seconds, blue in odd ones, while the siren is on.
#include <vector>

#include "engine/render/Light.h"
#include "vehicle/Base/VEKO_Component.h"

class VEKO_PoliceLights : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_PoliceLights, VEKO_Component)

  enum class SirenMode : int { Off = 0, On = 1 };

  SirenMode sirenMode = SirenMode::Off;
  std::vector<engine::Ref<engine::Light>> redLights;
  std::vector<engine::Ref<engine::Light>> blueLights;

  CD_FIELDS(sirenMode, redLights, blueLights)

  // 0 off, 1 on; the strobe follows from the next frame.
  void SetSiren(int state) { sirenMode = static_cast<SirenMode>(state); }
  void Update() override;
  // One frame of the strobe at game time `time` with frame time `dt`.
  void Strobe(double time, float dt);
};

CD_ENUM_NAMES(VEKO_PoliceLights::SirenMode, "Off", "On")
