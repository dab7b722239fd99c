#include "vehicle/Others/VEKO_DetachablePart.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "vehicle/Settings/VEKO_Settings.h"

CD_REGISTER(VEKO_DetachablePart)

engine::ConfigurableJoint* VEKO_DetachablePart::Joint() {
  if (!joint_) joint_.Reset(sceneObject().GetComponent<engine::ConfigurableJoint>());
  return joint_.get();
}

engine::RigidBody* VEKO_DetachablePart::Rigid() {
  if (!rigid_) rigid_.Reset(sceneObject().GetComponent<engine::RigidBody>());
  return rigid_.get();
}

void VEKO_DetachablePart::AttachToCarController() {
  VEKO_Component::AttachToCarController();
  originalStrength = strength;
  partColliders.clear();
  const VEKO_Settings* settings = VEKOSettings();
  const int vehicleLayer = settings ? engine::LayerMask::NameToLayer(settings->VEKOLayer) : -1;
  for (engine::Collider* c : sceneObject().GetComponentsInChildren<engine::Collider>(true)) {
    partColliders.emplace_back(c);
    // The part rides on the body; touching it would push the two apart.
    if (vehicleLayer >= 0) c->excludeLayers.value |= engine::LayerMask::Of(vehicleLayer).value;
  }
  if (engine::Transform* com = COM.get())
    if (engine::RigidBody* body = Rigid()) body->SetCenterOfMass(transform().InverseTransformPoint(com->position()));
  engine::ConfigurableJoint* joint = Joint();
  if (!joint) {
    engine::Log::Warning("Configurable Joint not found for {}!", sceneObject().name());
    SetEnabled(false);
    return;
  }
  GetJointProperties();
  if (lockAtStart) {
    VEKO_Joint::LockPart(*joint);
    Weld(true);
  }
}

bool VEKO_DetachablePart::Weld(bool on) {
  engine::RigidBody* body = Rigid();
  engine::ConfigurableJoint* joint = Joint();
  if (!body || !joint) return false;
  engine::RigidBody* car = joint->connectedBody.get();
  if (on) {
    if (welded_) return true;
    // Only a part riding under the body it is locked to can lend that body its box: its collider then
    // joins the car's compound, so the car keeps its full outline without a jointed body to solve.
    if (detached || !car || car == body || !car->enabled() || !transform().IsChildOf(car->transform()) ||
        !body->enabled() || !joint->enabled())
      return false;
    welded_ = true;
    joint->SetEnabled(false);
    body->SetEnabled(false);
    return true;
  }
  if (!welded_) return false;
  welded_ = false;
  // Back on its joint, the part leaves moving with the car.
  body->SetEnabled(true);
  if (car && car->enabled()) {
    body->SetVelocity(car->GetPointVelocity(body->worldCenterOfMass()));
    body->SetAngularVelocity(car->angularVelocity());
  }
  joint->SetEnabled(true);
  return true;
}

void VEKO_DetachablePart::GetJointProperties() {
  jointProperties = VEKO_Joint();
  poseRecorded_ = false;
  if (engine::ConfigurableJoint* joint = Joint()) {
    jointProperties.GetProperties(*joint);
    poseRecorded_ = true;
  }
}

void VEKO_DetachablePart::OnCollision(float impulse) {
  if (!enabled() || detached) return;
  strength = std::max(strength - 5 * impulse, 0.0f);
  CheckJoint();
}

void VEKO_DetachablePart::CheckJoint() {
  Wake(kUpdatePhase);  // the strength may have changed: Update looks again
  if (detached) return;
  engine::ConfigurableJoint* joint = Joint();
  if (isDetachable && strength <= static_cast<float>(detachPoint)) {
    if (!joint) return;
    Weld(false);
    detached = true;
    VEKO_Joint::LoosePart(*joint);
    sceneObject().SetParent(nullptr, true);
    StartRoutine(DisablePart(deactiveAfterSeconds));
  } else if (strength <= static_cast<float>(loosePoint) && joint) {
    Weld(false);
    joint->angularXMotion = jointProperties.angularXMotion;
    joint->angularYMotion = jointProperties.angularYMotion;
    joint->angularZMotion = jointProperties.angularZMotion;
    joint->xMotion = jointProperties.xMotion;
    joint->yMotion = jointProperties.yMotion;
    joint->zMotion = jointProperties.zMotion;
  }
}

void VEKO_DetachablePart::Update() {
  // Attached and sound, or gone: nothing to do until a hit or a repair, and those wake the part.
  if (detached || addTorqueAfterLoose.sqrMagnitude() < 1e-10f || strength > static_cast<float>(loosePoint)) {
    Sleep(kUpdatePhase);
    return;
  }
  engine::RigidBody* body = Rigid();
  if (!body) return;
  const float forward = transform().InverseTransformDirection(body->velocity()).z;
  body->AddRelativeTorque(addTorqueAfterLoose * forward, engine::ForceMode::Force);
}

engine::Routine VEKO_DetachablePart::DisablePart(float delay) {
  co_await engine::WaitForSeconds(delay);
  if (detached) sceneObject().SetActive(false);
}

void VEKO_DetachablePart::OnRepair() {
  Wake(kUpdatePhase);
  detached = false;
  strength = originalStrength;
  engine::ConfigurableJoint* joint = Joint();
  if (!joint) {
    joint = &sceneObject().AddComponent<engine::ConfigurableJoint>();
    joint_.Reset(joint);
  }
  // A part that never had a joint has no recorded pose: putting it "back" would send it to the world
  // origin, so it stays where it is.
  if (poseRecorded_) jointProperties.SetProperties(*joint);
  VEKO_Joint::LockPart(*joint);
  if (!sceneObject().activeSelf()) sceneObject().SetActive(true);
  // Put back on a rolling car, the part moves with it from the first step instead of being yanked along.
  engine::RigidBody* body = Rigid();
  engine::RigidBody* car = joint->connectedBody.get();
  if (poseRecorded_ && body && car && car != body) {
    body->SetVelocity(car->GetPointVelocity(body->worldCenterOfMass()));
    body->SetAngularVelocity(car->angularVelocity());
  }
  StartRoutine(Fix());
  if (poseRecorded_) Weld(true);
}

engine::Routine VEKO_DetachablePart::Fix() {
  co_await engine::WaitForFixedUpdate();
  if (engine::RigidBody* body = Rigid()) body->interpolation = engine::RigidBody::Interpolation::Interpolate;
  co_await engine::WaitForFixedUpdate();
  if (engine::RigidBody* body = Rigid()) body->interpolation = engine::RigidBody::Interpolation::None;
}
