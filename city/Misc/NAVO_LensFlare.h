#pragma once
// Dims a light's lens flare as the camera moves behind the light or away from it.
#include "city/Base/ANAVO_Component.h"
#include "engine/render/LensFlareComponent.h"
#include "engine/render/Light.h"

namespace navo_flare {

// Brightness of a flare of `flareBrightness` for a light at `light` facing `lightForward` seen from `camera`:
// full straight ahead, fading out by 100 degrees off the light's axis and by 600 m.
float Brightness(engine::Vector3 light, engine::Vector3 lightForward, engine::Vector3 camera, float flareBrightness);
// Sets the flare's intensity to `factor` times the light's, with the light's shape no longer dimming it.
void Apply(engine::LensFlareComponent& flare, const engine::Light& light, float factor);

}  // namespace navo_flare

class NAVO_LensFlare : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_LensFlare, ANAVO_Component)

  engine::Ref<engine::Light> lightCache;
  engine::Ref<engine::LensFlareComponent> flare;
  float flareBrightness = 1.5f;
  bool useCameraAngle = true;  ///< off: the flare keeps the light's intensity whatever the angle

  CD_FIELDS(flareBrightness, useCameraAngle)

  engine::Light* LightSource();
  void Awake() override;
  void Update() override { LensFlare_SRP(); }

 private:
  void LensFlare_SRP();
};

// The same dimming for the other render pipeline's flares; it never skips the camera angle.
class NAVO_URPLensFlare : public engine::Component {
 public:
  CD_COMPONENT(NAVO_URPLensFlare, engine::Component)

  engine::Ref<engine::Light> lightCache;
  engine::Ref<engine::LensFlareComponent> flare;
  float flareBrightness = 1.5f;

  CD_FIELDS(flareBrightness)

  engine::Light* LightSource();
  void Awake() override;
  void Update() override;
};
