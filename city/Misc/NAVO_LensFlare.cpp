/*
 * Both components run the same frame step: Dim takes the light's pose and the main camera's
 * position, Brightness turns them into a factor, and Apply writes the flare's intensity. The flare
 * is looked up once in Awake, while the light is looked up on first use and cached.
 */
#include "city/Misc/NAVO_LensFlare.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

CD_REGISTER(NAVO_LensFlare)
CD_REGISTER(NAVO_URPLensFlare)

namespace navo_flare {

float Brightness(engine::Vector3 light, engine::Vector3 lightForward, engine::Vector3 camera, float flareBrightness) {
  const engine::Vector3 toCamera = camera - light;
  float angle = 0;
  const float lengths = lightForward.magnitude() * toCamera.magnitude();
  // A zero-length direction, such as a camera exactly at the light, has no angle; it stays 0 and
  // returns the full brightness below.
  if (lengths >= 1e-15f) {
    // Rounding can push the quotient just past 1, where acos would give NaN.
    const float cosine = std::clamp(engine::Vector3::Dot(lightForward, toCamera) / lengths, -1.0f, 1.0f);
    angle = std::acos(cosine) * engine::Mathf::Rad2Deg;
  }
  if (engine::Mathf::Approximately(angle, 0)) return flareBrightness;
  const float distanceFade = 1 - std::min(toCamera.magnitude() / 600, 1.0f);
  // For 30 degrees, 300 m and brightness 1.5: 0.7 * 0.5 * 1.5 / 3 = 0.175. Past 100 degrees the
  // result is negative, so callers must clamp it as Dim does.
  return ((300 - 3 * angle) / 300) * distanceFade * flareBrightness / 3;
}

void Apply(engine::LensFlareComponent& flare, const engine::Light& light, float factor) {
  flare.attenuationByLightShape = false;
  flare.intensity = factor * light.intensity;
}

namespace {

// One frame of either component; nothing without a flare, a light or a main camera.
void Dim(engine::LensFlareComponent* flare, engine::Light* light, float flareBrightness, bool useCameraAngle) {
  engine::Camera* cam = engine::Camera::main();
  if (!flare || !light || !cam) return;
  const engine::Transform& t = light->transform();
  const float b = Brightness(t.position(), t.forward(), cam->transform().position(), flareBrightness);
  // With the camera angle off the factor is 1, so flareBrightness and distance have no effect
  // either.
  Apply(*flare, *light, useCameraAngle ? std::max(b, 0.0f) : 1.0f);
}

}  // namespace
}  // namespace navo_flare

engine::Light* NAVO_LensFlare::LightSource() {
  if (!lightCache) lightCache.Reset(GetComponent<engine::Light>());
  return lightCache.get();
}

void NAVO_LensFlare::Awake() { flare.Reset(GetComponent<engine::LensFlareComponent>()); }

void NAVO_LensFlare::LensFlare_SRP() { navo_flare::Dim(flare.get(), LightSource(), flareBrightness, useCameraAngle); }

engine::Light* NAVO_URPLensFlare::LightSource() {
  if (!lightCache) lightCache.Reset(GetComponent<engine::Light>());
  return lightCache.get();
}

void NAVO_URPLensFlare::Awake() { flare.Reset(GetComponent<engine::LensFlareComponent>()); }

void NAVO_URPLensFlare::Update() { navo_flare::Dim(flare.get(), LightSource(), flareBrightness, true); }
