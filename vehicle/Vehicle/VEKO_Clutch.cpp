/*
 * Decides in each physics step how far the clutch is pressed and hands on the torque that still
 * passes. ReceiveOutput only stores the engine's torque; the input is settled first because Output
 * scales by it.
 */
#include "vehicle/Vehicle/VEKO_Clutch.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "vehicle/Base/VEKO_TorqueHandOff.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_Clutch)

void VEKO_Clutch::ReceiveOutput(VEKO_Output received) { receivedTorqueAsNM = received.NM; }

void VEKO_Clutch::OverrideInput(float targetInput) { clutchInput = clutchInputRaw = targetInput; }

void VEKO_Clutch::Reload() {
  clutchInput = clutchInputRaw = 1;
  receivedTorqueAsNM = producedTorqueAsNM = 0;
}

void VEKO_Clutch::FixedUpdate() {
  if (!overrideClutch) Input(engine::Time::fixedDeltaTime());
  Output();
}

void VEKO_Clutch::Input(float dt) {
  VEKO_CarController* car = CarController();
  if (!car) return;
  float v;
  if (automaticClutch) {
    float target;
    if (car->engineRPM > engageRPM)
      target = car->throttleInput_V >= 0.1f ? 0.0f : (car->absoluteSpeed() > 10 ? 0.0f : 1.0f);
    else
      target = 1;
    clutchInputRaw = engine::Mathf::Clamp01(target);
    // Shifting and a firmly pulled handbrake override the target chosen from engine speed,
    // throttle and road speed.
    if (pressClutchWhileShiftingGears && car->shiftingNow) clutchInputRaw = 1;
    if (pressClutchWhileHandbraking && car->handbrakeInput_V >= 0.75f) clutchInputRaw = 1;
    v = engine::Mathf::SmoothDamp(clutchInput, clutchInputRaw, clutchVelocity, 2 * clutchInertia, dt);
    // Smoothing only creeps up on its target, so both ends snap: 0.96 heading for 1 becomes 1, and
    // 0.04 heading for 0 becomes 0, which passes full torque.
    if (clutchInputRaw > 0.95f && v > 0.95f) v = 1;
    if (v < 0.05f && clutchInputRaw < 0.05f) v = 0;
  } else {
    v = car->clutchInput_P;
  }
  if (forceToPressClutch) v = 1;
  clutchInput = engine::Mathf::Clamp01(v);
}

void VEKO_Clutch::Output() {
  producedTorqueAsNM = receivedTorqueAsNM * (1 - clutchInput);
  output.NM = producedTorqueAsNM;
  veko::HandOnTorque(outputEvent, output);
}
