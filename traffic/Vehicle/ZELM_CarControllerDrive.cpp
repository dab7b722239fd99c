// The traffic car's compact powertrain, wheels, lights, sound and paint.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlareComponent.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "traffic/Base/ZELM_GetBounds.h"
#include "traffic/Vehicle/ZELM_CarController.h"

using engine::Vector3;
using engine::Mathf::Clamp01;
using engine::Mathf::Lerp;

// Builds the curve from three keys: half torque at minEngineRPM, full torque at
// maxEngineTorqueAtRPM and two thirds at maxEngineRPM. An engineTorque of 300 gives 150, 300 and
// 200. Assigning a fresh curve first keeps repeated calls from piling up keys.
void ZELM_CarController::CreateEngineTorqueCurve() {
  engineTorqueCurve = engine::AnimationCurve();
  engineTorqueCurve.AddKey(minEngineRPM, engineTorque * 0.5f);
  engineTorqueCurve.AddKey(maxEngineTorqueAtRPM, engineTorque);
  engineTorqueCurve.AddKey(maxEngineRPM, engineTorque / 1.5f);
}

// One step of the engine: fuel from the last step's rpm, then the mean speed of the traction
// wheels, then the new rpm, then the two wheel speeds that WheelColliders compares. Gearbox also
// reads wheelRPM2Speed.
void ZELM_CarController::EngineStep() {
  const float dt = engine::Time::fixedDeltaTime();
  // A template without an idle speed has no idle fuel (and no 0 / 0).
  const float idleTop = 1.2f * minEngineRPM;
  // Idle fuel fades out as the rpm rises: with minEngineRPM 1000 the top is 1200, so 900 rpm gives
  // 0.25 and 1200 gives 0.
  idleInput = idleTop > 0 && currentEngineRPM <= idleTop ? 1 - Clamp01(currentEngineRPM / idleTop) : 0;
  // At or above maxEngineRPM the fuel is cut whatever the throttle, which works as the rev
  // limiter.
  fuelInput = currentEngineRPM >= maxEngineRPM ? 0 : Clamp01(throttleInput + idleInput);
  if (!engineRunning) fuelInput = idleInput = 0;
  float rpmSum = 0, radiusSum = 0;
  int count = 0;
  for (const auto& w : wheels) {
    const engine::WheelCollider* wc = w.wheelCollider.get();
    if (!w.isTraction || !wc || !wc->isActiveAndEnabled()) continue;
    // The absolute value makes a car rolling backwards drive the engine rpm up as well; the rpm
    // below is never allowed under zero.
    rpmSum += std::fabs(wc->rpm());
    radiusSum += wc->radius;
    ++count;
  }
  // With no usable traction wheel the divisor is still 1, so both means come out as 0 instead of 0
  // / 0.
  const float n = static_cast<float>(std::max(count, 1));
  // The count divides at most 40 wheels' worth, as a guard against a wheel list gone wrong.
  const float meanRpm = rpmSum > 0.1f ? rpmSum / std::min(n, 40.0f) : 0;
  const float meanRadius = radiusSum >= 0.1f ? radiusSum / n : 0;
  const float ratio =
      gearRatios.empty()
          ? 1
          : gearRatios[static_cast<size_t>(std::clamp<int>(currentGear, 0, static_cast<int>(gearRatios.size()) - 1))];
  // A fully pressed clutch (1) makes this 0, so the wheels no longer drag the engine along.
  tractionWheelRPM2EngineRPM = meanRpm * differentialRatio * ratio * (1 - clutchInput);
  // Three effects add up here: fuel revs the engine as far as the clutch is pressed, the released
  // part pulls it towards the wheels' rpm, and friction takes 15% of the maximum per second. At
  // maxEngineRPM 6000, a 0.02 s step, clutch 1 and fuel 1, the change is +120 - 18 = +102.
  wantedEngineRPMRaw += dt * clutchInput * fuelInput * maxEngineRPM;
  wantedEngineRPMRaw += dt * (1 - clutchInput) * (tractionWheelRPM2EngineRPM - wantedEngineRPMRaw) * 5;
  wantedEngineRPMRaw -= maxEngineRPM * 0.15f * dt;
  wantedEngineRPMRaw = std::clamp(wantedEngineRPMRaw, 0.0f, maxEngineRPM);
  // currentEngineRPM trails the raw value, and engineRPMVelocity carries the smoothing from one
  // call to the next, so nothing else should write it.
  currentEngineRPM = engine::Mathf::SmoothDamp(currentEngineRPM, wantedEngineRPMRaw, engineRPMVelocity, 0.15f,
                                               engine::Time::deltaTime());
  // Wheel circumference in metres times 60 / 1000 turns rpm into km/h: a radius of 0.35 gives
  // about 0.132, so 500 rpm is about 66 km/h.
  const float perRev = meanRadius * 2 * engine::Mathf::PI * 60 / 1000;
  wheelRPM2Speed = meanRpm * perRev;
  // The same conversion run backwards from the engine: the wheel speed that the current rpm would
  // give in this gear. With perRev 0.132, 3000 rpm, ratio 2 and differential 4 it is about 49.5
  // km/h. A zero ratio gives 0 rather than a division by zero.
  targetWheelSpeedForCurrentGear =
      (ratio != 0 && differentialRatio != 0) ? perRev * currentEngineRPM / ratio / differentialRatio : 0;
}

// Picks a raw clutch position, 1 being fully pressed, and smooths it into clutchInput. Low rpm is
// tested first, so it presses the clutch even in a fast car; otherwise a speed of 20 or more
// releases it outright.
void ZELM_CarController::Clutch() {
  const float dt = engine::Time::fixedDeltaTime();
  if (currentEngineRPM <= engageClutchRPM) clutchInputRaw = 1;
  else if (std::fabs(currentSpeed) >= 20)
    clutchInputRaw = 0;
  else
    clutchInputRaw = Lerp(clutchInputRaw,
                          Lerp(1, 0.5f - 0.5f * std::min(std::fabs(currentSpeed) / 20, 1.0f),
                               std::min(std::fabs(throttleInput * static_cast<float>(direction)), 1.0f)),
                          Clamp01(dt * 20));
  // Must follow the speed cases, since a running shift overrides them all and keeps the clutch
  // pressed.
  if (gearShiftingNow) clutchInputRaw = 1;
  clutchInput =
      engine::Mathf::SmoothDamp(clutchInput, clutchInputRaw, clutchVelocity, 0.15f, engine::Time::deltaTime());
}

void ZELM_CarController::Gearbox() {
  // The target speed of the current gear, as FindTargetSpeed lists them (without making the list each step).
  const size_t n = gearRatios.size();
  // Without gears there is nothing to shift, and the division by n below would fail.
  if (n == 0) return;
  const size_t g = static_cast<size_t>(std::clamp<int>(currentGear, 0, static_cast<int>(n) - 1));
  // With maximumSpeed 160, five gears and a threshold of 0.8, gear index 1 has its target at 32 *
  // 2 * 0.8 = 51.2.
  const float target = maximumSpeed / static_cast<float>(n) * static_cast<float>(g + 1) * gearShiftThreshold;
  // Both the wheels and the body must have reached the target, so wheels spinning on the spot do
  // not cause an upshift.
  const bool up = currentEngineRPM >= gearShiftUpRPM && target <= wheelRPM2Speed && target <= currentSpeed;
  // FindEligibleGear names the gear outright, so one shift may skip several gears.
  const bool down = currentGear > 0 && currentEngineRPM <= gearShiftDownRPM && FindEligibleGear() != currentGear;
  // ShiftTo sets lastTimeShifted to 1, and a value above 0.02 blocks the next shift. With the
  // timer switched off the value is cleared here, leaving gearShiftingNow as the only lock.
  if (!dontGearShiftTimer) lastTimeShifted = 0;
  if (gearShiftingNow || lastTimeShifted > 0.02f) return;
  if (down) ShiftToGear(FindEligibleGear());
  else if (up)
    ShiftUp();
}

void ZELM_CarController::ShiftToGear(int gear) { StartRoutine(ShiftTo(gear)); }

void ZELM_CarController::ShiftUp() {
  // In the last gear, or with no gears at all, the request is dropped.
  if (currentGear < static_cast<int>(gearRatios.size()) - 1) ShiftToGear(currentGear + 1);
}

// Runs as a routine over gearShiftingTime. The old gear stays in force during the wait, while
// gearShiftingNow makes Clutch press the pedal and Gearbox refuse further shifts; clearing it is
// what allows both to go on.
engine::Routine ZELM_CarController::ShiftTo(int gear) {
  lastTimeShifted = 1;
  gearShiftingNow = true;
  co_await engine::WaitForSeconds(gearShiftingTime);
  // Clamped after the wait, against the gear list as it is by then; an empty list gives gear 0.
  currentGear = std::clamp(gear, 0, std::max(static_cast<int>(gearRatios.size()) - 1, 0));
  gearShiftingNow = false;
}

// Hands the step's results to the wheel colliders. It relies on the fuel, rpm and wheel speeds
// that EngineStep worked out.
void ZELM_CarController::WheelColliders() {
  const float ratio =
      gearRatios.empty()
          ? 1
          : gearRatios[static_cast<size_t>(std::clamp<int>(currentGear, 0, static_cast<int>(gearRatios.size()) - 1))];
  // Drive is cut once the gear's own speed is no more than half the measured wheel speed. Throttle
  // counts both inside fuelInput and directly, so zero throttle gives no torque even while idle
  // fuel flows. The sign of direction turns the torque round for reverse.
  const float torque = targetWheelSpeedForCurrentGear > wheelRPM2Speed * 0.5f
                           ? fuelInput * engineTorqueCurve.Evaluate(currentEngineRPM) * ratio * differentialRatio *
                                 throttleInput * static_cast<float>(direction) * (1 - clutchInput)
                           : 0;
  for (auto& w : wheels) {
    engine::WheelCollider* wc = w.wheelCollider.get();
    if (!wc) continue;
    // Each traction wheel gets the full torque, not a share. Wheels without a role are written as
    // 0, so a flag cleared at run time leaves no old value behind.
    wc->motorTorque = w.isTraction ? torque : 0;
    wc->steerAngle = w.isSteering ? steerInput * steerAngle : 0;
    wc->brakeTorque = w.isBraking ? brakeInput * brakeTorque : 0;
  }
}

namespace {

// Exact comparison without tolerance: the caches below treat even the smallest change as a move.
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(engine::Quaternion a, engine::Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

bool UnitScale(const engine::Transform& t) {
  const Vector3 s = t.lossyScale();
  return std::fabs(s.x - 1) < 1e-6f && std::fabs(s.y - 1) < 1e-6f && std::fabs(s.z - 1) < 1e-6f;
}

}  // namespace

// Puts the visible wheels where the physics wheels are. Models sitting directly on an unscaled
// collider object take the cheaper local path, the rest a full world pose.
void ZELM_CarController::WheelAlign() {
  if (!wheelAligning) return;
  for (auto& w : wheels) {
    engine::Transform* model = w.wheelModel.get();
    engine::WheelCollider* wc = w.wheelCollider.get();
    if (!model || !wc) continue;
    // A scale change moves the wheel's change count too: the scale chain is walked only after one.
    const engine::Transform& wt = wc->transform();
    const uint64_t stamp = wt.changeCount();
    if (!w.scaleKnown || stamp != w.scaleStamp) {
      w.unitScale = UnitScale(wt);
      w.scaleStamp = stamp;
      w.scaleKnown = true;
    }
    // The hub offset is measured in world units, so it is valid as a local position only under a
    // parent of scale 1.
    if (model->parent() == &wt && w.unitScale) {
      AlignLocal(w, *model, *wc, stamp);
      continue;
    }
    // A model elsewhere in the car (or under a scaled wheel) takes the collider's world pose.
    Vector3 p;
    engine::Quaternion q;
    wc->GetWorldPose(p, q);
    model->SetPositionAndRotation(p, q);
    // The world pose bypassed the shown values, so the next AlignLocal has to write the rotation
    // afresh.
    w.posed = false;
  }
}

// A model on its wheel collider's object: its pose there is the hub's drop along the suspension and the
// spin about the axle under the steer, all in the wheel's own frame, with no world round trip.
void ZELM_CarController::AlignLocal(Wheel& w, engine::Transform& model, const engine::WheelCollider& wc,
                                    uint64_t stamp) {
  const float spin = wc.spinAngle();
  const float steer = std::isfinite(wc.steerAngle) ? wc.steerAngle : 0;
  // Comparing the model's real rotation too catches a model that something else has turned since
  // the last call.
  if (!w.posed || spin != w.shownSpin || steer != w.shownSteer || !Same(model.localRotation(), w.shownRotation)) {
    // Spin changes constantly while driving but steer often does not, so the sine and cosine of
    // the steer's half angle are kept until it changes.
    if (steer != w.steerFor || !w.posed) {
      const float h = steer * engine::Mathf::Deg2Rad * 0.5f;
      w.steerSin = std::sin(h);
      w.steerCos = std::cos(h);
      w.steerFor = steer;
    }
    // The steer about up after the spin about right: Euler(spin, steer, 0).
    const float h = spin * engine::Mathf::Deg2Rad * 0.5f;
    const float sx = std::sin(h), cx = std::cos(h);
    // The product of both half-angle rotations written out: spin 90 with steer 0 gives about
    // (0.707, 0, 0, 0.707).
    model.SetLocalRotation({w.steerCos * sx, cx * w.steerSin, -w.steerSin * sx, w.steerCos * cx});
    // Read back rather than copied from the input, so that the next exact comparison is made
    // against what the transform really holds.
    w.shownRotation = model.localRotation();
    w.shownSpin = spin;
    w.shownSteer = steer;
    w.posed = true;
  }
  // The suspension moves only with the body: while the wheel's object has not moved, the hub stays put.
  const engine::Transform& t = wc.transform();
  if (!w.hubKnown || stamp != w.hubStamp || !Same(wc.center, w.hubCenter) || wc.suspensionDistance != w.hubTravel) {
    // The inverse rotation turns the world offset from wheel object to hub into the wheel's own
    // frame.
    w.hubLocal = engine::Quaternion::Inverse(t.rotation()) * (wc.hubPosition() - t.position());
    w.hubStamp = stamp;
    w.hubCenter = wc.center;
    w.hubTravel = wc.suspensionDistance;
    w.hubKnown = true;
  }
  if (!Same(model.localPosition(), w.hubLocal)) model.SetLocalPosition(w.hubLocal);
}

// Fades one lamp towards its target and copies its glow to the lamp's mesh. The light must exist;
// LightsStep skips entries without one. With smoothness 20 a 0.016 s frame covers 32% of the gap.
void ZELM_CarController::DriveLight(Lights& l, float target) {
  engine::Light* light = l.light.get();
  light->intensity = Lerp(light->intensity, target, Clamp01(engine::Time::deltaTime() * l.smoothness));
  // A fade by fractions would only creep towards zero; the cut ends it at exactly 0, the value
  // UpdateFlare tests for.
  if (light->intensity < 0.05f) light->intensity = 0;
  engine::Renderer* r = l.meshRenderer.get();
  if (!r || l.shaderKeyword.empty()) return;
  auto mats = r->materials();
  if (l.materialIndex < 0 || static_cast<size_t>(l.materialIndex) >= mats.size() ||
      !mats[static_cast<size_t>(l.materialIndex)])
    return;
  engine::Material& m = *mats[static_cast<size_t>(l.materialIndex)];
  const engine::Color c = light->color * light->intensity;
  // The material is touched only when its colour changes. The pointer is compared as well, so a
  // swapped material gets the colour even if the lamp is steady.
  if (l.shownMaterial == &m && std::memcmp(&l.shownColor, &c, sizeof c) == 0) return;
  m.EnableKeyword("_EMISSION");
  m.SetColor(l.shaderKeyword, c);
  l.shownMaterial = &m;
  l.shownColor = c;
}

void ZELM_CarController::UpdateFlare(Lights& l, engine::Camera* cam) {
  engine::LensFlareComponent* f = l.flare.get();
  if (!f || !cam) return;
  // A dark lamp with a dark flare of its colour stays so wherever the camera is.
  if (l.light->intensity == 0 && f->intensity == 0 && std::memcmp(&f->tint, &l.light->color, sizeof f->tint) == 0)
    return;
  const engine::Transform& lt = l.light->transform();
  const Vector3 toCam = cam->transform().position() - lt.position();
  const float a = Vector3::Angle(lt.forward(), toCam);
  // A camera at the light or behind it must not divide by zero or give a negative glow.
  const float dist = std::max(toCam.magnitude(), 0.01f);
  // Off the axis the glow falls with distance and angle: at distance 10 and 50 degrees it is 350 /
  // 500 * 0.5 = 0.35 of flareIntensity. Beyond about 167 degrees the max holds it at 0.
  float b = std::fabs(a) <= 1e-6f ? l.flareIntensity
                                  : 10 / dist * l.flareIntensity * std::max(500 - 3 * a, 0.0f) / 500 * 0.5f;
  // Scaling by the lamp's current intensity makes the flare fade along with the lamp.
  b = std::max(b, 0.0f) * l.light->intensity;
  f->intensity = std::isfinite(b) ? b : 0;
  f->tint = l.light->color;
}

// Chooses a target per lamp type, then lets DriveLight fade towards it and UpdateFlare follow. The
// flare comes last because it uses the intensity just set.
void ZELM_CarController::LightsStep() {
  if (!lighting) {
    for (auto& l : lights)
      if (l.light) l.light->intensity = 0;
    return;
  }
  engine::Camera* cam = nullptr;
  bool camFound = false;
  for (auto& l : lights) {
    engine::Light* light = l.light.get();
    if (!light) continue;
    // The lamp's glow is the flare component's, never the light's own.
    if (light->flare) light->flare.reset();
    // Searched once per light, not each frame: most lamps have no flare.
    if (!l.flare && l.flareFor != light) {
      l.flare = light->GetComponent<engine::LensFlareComponent>();
      l.flareFor = light;
    }
    float target = 0;
    switch (l.lightType) {
      // Brake lamps double as tail lamps: full above a brake input of 0.25, otherwise 0.2 at night
      // and dark by day.
      case LightType::Brake: target = brakeInput > 0.25f ? l.intensity : (isNight ? 0.2f : 0); break;
      // Indicators are lit for the first half second of each cycle of about one second. After a
      // crash both sides flash, in step, because they share one timer.
      case LightType::Indicator_L: target = (willTurnLeft || crashed) && indicatorTimer < 0.5f ? l.intensity : 0; break;
      case LightType::Indicator_R:
        target = (willTurnRight || crashed) && indicatorTimer < 0.5f ? l.intensity : 0;
        break;
      case LightType::Headlight: target = isNight ? l.intensity : 0; break;
    }
    DriveLight(l, target);
    if (l.flare) {
      // The main camera is looked up at most once per call, and only if some lamp has a flare.
      if (!camFound) cam = engine::Camera::main(), camFound = true;
      UpdateFlare(l, cam);
    }
  }
  indicatorTimer += engine::Time::deltaTime();
  if (indicatorTimer > 1) indicatorTimer = 0;
}

// Sets the three switches that WheelAlign, LightsStep and Sounds check, by distance to the main
// camera. The powertrain does not look at them. Without a camera the last decision stands.
void ZELM_CarController::Optimization() {
  if (!optimization) {
    wheelAligning = lighting = sounding = true;
    return;
  }
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const bool near = Vector3::Distance(cam->transform().position(), transform().position()) <= distanceForLOD;
  wheelAligning = lighting = sounding = near;
}

// Cross-fades two engine sounds by throttle, with pitch following the rpm, and runs the horn
// timer. With volumes from 0.1 to 0.5 and throttle 0.25, the on sound plays at 0.2 and the off
// sound at 0.4.
void ZELM_CarController::Sounds() {
  if (!sounding) return;
  engine::AudioSource* on = engineSoundOnSource.get();
  engine::AudioSource* off = engineSoundOffSource.get();
  const float rpm01 = maxEngineRPM > 0 ? currentEngineRPM / maxEngineRPM : 0;
  if (engineRunning) {
    const float pitch = Lerp(minAudioPitch, maxAudioPitch, rpm01);
    if (on) on->volume = Lerp(minAudioVolume, maxAudioVolume, throttleInput), on->pitch = pitch;
    if (off) off->volume = Lerp(maxAudioVolume, minAudioVolume, throttleInput), off->pitch = pitch;
  } else {
    // A stopped engine is silenced by volume and pitch; the sources themselves are not stopped.
    for (engine::AudioSource* s : {on, off})
      if (s) s->volume = s->pitch = 0;
  }
  for (engine::AudioSource* s : {on, off})
    if (s && s->isActiveAndEnabled() && !s->isPlaying()) s->Play();
  // Counts only while a vehicle is held in raycastedVehicle, the car has no reason to stop and its
  // speed is below 10. One frame without these starts the wait again from zero.
  if (raycastedVehicle && !stoppedForReason && currentSpeed < 10) waitForHorn += engine::Time::deltaTime();
  else
    waitForHorn = 0;
  if (waitForHorn > 10 && hornSource && !hornSource->isPlaying()) {
    // Cleared on sounding, so the next horn needs another full wait of more than 10 seconds.
    waitForHorn = 0;
    hornSource->Play();
  }
}

// Draws one random colour for the whole car, so its painted parts match. Entries with no renderer,
// a bad index or an empty material slot are skipped, and alpha is fixed at 1.
void ZELM_CarController::Paint() {
  const engine::Color c = random_.ColorHSV(0, 1, 0, 1, 0, 1);
  for (auto& p : paints) {
    engine::Renderer* r = p.meshRenderer.get();
    if (!r) continue;
    auto mats = r->materials();
    if (p.materialIndex < 0 || static_cast<size_t>(p.materialIndex) >= mats.size()) continue;
    if (auto& m = mats[static_cast<size_t>(p.materialIndex)]) m->SetColor(p.colorString, {c.r, c.g, c.b, 1});
  }
}

void ZELM_CarController::CalculateBounds() {
  engine::Transform& t = transform();
  // The car is turned to identity while it is measured, so that the extents lie along its own
  // axes, and the old rotation must be restored before leaving.
  const engine::Quaternion kept = t.rotation();
  t.SetRotation(engine::Quaternion::identity());
  const engine::Bounds b = ZELM_GetBounds::GetBounds(sceneObject());
  t.SetRotation(kept);
  // These are half sizes, with left, down and rear negative; the centre of the box is not taken
  // into account.
  bounds.right = b.extents.x, bounds.left = -b.extents.x;
  bounds.up = b.extents.y, bounds.down = -b.extents.y;
  bounds.front = b.extents.z, bounds.rear = -b.extents.z;
}

// Fills in defaults. Zero counts as unset, so a lamp given intensity or smoothness 0 comes out
// with 1 or 20.
void ZELM_CarController::OnValidate() {
  if (autoGenerateEngineRPMCurve) CreateEngineTorqueCurve();
  for (auto& p : paints)
    if (p.colorString.empty()) p.colorString = "_Color";
  for (auto& l : lights) {
    if (l.intensity == 0) l.intensity = 1;
    if (l.smoothness == 0) l.smoothness = 20;
    if (l.shaderKeyword.empty()) l.shaderKeyword = "_EmissionColor";
  }
}
