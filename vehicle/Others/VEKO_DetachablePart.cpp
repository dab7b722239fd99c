#include "vehicle/Others/VEKO_DetachablePart.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "vehicle/Settings/VEKO_Settings.h"

CD_REGISTER(VEKO_DetachablePart)

namespace {

// The body the part's colliders join while its own body is off: the nearest enabled one above it.
engine::RigidBody* CarrierBody(const engine::SceneObject& part) {
  for (const engine::SceneObject* p = part.parent(); p; p = p->parent())
    if (auto* rb = p->GetComponent<engine::RigidBody>(); rb && rb->enabled()) return rb;
  return nullptr;
}

}  // namespace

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
    HoldFixed();
  }
}

void VEKO_DetachablePart::HoldFixed() {
  if (IsHeldFixed()) return;
  engine::RigidBody* body = Rigid();
  engine::ConfigurableJoint* joint = Joint();
  engine::RigidBody* car = CarrierBody(sceneObject());
  if (!body || !joint || !car) return;
  held_ = true;
  heldBy_.Reset(car);
  // The car carries the part's weight while the part is one with it.
  heldMass_ = body->mass > 0 ? body->mass : 0.0f;
  if (heldMass_ > 0) car->SetMass(car->mass + heldMass_);
  joint->SetEnabled(false);
  body->SetEnabled(false);
  heldOff_.clear();
  for (const auto& ref : partColliders)
    if (engine::Collider* c = ref.get(); c && c->enabled()) {
      c->SetEnabled(false);
      heldOff_.push_back(ref);
    }
}

// Back to a simulated body held by its joint, at its current pose and moving as the car does there.
void VEKO_DetachablePart::Release() {
  if (!IsHeldFixed()) return;
  held_ = false;
  engine::RigidBody* car = heldBy_.get();
  heldBy_.Reset(nullptr);
  if (car && heldMass_ > 0 && car->mass - heldMass_ > 0) car->SetMass(car->mass - heldMass_);
  heldMass_ = 0;
  for (const auto& ref : heldOff_)
    if (engine::Collider* c = ref.get()) c->SetEnabled(true);
  heldOff_.clear();
  engine::RigidBody* body = Rigid();
  if (body) {
    body->SetEnabled(true);
    if (car) {
      body->SetVelocity(car->GetPointVelocity(body->worldCenterOfMass()));
      body->SetAngularVelocity(car->angularVelocity());
    }
  }
  if (engine::ConfigurableJoint* joint = Joint()) joint->SetEnabled(true);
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
  if (detached) return;
  engine::ConfigurableJoint* joint = Joint();
  if (isDetachable && strength <= static_cast<float>(detachPoint)) {
    if (!joint) return;
    detached = true;
    VEKO_Joint::LoosePart(*joint);
    Release();
    sceneObject().SetParent(nullptr, true);
    StartRoutine(DisablePart(deactiveAfterSeconds));
  } else if (strength <= static_cast<float>(loosePoint) && joint) {
    joint->angularXMotion = jointProperties.angularXMotion;
    joint->angularYMotion = jointProperties.angularYMotion;
    joint->angularZMotion = jointProperties.angularZMotion;
    joint->xMotion = jointProperties.xMotion;
    joint->yMotion = jointProperties.yMotion;
    joint->zMotion = jointProperties.zMotion;
    Release();
  }
}

void VEKO_DetachablePart::Update() {
  if (detached || IsHeldFixed()) return;
  if (addTorqueAfterLoose.sqrMagnitude() < 1e-10f || strength > static_cast<float>(loosePoint)) return;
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
  if (poseRecorded_) HoldFixed();
  // Put back on a rolling car, the part moves with it from the first step instead of being yanked along.
  engine::RigidBody* body = Rigid();
  engine::RigidBody* car = joint->connectedBody.get();
  if (!IsHeldFixed() && poseRecorded_ && body && car && car != body) {
    body->SetVelocity(car->GetPointVelocity(body->worldCenterOfMass()));
    body->SetAngularVelocity(car->angularVelocity());
  }
  StartRoutine(Fix());
}

engine::Routine VEKO_DetachablePart::Fix() {
  co_await engine::WaitForFixedUpdate();
  if (engine::RigidBody* body = Rigid()) body->interpolation = engine::RigidBody::Interpolation::Interpolate;
  co_await engine::WaitForFixedUpdate();
  if (engine::RigidBody* body = Rigid()) body->interpolation = engine::RigidBody::Interpolation::None;
}
