#pragma once
// The pipeline lens flare: intensity and scale, optionally dimmed by the shape of the light it sits on.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class LensFlareComponent : public Component {
 public:
  CD_COMPONENT(LensFlareComponent, Component)
  LensFlareComponent() { SetReceivesUpdates(false); }
  ~LensFlareComponent() override;
  void OnEnable() override;
  void OnDisable() override;

  float intensity = 1;
  float scale = 1;
  Color tint = Color::white();
  bool attenuationByLightShape = true;  ///< dim by the spot cone of the light on the same object
  float maxAttenuationDistance = 100;   ///< metres at which the flare has faded out
  bool occlusion = false;
  CD_FIELDS(intensity, scale, tint, attenuationByLightShape, maxAttenuationDistance, occlusion)

  // Brightness the back end draws with for a viewer at `viewer`: intensity, times the light's cone
  // falloff when attenuating by shape, times the distance fade.
  float EffectiveIntensity(Vector3 viewer) const;
};

}  // namespace engine
