#include "vehicle/Others/VEKO_Exhaust.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Engine.h"

CD_REGISTER(VEKO_Exhaust)

namespace {

// Closer than this the camera sits in the pipe; the flare keeps the brightness it had at that distance.
constexpr float kMinFlareDistance = 0.1f;

void SetEmission(engine::ParticleSystem* ps, bool on) {
  if (ps && ps->emission.enabled != on) ps->emission.enabled = on;
}

}  // namespace

float VEKO_Exhaust::FlareBrightness(float angle, float distance, float flareBrightness) {
  float d = std::max(distance, kMinFlareDistance);
  return std::max(((100 - 1.11f * angle) / 100) * (4 / d * flareBrightness) * 0.5f, 0.0f);
}

void VEKO_Exhaust::StartComponent() {
  VEKO_Component::StartComponent();
  smokeParticles.Reset(GetComponent<engine::ParticleSystem>());
  if (!smokeParticles) {
    engine::Log::ErrorText("ParticleSystem couldn't found on this exhaust named " + sceneObject().name() +
                           ", disabling this gameobject!");
    SetEnabled(false);
    return;
  }
  if (engine::ParticleSystem* f = flame.get()) {
    if (engine::Light* light = f->GetComponentInChildren<engine::Light>(true)) {
      flameLight.Reset(light);
      light->renderMode = engine::Light::RenderMode::ForceVertex;
    }
  }
  lensFlare.Reset(GetComponentInChildren<engine::LensFlare>(true));
  if (engine::Light* light = flameLight.get(); light && light->flare) light->flare.reset();
}

void VEKO_Exhaust::Update() {
  if (!smokeParticles) return;
  VEKO_CarController* car = CarController();
  VEKO_Engine* engine = car ? car->Engine() : nullptr;
  if (!engine) {
    SetEmission(smokeParticles.get(), false);
    return;
  }
  float throttle = car->throttleInput_V;
  Smoke(throttle, car->speed, engine->engineRunning);
  Flame(throttle, car->engineRPM, car->nosInput_V, engine->engineRunning);
  if (lensFlare) LensFlareStep();
}

void VEKO_Exhaust::Smoke(float throttle, float speed, bool running) {
  engine::ParticleSystem* ps = smokeParticles.get();
  if (!running || std::fabs(speed) > 20) {
    SetEmission(ps, false);
    return;
  }
  SetEmission(ps, true);
  ps->emission.SetRateOverTimeMultiplier(std::clamp(maxEmission * throttle, minEmission, maxEmission));
  ps->main.startSpeed = std::clamp(maxSpeed * throttle, minSpeed, maxSpeed);
  ps->main.startSize = std::clamp(maxSize * throttle, minSize, maxSize);
}

void VEKO_Exhaust::FlameOff() {
  popping = false;
  SetEmission(flame.get(), false);
  if (engine::Light* light = flameLight.get()) light->intensity = 0;
}

void VEKO_Exhaust::Flame(float throttle, float rpm, float nitrous, bool running) {
  // A stopped engine also ends the pop, so the pop sound that follows `popping` stops with it.
  if (!running) {
    FlameOff();
    return;
  }
  if (throttle >= 0.25f) flameTime = 0;
  bool pop =
      (flameOnCutOff && rpm >= 5000 && rpm <= 5500 && throttle <= 0.25f && flameTime <= 0.5f) || nitrous >= 0.75f;
  if (!pop) {
    FlameOff();
    return;
  }
  popping = true;
  flameTime += engine::Time::deltaTime();
  SetEmission(flame.get(), true);
  engine::Light* light = flameLight.get();
  if (light) light->intensity = world().random().Range(0.25f, 1.0f) * 3;
  engine::Color color = (nitrous >= 0.75f && flame) ? boostFlameColor : flameColor;
  if (engine::ParticleSystem* f = flame.get()) f->main.startColor = color;
  if (light) light->color = color;
}

void VEKO_Exhaust::LensFlareStep() {
  // The flame's light is off between pops: a flare already written dark in its colour stays so without the
  // camera's angle and distance.
  if (engine::Light* light = flameLight.get(); light && light->intensity == 0)
    if (engine::LensFlare* lf = lensFlare.get(); lf && lf->brightness == 0 && lf->color.r == light->color.r &&
                                                 lf->color.g == light->color.g && lf->color.b == light->color.b &&
                                                 lf->color.a == light->color.a)
      return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::Vector3 toCamera = cam->transform().position() - transform().position();
  engine::Vector3 forward = transform().forward();
  float angle =
      (toCamera.sqrMagnitude() == 0 || forward.sqrMagnitude() == 0) ? 0.0f : engine::Vector3::Angle(forward, toCamera);
  if (angle != 0) finalFlareBrightness = FlareBrightness(angle, toCamera.magnitude(), flareBrightness);
  if (engine::Light* light = flameLight.get()) {
    engine::LensFlare* lf = lensFlare.get();
    lf->brightness = finalFlareBrightness * light->intensity;
    lf->color = light->color;
  }
}
