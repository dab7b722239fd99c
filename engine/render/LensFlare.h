#pragma once
// The classic lens flare: a flare image drawn at the object with a brightness and a colour.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Flare.h"

namespace engine {

class LensFlare : public Component {
 public:
  CD_COMPONENT(LensFlare, Component)
  LensFlare() { SetReceivesUpdates(false); }
  ~LensFlare() override;
  void OnEnable() override;
  void OnDisable() override;

  float brightness = 1;
  Color color = Color::white();
  float fadeSpeed = 3;           ///< how fast it fades when hidden
  std::shared_ptr<Flare> flare;  ///< nullptr: a soft round spot
  CD_FIELDS(brightness, color, fadeSpeed)
};

}  // namespace engine
