/*
 * Ties the hood camera anchor to its car through the joint on the same object. StartComponent runs
 * CheckJoint, which fills an empty connection or removes the physics parts when no car is found;
 * Reset instead overwrites whatever connection there is. FixShake is separate and works through a
 * routine.
 */
#include "vehicle/Camera/VEKO_HoodCamera.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_HoodCamera)

void VEKO_HoodCamera::StartComponent() {
  VEKO_Component::StartComponent();
  CheckJoint();
}

void VEKO_HoodCamera::CheckJoint() {
  auto* joint = GetComponent<engine::ConfigurableJoint>();
  if (!joint || joint->connectedBody) return;
  if (VEKO_CarController* car = GetComponentInParent<VEKO_CarController>(true)) {
    joint->connectedBody.Reset(car->Rigid());
    return;
  }
  engine::Log::Error(
      "Hood camera of the {} has configurable joint with no connected body! Disabling rigid and joint of the camera.",
      sceneObject().root()->name());
  // The joint is known to exist from the check at the top, while the body is optional.
  engine::World::Current().Destroy(joint);
  if (auto* body = GetComponent<engine::RigidBody>()) engine::World::Current().Destroy(body);
}

void VEKO_HoodCamera::Reset() {
  auto* joint = GetComponent<engine::ConfigurableJoint>();
  VEKO_CarController* car = GetComponentInParent<VEKO_CarController>(true);
  if (!joint || !car) return;
  joint->connectedBody.Reset(car->Rigid());
  joint->connectedMassScale = 0;
}

void VEKO_HoodCamera::FixShake() { StartRoutine(FixShakeDelayed()); }

engine::Routine VEKO_HoodCamera::FixShakeDelayed() {
  if (!GetComponent<engine::RigidBody>()) co_return;
  co_await engine::WaitForFixedUpdate();
  // The body is looked up again because CheckJoint may have destroyed it during the wait.
  if (auto* body = GetComponent<engine::RigidBody>()) body->interpolation = engine::RigidBody::Interpolation::None;
}
