/*
 * Sets one exhaust pipe's smoke, flame, light and lens flare from the car's throttle, speed, rpm
 * and nitrous. A working frame writes the smoke, decides on a pop, sets the flame and its light,
 * and only then the flare, which reads the light's fresh intensity and colour. A frame with no pop
 * and no flare aimed puts the pipe to rest; later frames just compare their inputs with the
 * remembered ones and do the full work once something differs.
 */
#include "vehicle/Others/VEKO_Exhaust.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/EnabledList.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Engine.h"

CD_REGISTER(VEKO_Exhaust)

namespace {

// Closer than this the camera sits in the pipe; the flare keeps the brightness it had at that distance.
constexpr float kMinFlareDistance = 0.1f;

bool SameColor(engine::Color a, engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// With no camera switched on anywhere there is no main one, without the search.
bool NoMainCamera() { return engine::EnabledList<engine::Camera>::items().empty() || !engine::Camera::main(); }

void SetEmission(engine::ParticleSystem* ps, bool on) {
  if (ps && ps->emission.enabled != on) ps->emission.enabled = on;
}

}  // namespace

// Falls in a straight line with the angle and inversely with distance: 0 degrees, 4 m and a base
// of 1 give 1 * 1 * 0.5 = 0.5, and 2 m gives twice that. Past about 90 degrees (100 / 1.11) the
// first factor turns negative and the outer max holds the result at 0.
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
  VEKO_CarController* car = CarController();
  VEKO_Engine* engine = car ? car->Engine() : nullptr;
  if (rested_ && engine) {
    const float throttle = car->throttleInput_V;
    const bool running = engine->engineRunning;
    // The flare stays dark in the flame light's colour, which others may set. With no camera to aim it at,
    // nothing is written to it whatever the colour, until a camera comes.
    auto flareStands = [&] {
      if (restUnseen_) return NoMainCamera();
      const engine::Light* light = flameLight.get();
      return !light || SameColor(light->color, restColor_);
    };
    // Pops stands first so that its reset of flameTime on throttle also happens on resting frames.
    // If the pipe wakes, Run asks it again in the same frame and gets the same answer.
    if (!Pops(throttle, car->engineRPM, car->nosInput_V, running) &&
        SmokeFor(throttle, car->speed, running) == restSmoke_ && flareStands())
      return;
  }
  Run(car, engine);
}

void VEKO_Exhaust::Run(VEKO_CarController* car, VEKO_Engine* engine) {
  // Cleared up front, so both early returns leave the pipe awake and the next frame comes through
  // here again.
  rested_ = false;
  if (!smokeParticles) return;
  if (!engine) {
    SetEmission(smokeParticles.get(), false);
    return;
  }
  const float throttle = car->throttleInput_V;
  const bool running = engine->engineRunning;
  const SmokeSet smoke = SmokeFor(throttle, car->speed, running);
  Smoke(smoke);
  const bool pop = Pops(throttle, car->engineRPM, car->nosInput_V, running);
  Flame(pop, car->nosInput_V, running);
  const FlareState flare = lensFlare ? LensFlareStep() : FlareState::Dark;
  // With a camera present, the frame that ends a pop still counts as aimed, as it has just written
  // the flare dark; the next one finds it dark and rests.
  if (!pop && flare != FlareState::Aimed) {
    rested_ = true;
    restUnseen_ = flare == FlareState::Unseen;
    restSmoke_ = smoke;
    if (const engine::Light* light = flameLight.get()) restColor_ = light->color;
  }
}

VEKO_Exhaust::SmokeSet VEKO_Exhaust::SmokeFor(float throttle, float speed, bool running) const {
  if (!running || std::fabs(speed) > 20) return {};
  // With the default limits, throttle 0.5 gives rate 10, speed 0.5 and size 2, while throttle 0
  // falls back to the minimums 5, 0.1 and 1. Each minimum must not exceed its maximum, or
  // std::clamp is undefined.
  return {true, std::clamp(maxEmission * throttle, minEmission, maxEmission),
          std::clamp(maxSpeed * throttle, minSpeed, maxSpeed), std::clamp(maxSize * throttle, minSize, maxSize)};
}

void VEKO_Exhaust::Smoke(const SmokeSet& set) {
  engine::ParticleSystem* ps = smokeParticles.get();
  SetEmission(ps, set.on);
  if (!set.on) return;
  ps->emission.SetRateOverTimeMultiplier(set.rate);
  ps->main.startSpeed = set.speed;
  ps->main.startSize = set.size;
}

void VEKO_Exhaust::FlameOff() {
  popping = false;
  SetEmission(flame.get(), false);
  if (engine::Light* light = flameLight.get()) light->intensity = 0;
}

bool VEKO_Exhaust::Pops(float throttle, float rpm, float nitrous, bool running) {
  if (!running) return false;
  // The lift-off pop has half a second, refilled only by throttle with the engine running. At 0.2
  // s a frame, flameTime reads 0, 0.2 and 0.4 on three popping frames, then 0.6 ends it until the
  // throttle is pressed again.
  if (throttle >= 0.25f) flameTime = 0;
  return (flameOnCutOff && rpm >= 5000 && rpm <= 5500 && throttle <= 0.25f && flameTime <= 0.5f) || nitrous >= 0.75f;
}

void VEKO_Exhaust::Flame(bool pop, float nitrous, bool running) {
  // A stopped engine also ends the pop, so the pop sound that follows `popping` stops with it.
  if (!running || !pop) {
    FlameOff();
    return;
  }
  popping = true;
  // Nitrous pops add to this time too, so they can use up the lift-off allowance while the
  // throttle stays below 0.25.
  flameTime += engine::Time::deltaTime();
  SetEmission(flame.get(), true);
  engine::Light* light = flameLight.get();
  // A new draw each popping frame makes the flicker, between 0.75 and 3.
  if (light) light->intensity = world().random().Range(0.25f, 1.0f) * 3;
  engine::Color color = (nitrous >= 0.75f && flame) ? boostFlameColor : flameColor;
  if (engine::ParticleSystem* f = flame.get()) f->main.startColor = color;
  if (light) light->color = color;
}

VEKO_Exhaust::FlareState VEKO_Exhaust::LensFlareStep() {
  // The flame's light is off between pops: a flare already written dark in its colour stays so without the
  // camera's angle and distance.
  if (engine::Light* light = flameLight.get(); light && light->intensity == 0)
    if (engine::LensFlare* lf = lensFlare.get(); lf && lf->brightness == 0 && lf->color.r == light->color.r &&
                                                 lf->color.g == light->color.g && lf->color.b == light->color.b &&
                                                 lf->color.a == light->color.a)
      return FlareState::Dark;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return FlareState::Unseen;
  engine::Vector3 toCamera = cam->transform().position() - transform().position();
  engine::Vector3 forward = transform().forward();
  float angle =
      (toCamera.sqrMagnitude() == 0 || forward.sqrMagnitude() == 0) ? 0.0f : engine::Vector3::Angle(forward, toCamera);
  // A camera exactly at the pipe has no direction and gets angle 0, which keeps the last computed
  // brightness.
  if (angle != 0) finalFlareBrightness = FlareBrightness(angle, toCamera.magnitude(), flareBrightness);
  if (engine::Light* light = flameLight.get()) {
    engine::LensFlare* lf = lensFlare.get();
    lf->brightness = finalFlareBrightness * light->intensity;
    lf->color = light->color;
  }
  return FlareState::Aimed;
}
