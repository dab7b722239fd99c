/*
 * FixShake starts a routine that spans two physics steps and toggles the body's interpolation.
 */
#include "vehicle/Camera/VEKO_WheelCamera.h"

#include "engine/physics/RigidBody.h"

CD_REGISTER(VEKO_WheelCamera)

void VEKO_WheelCamera::FixShake() { StartRoutine(FixShakeDelayed()); }

engine::Routine VEKO_WheelCamera::FixShakeDelayed() {
  if (!GetComponent<engine::RigidBody>()) co_return;
  co_await engine::WaitForFixedUpdate();
  if (auto* body = GetComponent<engine::RigidBody>()) body->interpolation = engine::RigidBody::Interpolation::None;
  co_await engine::WaitForFixedUpdate();
  // The body is fetched anew after each wait, as it may be gone by then; the mode ends as
  // Interpolate whatever it was before.
  if (auto* body = GetComponent<engine::RigidBody>())
    body->interpolation = engine::RigidBody::Interpolation::Interpolate;
}
