/*
 * Forwards mass, motion and force calls to a Bullet body that the physics world owns while the
 * component is registered. Most setters refuse input that is not finite, store the value, then
 * write to Bullet or have the world refresh the body. Forces and torques are converted by mode,
 * applied and followed by a wake-up. With no body, velocities come from the stored copies and
 * forces are dropped.
 */
#include "engine/physics/RigidBody.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

CD_REGISTER(engine::RigidBody)

namespace engine {

RigidBody::RigidBody() { SetReceivesUpdates(false); }

RigidBody::~RigidBody() {
  if (physicsWorld_) physicsWorld_->RemoveBody(*this);
}

void RigidBody::OnEnable() { PhysicsWorld::Of(*this).AddBody(*this); }

void RigidBody::OnDisable() {
  if (physicsWorld_) physicsWorld_->RemoveBody(*this);
}

// Returns false so that CheckFinite can pass the result straight on. The flag is shared by all
// kinds of input, so a script that sends NaN at each step logs only its first refusal.
bool RigidBody::RefuseNotFinite(const char* what) const {
  if (!reportedBadInput_) {
    reportedBadInput_ = true;
    Log::Error("RigidBody on {}: refused a {} that is not finite", owner() ? owner()->name() : "?", what);
  }
  return false;
}

void RigidBody::SetMass(float kg) {
  // NaN <= 0 is false, so the comparison alone would let NaN through.
  if (!std::isfinite(kg) || kg <= 0) {
    Log::Error("RigidBody on {}: refused mass {}; mass must be above 0", owner() ? owner()->name() : "?", kg);
    return;
  }
  mass = kg;
  if (physicsWorld_) physicsWorld_->RefreshBody(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  if (physicsWorld_) physicsWorld_->RefreshBody(*this);
}

// The simulation changes Bullet's value, so that one wins while a body exists; velocity_ is the
// fallback.
Vector3 RigidBody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : velocity_; }

void RigidBody::SetVelocity(Vector3 v) {
  if (!CheckFinite(v, "velocity")) return;
  velocity_ = v;
  if (body_) {
    body_->setLinearVelocity(ToBt(v));
    // A zero velocity is written without waking the body, so stopping a sleeping body leaves it
    // asleep.
    if (v.sqrMagnitude() > 0) Activate();
  }
}

Vector3 RigidBody::angularVelocity() const { return body_ ? FromBt(body_->getAngularVelocity()) : angularVelocity_; }

void RigidBody::SetAngularVelocity(Vector3 w) {
  if (!CheckFinite(w, "angular velocity")) return;
  angularVelocity_ = w;
  if (body_) {
    body_->setAngularVelocity(ToBt(w));
    if (w.sqrMagnitude() > 0) Activate();
  }
}

Vector3 RigidBody::centerOfMass() const { return centerOfMass_; }

void RigidBody::SetCenterOfMass(Vector3 local) {
  if (!CheckFinite(local, "centre of mass")) return;
  centerOfMass_ = local;
  customCenterOfMass_ = true;
  if (physicsWorld_) physicsWorld_->RefreshBody(*this);
}

void RigidBody::ResetCenterOfMass() {
  // Only the flag is cleared; centerOfMass_ keeps its last value until the world recomputes it.
  customCenterOfMass_ = false;
  if (physicsWorld_) physicsWorld_->RefreshBody(*this);
}

Vector3 RigidBody::worldCenterOfMass() const {
  if (body_) return FromBt(body_->getCenterOfMassPosition());
  return transform().position() + transform().rotation() * centerOfMass_;
}

Vector3 RigidBody::inertiaTensor() const { return inertia_; }

void RigidBody::SetInertiaTensor(Vector3 diagonal) {
  // Bullet turns a zero inertia into a zero inverse, which blocks rotation about that axis, so
  // zero is refused along with negatives.
  if (!CheckFinite(diagonal, "inertia tensor") || diagonal.x <= 0 || diagonal.y <= 0 || diagonal.z <= 0) {
    Log::Error("RigidBody on {}: refused inertia ({}, {}, {}); every axis must be above 0",
               owner() ? owner()->name() : "?", diagonal.x, diagonal.y, diagonal.z);
    return;
  }
  inertia_ = diagonal;
  customInertia_ = true;
  if (physicsWorld_) physicsWorld_->RefreshBody(*this);
}

void RigidBody::ResetInertiaTensor() {
  customInertia_ = false;
  if (physicsWorld_) physicsWorld_->RefreshBody(*this);
}

Vector3 RigidBody::position() const { return transform().position(); }
Quaternion RigidBody::rotation() const { return transform().rotation(); }

void RigidBody::SetPosition(Vector3 p) {
  if (!CheckFinite(p, "position")) return;
  transform().SetPosition(p);
}

void RigidBody::SetRotation(Quaternion q) {
  if (!Finite(q)) {
    // CheckFinite takes only vectors, so a NaN vector stands in for the bad quaternion to reach
    // the same one-time log.
    CheckFinite(Vector3(NAN, 0, 0), "rotation");
    return;
  }
  transform().SetRotation(q);
}

void RigidBody::MovePosition(Vector3 p) {
  if (!CheckFinite(p, "move target")) return;
  // Nothing moves yet: the target waits for the step, and a later call before then replaces it.
  moveTarget_ = p;
  hasMoveTarget_ = true;
}

void RigidBody::MoveRotation(Quaternion q) {
  if (!Finite(q)) {
    CheckFinite(Vector3(NAN, 0, 0), "rotation target");
    return;
  }
  rotateTarget_ = q.normalized();
  hasRotateTarget_ = true;
}

// Bullet's activate(true), skipping the call when it would change nothing (the body is awake and its
// rest timer at zero): most forces of a step reach a body that the first one woke.
void RigidBody::Activate() {
  // Callers must have checked body_. A body that is asleep or about to sleep falls through to the
  // real call.
  const int state = body_->getActivationState();
  if ((state == ACTIVE_TAG || state == DISABLE_DEACTIVATION || state == DISABLE_SIMULATION) &&
      body_->getDeactivationTime() == 0)
    return;
  body_->activate(true);
}

void RigidBody::ApplyForce(Vector3 force, Vector3 relPos, bool atPoint, ForceMode mode) {
  if (!body_ || isKinematic) return;
  // Leaving here also skips Activate, so a zero force does not keep a body awake.
  if (force.sqrMagnitude() == 0) return;
  btVector3 f = ToBt(force);
  bool impulse = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
  // Bullet divides by mass, so these modes multiply by it first: a VelocityChange of 3 on a mass
  // of 2 becomes an impulse of 6 and changes the speed by 3.
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass;
  if (atPoint) {
    if (impulse) body_->applyImpulse(f, ToBt(relPos));
    else
      body_->applyForce(f, ToBt(relPos));
  } else {
    if (impulse) body_->applyCentralImpulse(f);
    else
      body_->applyCentralForce(f);
  }
  Activate();
}

// ApplyForce without a point, for the calls that have none: inlined into each, with no point to pass.
inline void RigidBody::ApplyCentralForce(Vector3 force, ForceMode mode) {
  if (!body_ || isKinematic) return;
  if (force.sqrMagnitude() == 0) return;
  btVector3 f = ToBt(force);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass;
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) body_->applyCentralImpulse(f);
  else
    body_->applyCentralForce(f);
  Activate();
}

void RigidBody::ApplyTorque(Vector3 torque, ForceMode mode) {
  if (!body_ || isKinematic) return;
  if (torque.sqrMagnitude() == 0) return;
  btVector3 t = ToBt(torque);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // Angular acceleration to torque through the body's own inertia.
    const btMatrix3x3& r = body_->getWorldTransform().getBasis();
    // Inertia is diagonal only in the body's own axes. The basis is a pure rotation, so its
    // transpose is its inverse.
    btVector3 local = r.transpose() * t;
    btVector3 inv = body_->getInvInertiaDiagLocal();
    // Dividing by the inverse inertia multiplies by the inertia: an acceleration of 3 with an
    // inverse of 0.5 gives a torque of 6. An axis with a zero inverse cannot turn and gets 0
    // instead of a division by zero.
    local = btVector3(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                      inv.z() > 0 ? local.z() / inv.z() : 0);
    t = r * local;
  }
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) body_->applyTorqueImpulse(t);
  else
    body_->applyTorque(t);
  Activate();
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
  if (!CheckFinite(force, "force")) return;
  ApplyCentralForce(force, mode);
}

void RigidBody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
  if (!CheckFinite(localForce, "force")) return;
  ApplyCentralForce(transform().rotation() * localForce, mode);
}

void RigidBody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  if (!CheckFinite(force, "force") || !CheckFinite(worldPoint, "force position")) return;
  // Bullet expects the offset from the centre of mass in world axes, not a world point; that
  // offset is what makes the force also turn the body.
  ApplyForce(force, worldPoint - worldCenterOfMass(), true, mode);
}

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!CheckFinite(torque, "torque")) return;
  ApplyTorque(torque, mode);
}

void RigidBody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
  if (!CheckFinite(localTorque, "torque")) return;
  ApplyTorque(transform().rotation() * localTorque, mode);
}

Vector3 RigidBody::GetPointVelocity(Vector3 worldPoint) const {
  Vector3 w = angularVelocity();
  // Spin adds w x r to the linear velocity: w (0, 2, 0) at offset (1, 0, 0) adds (0, 0, -2).
  return velocity() + Vector3::Cross(w, worldPoint - worldCenterOfMass());
}

Vector3 RigidBody::GetRelativePointVelocity(Vector3 localPoint) const {
  // Only the point is local; the returned velocity stays in world axes.
  return GetPointVelocity(transform().TransformPoint(localPoint));
}

bool RigidBody::IsSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::Sleep() {
  if (!body_ || isKinematic) return;
  // Cleared first, so the body does not resume its old motion when something wakes it.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
  // Unlike Sleep, this also reaches kinematic bodies, because the true argument forces activation.
  if (body_) body_->activate(true);
}

}  // namespace engine
