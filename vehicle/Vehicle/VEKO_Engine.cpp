/*
 * Turns driver throttle into engine speed and torque for the next drivetrain stage. Inputs sets
 * the fuel per frame in Update, and FixedUpdate then runs speed, boost, torque, wheel feedback and
 * hand-off in that order, as every stage reads what the one before it wrote. A raw speed is
 * integrated first and a smoothed copy, engineRPM, drives the torque curve and the limiter. With
 * overrideEngineRPM set, both Inputs and RPM are skipped and the last fuel value stays in use.
 */
#include "vehicle/Vehicle/VEKO_Engine.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "vehicle/Base/VEKO_TorqueHandOff.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_Engine)

using engine::Mathf::Clamp01;

engine::AnimationCurve VEKO_Engine::DefaultCurve() {
  return engine::AnimationCurve({{750, 0.8f, 0, 0}, {4500, 1, 0, 0}, {7000, 0.85f, 0, 0}});
}

void VEKO_Engine::StartEngine() {
  if (engineRunning || engineStarting) return;
  StartRoutine(StartEngineDelayed());
}

engine::Routine VEKO_Engine::StartEngineDelayed() {
  // Remembered before the wait, so a stop followed by a new start within the second leaves the old
  // routine with a stale number and it exits without touching the flags of the new one.
  int generation = startGeneration_;
  engineRunning = false;
  engineStarting = true;
  co_await engine::WaitForSeconds(1);
  // A stop during the start second wins over the start.
  if (generation != startGeneration_) co_return;
  engineRunning = true;
  engineStarting = false;
}

void VEKO_Engine::StopEngine() {
  engineRunning = false;
  if (engineStarting) {
    engineStarting = false;
    ++startGeneration_;
  }
}

// Sets the smoothed speed alone. Unless overrideEngineRPM is set, the next RPM call pulls it back
// towards rawEngineRPM.
void VEKO_Engine::OverrideRPM(float targetRPM) { engineRPM = targetRPM; }

void VEKO_Engine::Multiply(float multiplier) { torqueMultiplier = multiplier; }

void VEKO_Engine::Reload() {
  engineStarting = false;
  cutFuel = false;
  turboBlowOut = false;
  fuelInput = idleInput = turboChargePsi = lastTurboChargePsi = producedTorqueAsNM = 0;
  rawEngineRPM = engineRPM = engineRunning ? minEngineRPM : 0;
}

void VEKO_Engine::Update() {
  if (!overrideEngineRPM) Inputs();
}

void VEKO_Engine::Inputs() {
  VEKO_CarController* car = CarController();
  // The idle band ends a third above idle: 750 gives 1000 rpm. At 750 rpm the idle fuel is 1 -
  // 0.75 = 0.25, and from 1000 rpm it is zero.
  float threshold = minEngineRPM + minEngineRPM / 3;
  idleInput = engineRPM > threshold ? 0 : Clamp01(1 - Clamp01(threshold > 0 ? engineRPM / threshold : 1));
  fuelInput = Clamp01((car ? car->throttleInput_P : 0) + idleInput);
  if (engineRPM >= maxEngineRPM) fuelInput = 0;
  if (cutFuel) fuelInput = 0;
  if (!engineRunning) {
    fuelInput = 0;
    idleInput = 0;
  }
}

void VEKO_Engine::FixedUpdate() {
  float dt = engine::Time::fixedDeltaTime();
  if (!overrideEngineRPM) RPM(dt);
  TurboCharger();
  GenerateKW();
  FeedbackKW();
  Output();
}

void VEKO_Engine::RPM(float dt) {
  VEKO_CarController* car = CarController();
  float c = car ? car->clutchInput_V : 1;
  float g = car ? car->gearInput_V : 0;
  float W = car ? car->tractionWheelRPM2EngineRPM : 0;
  // Fuel revs the engine freely with the clutch pressed or no gear engaged. With c = 0 and g = 1
  // this term is zero and the wheels alone pull the speed, closing 10% of the gap in a 0.02 s
  // step.
  rawEngineRPM += dt * fuelInput * maxEngineRPM * Clamp01(c + (1 - g));
  rawEngineRPM += dt * (1 - c) * g * (W - rawEngineRPM) * 5;
  rawEngineRPM -= engineFriction * maxEngineRPM * dt;
  rawEngineRPM = engine::Mathf::Clamp(rawEngineRPM, 0.0f, maxEngineRPM);
  engineRPM = engine::Mathf::SmoothDamp(engineRPM, rawEngineRPM, engineRPMVelocity, engineInertia, dt);
  // Cuts at 6825 rpm for a 7000 rpm engine. Inputs applies the cut in a later Update, and the flag
  // clears once the speed drops below that mark.
  if (engineRevLimiter) cutFuel = engineRPM >= 0.975f * maxEngineRPM;
}

void VEKO_Engine::TurboCharger() {
  if (engineRunning && turboCharged) {
    // No boost up to half of the maximum speed, then a linear rise: 5250 of 7000 rpm gives 0.5.
    float x = Clamp01(2 * Clamp01(maxEngineRPM > 0 ? engineRPM / maxEngineRPM : 0) - 1);
    float boost = maxTurboChargePsi * Clamp01(fuelInput * x);
    // True for one step after the fuel closes, because the stored boost is then zero as well.
    turboBlowOut = fuelInput == 0 && boost < lastTurboChargePsi;
    turboChargePsi = boost;
    lastTurboChargePsi = boost;
  } else {
    turboChargePsi = 0;
    turboBlowOut = false;
  }
}

void VEKO_Engine::GenerateKW() {
  producedTorqueAsNM = NMCurve.Evaluate(engineRPM) * maximumTorqueAsNM * fuelInput * torqueMultiplier;
  if (turboCharged && maxTurboChargePsi > 0)
    producedTorqueAsNM *= 1 + (turboChargerCoEfficient - 1) * Clamp01(turboChargePsi / maxTurboChargePsi);
  // Multiply holds for a single physics step, so a lasting change has to be requested again every
  // step.
  torqueMultiplier = 1;
}

void VEKO_Engine::FeedbackKW() {
  VEKO_CarController* car = CarController();
  float W = car ? car->tractionWheelRPM2EngineRPM : 0;
  float half = 0.5f * maxEngineRPM;
  // Torque fades as the wheels overrun the engine: at 7000 rpm maximum, an excess of 1750 rpm
  // halves it and 3500 removes it.
  if (half > 0) producedTorqueAsNM *= 1 - Clamp01((W - engineRPM) / half);
}

void VEKO_Engine::Output() {
  output.NM = producedTorqueAsNM;
  veko::HandOnTorque(outputEvent, output);
}
