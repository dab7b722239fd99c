// Rigid bodies: registration, mass and inertia from the colliders, field edits, teleports, drag and the
// write-back of poses after a step.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using physics_detail::NameOf;

btTransform PhysicsWorld::Impl::BodyPose(const RigidBody& rb) {
  return ToBt(rb.transform().position(), rb.transform().rotation());
}

btTransform PhysicsWorld::Impl::ComOffset(const RigidBody& rb) {
  return btTransform(btQuaternion::getIdentity(), ToBt(rb.centerOfMass_));
}

btVector3 PhysicsWorld::Impl::BodyGravity(const BodyRec& b) const {
  return b.gravity && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0);
}

void PhysicsWorld::Impl::RebuildBody(int slot) {
  BodyRec& b = bodies[static_cast<size_t>(slot)];
  RigidBody& rb = *b.rb;
  b.dirty = false;
  // Mass, centre of mass and inertia from the solid children.
  float mass = rb.mass;
  if (!std::isfinite(mass) || mass <= 0) {
    if (!b.reportedMass) Log::Error("RigidBody on {}: mass {} is not above 0; using 0.001 kg", NameOf(rb), mass);
    b.reportedMass = true;
    mass = 0.001f;
  }
  float totalVolume = 0, weldedMass = 0;
  Vector3 weighted;
  for (int cs : b.colliders) {
    ColRec& r = colliders[static_cast<size_t>(cs)];
    r.local = BodyPose(rb).inverse() * ColliderPose(*r.c);
    weldedMass += r.weldMass;
    if (r.shapeOnly) continue;
    float v = std::max(r.c->Volume(r.scale), 1e-9f);
    totalVolume += v;
    weighted += FromBt(r.local.getOrigin()) * v;
  }
  if (!rb.customCenterOfMass_) rb.centerOfMass_ = totalVolume > 0 ? weighted / totalVolume : Vector3::zero();
  Vector3 com = rb.centerOfMass_;
  btTransform toCom(btQuaternion::getIdentity(), ToBt(-com));
  // Shapes about the centre of mass.
  while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(0);
  Vector3 inertia;
  for (int cs : b.colliders) {
    ColRec& r = colliders[static_cast<size_t>(cs)];
    btTransform local = toCom * r.local;
    r.child = b.compound->getNumChildShapes();
    b.compound->addChildShape(local, r.shape.get());
    if (r.shapeOnly && r.weldMass <= 0) continue;
    float mi = r.shapeOnly ? r.weldMass : mass * std::max(r.c->Volume(r.scale), 1e-9f) / std::max(totalVolume, 1e-9f);
    btVector3 own(0, 0, 0);
    if (!r.shape->isConcave()) r.shape->calculateLocalInertia(mi, own);
    const btMatrix3x3& R = local.getBasis();
    Vector3 d = FromBt(local.getOrigin());
    for (int j = 0; j < 3; ++j) {
      float v = 0;
      for (int k = 0; k < 3; ++k) v += static_cast<float>(R[j][k] * R[j][k] * own[k]);
      inertia[j] += v;
    }
    inertia.x += mi * (d.y * d.y + d.z * d.z);
    inertia.y += mi * (d.x * d.x + d.z * d.z);
    inertia.z += mi * (d.x * d.x + d.y * d.y);
  }
  if (totalVolume <= 0) inertia += Vector3::one() * (mass / 6.0f);
  inertia = Vector3::Max(inertia, Vector3::one() * (mass * 1e-4f));
  if (rb.customInertia_) inertia = rb.inertia_;
  else
    rb.inertia_ = inertia;
  b.compound->recalculateLocalAabb();

  bool kinematic = rb.isKinematic;
  bool wasIn = b.body->isInWorld();
  if (wasIn) dynamics.removeRigidBody(b.body.get());
  int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.body->setCollisionFlags(flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  if (kinematic) {
    b.body->setMassProps(0, btVector3(0, 0, 0));
    b.body->setActivationState(DISABLE_DEACTIVATION);
  } else {
    b.body->setMassProps(mass + weldedMass, ToBt(inertia));
    if (b.body->getActivationState() == DISABLE_DEACTIVATION) b.body->forceActivationState(ACTIVE_TAG);
  }
  b.body->setCollisionShape(b.compound.get());
  b.body->setWorldTransform(BodyPose(rb) * btTransform(btQuaternion::getIdentity(), ToBt(com)));
  b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
  ApplyConstraints(b);
  dynamics.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.kinematic = kinematic;
  b.gravity = rb.useGravity;
  b.body->setGravity(BodyGravity(b));
  b.body->updateInertiaTensor();
  b.body->activate(true);
  b.mass = rb.mass;
  const int carrier = CarrierOf(rb);
  if (carrier == b.carrier) b.movedAtRebuild = b.movedAtRebuild || MovedFromOutside(b);
  else
    b.movedAtRebuild = true;
  b.carrier = carrier;
  MarkSeen(b);
  if (b.body->getBroadphaseHandle())
    dynamics.getPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), &dispatcher);
}

void PhysicsWorld::Impl::ApplyConstraints(BodyRec& b) {
  uint32_t c = static_cast<uint32_t>(b.rb->constraints);
  b.constraints = c;
  auto f = [&](RigidBody::Constraints flag) { return (c & static_cast<uint32_t>(flag)) ? 0.0f : 1.0f; };
  using C = RigidBody::Constraints;
  b.body->setLinearFactor(btVector3(f(C::FreezePositionX), f(C::FreezePositionY), f(C::FreezePositionZ)));
  b.body->setAngularFactor(btVector3(f(C::FreezeRotationX), f(C::FreezeRotationY), f(C::FreezeRotationZ)));
}

// Field edits made directly on the component since the last step.
void PhysicsWorld::Impl::RefreshSettings(BodyRec& b, int slot) {
  RigidBody& rb = *b.rb;
  if (b.dirty || rb.isKinematic != b.kinematic || rb.mass != b.mass) {
    RebuildBody(slot);
    return;
  }
  if (rb.useGravity != b.gravity) {
    b.gravity = rb.useGravity;
    b.body->setGravity(BodyGravity(b));
    b.body->activate(true);
  }
  if (static_cast<uint32_t>(rb.constraints) != b.constraints) ApplyConstraints(b);
}

int PhysicsWorld::Impl::CarrierOf(const RigidBody& rb) const {
  if (!rb.owner()) return -1;
  for (const SceneObject* p = rb.owner()->parent(); p; p = p->parent()) {
    const RigidBody* up = p->GetComponent<RigidBody>();
    if (up && up->slot_ >= 0 && up->physicsWorld_ && up->physicsWorld_->impl_.get() == this) return up->slot_;
  }
  return -1;
}

// The body's pose in its carrier's frame, from the transforms.
btTransform PhysicsWorld::Impl::RelativePose(const BodyRec& b) const {
  const RigidBody* c = bodies[static_cast<size_t>(b.carrier)].rb;
  return c ? BodyPose(*c).inverse() * BodyPose(*b.rb) : BodyPose(*b.rb);
}

// A carried body counts as moved only when its pose in the carrier's frame changed: the carrier's write-back
// moves the whole subtree and must not teleport what rides on it.
bool PhysicsWorld::Impl::MovedFromOutside(const BodyRec& b) const {
  const uint64_t change = b.rb->transform().changeCount();
  if (change == b.seenChange) return false;
  if (b.carrier < 0) return true;
  const btTransform now = RelativePose(b);
  return (now.getOrigin() - b.seenRelative.getOrigin()).length2() > 1e-10f ||
         std::fabs(now.getRotation().dot(b.seenRelative.getRotation())) < 1.0f - 1e-7f;
}

void PhysicsWorld::Impl::MarkSeen(BodyRec& b) {
  b.seenChange = b.rb->transform().changeCount();
  if (b.carrier >= 0) b.seenRelative = RelativePose(b);
}

// Carrier, depth and whether the body was moved from outside; a carrier moved from outside takes what it
// carries along (their transforms moved with it).
void PhysicsWorld::Impl::ResolveCarrier(int slot, std::vector<uint8_t>& state) {
  if (state[static_cast<size_t>(slot)]) return;
  state[static_cast<size_t>(slot)] = 1;
  BodyRec& b = bodies[static_cast<size_t>(slot)];
  const int carrier = CarrierOf(*b.rb);
  const bool newCarrier = carrier != b.carrier;  // re-read the pose once under the new parent
  b.carrier = carrier;
  b.depth = 0;
  bool carried = false;
  if (carrier >= 0) {
    ResolveCarrier(carrier, state);
    const BodyRec& c = bodies[static_cast<size_t>(carrier)];
    b.depth = c.depth + 1;
    carried = c.teleported;
  }
  b.teleported = newCarrier || carried || b.movedAtRebuild || MovedFromOutside(b);
  b.movedAtRebuild = false;
}

void PhysicsWorld::Impl::SyncBodies() {
  carrierState.assign(bodies.size(), 0);
  deepestCarried = 0;
  for (size_t i = 0; i < bodies.size(); ++i) {
    BodyRec& b = bodies[i];
    if (!b.rb) continue;
    RefreshSettings(b, static_cast<int>(i));
  }
  for (BodyRec& b : bodies) b.carries = false;
  for (size_t i = 0; i < bodies.size(); ++i)
    if (bodies[i].rb) ResolveCarrier(static_cast<int>(i), carrierState);
  for (const BodyRec& b : bodies)
    if (b.rb && b.carrier >= 0) bodies[static_cast<size_t>(b.carrier)].carries = true;
  for (size_t i = 0; i < bodies.size(); ++i) {
    BodyRec& b = bodies[i];
    if (!b.rb) continue;
    deepestCarried = std::max(deepestCarried, b.depth);
    RigidBody& rb = *b.rb;
    if (rb.hasMoveTarget_ || rb.hasRotateTarget_) {
      Vector3 p = rb.hasMoveTarget_ ? rb.moveTarget_ : rb.transform().position();
      Quaternion q = rb.hasRotateTarget_ ? rb.rotateTarget_ : rb.transform().rotation();
      rb.hasMoveTarget_ = rb.hasRotateTarget_ = false;
      btTransform t = ToBt(p, q) * ComOffset(rb);
      b.body->setWorldTransform(t);
      if (!b.kinematic) b.body->setInterpolationWorldTransform(t);  // kinematic bodies sweep from where they were
      rb.transform().SetPositionAndRotation(p, q);
      MarkSeen(b);
      b.body->activate(true);
      continue;
    }
    if (!b.teleported) continue;
    btTransform t = BodyPose(rb) * ComOffset(rb);
    b.body->setWorldTransform(t);
    // A kinematic body sweeps from where it was, pushing what it meets; one that carries bodies jumps
    // instead, as they do, or its joints would hand them the jump as speed.
    if (!b.kinematic || b.carries) b.body->setInterpolationWorldTransform(t);
    b.body->activate(true);
    dynamics.updateSingleAabb(b.body.get());
    MarkSeen(b);
  }
}

// Drag as the game expects it: v / (1 + drag·dt) per step; and the spin cap.
void PhysicsWorld::Impl::ApplyDamping(float dt) {
  for (BodyRec& b : bodies) {
    if (!b.rb || b.kinematic || !b.body->isActive()) continue;
    RigidBody& rb = *b.rb;
    if (rb.drag > 0 && std::isfinite(rb.drag))
      b.body->setLinearVelocity(b.body->getLinearVelocity() * (1.0f / (1.0f + rb.drag * dt)));
    if (rb.angularDrag > 0 && std::isfinite(rb.angularDrag))
      b.body->setAngularVelocity(b.body->getAngularVelocity() * (1.0f / (1.0f + rb.angularDrag * dt)));
    float maxW = rb.maxAngularVelocity;
    if (std::isfinite(maxW) && maxW >= 0) {
      btVector3 w = b.body->getAngularVelocity();
      float len = w.length();
      if (len > maxW) b.body->setAngularVelocity(w * (maxW / len));
    }
  }
}

void PhysicsWorld::Impl::WriteBack() {
  const size_t queuedBefore = movedWatches.size();
  // Carriers first: writing a carrier moves its subtree, so what rides on it is written after.
  for (int depth = 0; depth <= deepestCarried; ++depth)
    for (BodyRec& b : bodies) {
      if (!b.rb || b.kinematic || b.depth != depth) continue;
      // A carried body is written even at rest: its carrier may have moved it with the subtree.
      if (!b.body->isActive() && b.carrier < 0) continue;
      RigidBody& rb = *b.rb;
      btTransform t = b.body->getWorldTransform() * ComOffset(rb).inverse();
      Vector3 p = FromBt(t.getOrigin());
      Quaternion q = FromBt(t.getRotation());
      if (!p.isFinite() || !Finite(q)) {
        Log::Error("RigidBody on {}: the simulation produced a pose that is not finite; the body is reset", NameOf(rb));
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.body->setWorldTransform(BodyPose(rb) * ComOffset(rb));
        continue;
      }
      const size_t queued = movedWatches.size();
      const uint64_t before = b.seenChange;
      rb.transform().SetPositionAndRotation(p, q);
      MarkSeen(b);
      // The write's stamp is the newest there is, so a collider right under the body (a car's panel) has
      // it as its change: its pose is left for whoever reads it next to recompute (nothing may, headless).
      const bool stamped = b.seenChange != before;
      for (int cs : b.colliders) {
        ColHot& h = colHot[static_cast<size_t>(cs)];
        if (stamped && h.underBody) {
          h.seenChange = b.seenChange;
          b.lazyStamp = b.seenChange;
        } else {
          h.seenChange = h.t->changeCount();
        }
      }
      // While this body's records are still in the cache. What it moved can be moved by no later write
      // (a transform under a body belongs to it, not to the body above), so the answer is the one a look
      // after all writes would give.
      SettleWritten(queued, b.seenChange);
    }
  // Triggers riding on bodies follow their transforms. A slot that no longer holds one leaves the list
  // (it joins again when a rider is attached there).
  for (size_t i = 0; i < riders.size();) {
    int slot = riders[i];
    ColRec& r = colliders[static_cast<size_t>(slot)];
    if (!r.c || !r.object || r.object->getUserIndex2() < 0) {
      riderListed[static_cast<size_t>(slot)] = 0;
      riders[i] = riders.back();
      riders.pop_back();
      continue;
    }
    r.object->setWorldTransform(ColliderPose(*r.c));
    ColHot& h = colHot[static_cast<size_t>(slot)];
    h.seenChange = h.t->changeCount();
    ++i;
  }
  // What is left: transforms with riders or with colliders of a body written later on them.
  SettleQueued(queuedBefore);
}

// The transforms a body's write queued whose colliders all took up that write's stamp (`stamp`, fresh, so
// no other collider has it) are seen: they listen again at once. One right under the body stays dirty
// without a report pending; the sync looks at it when the body is moved from outside (see SyncColliders).
void PhysicsWorld::Impl::SettleWritten(size_t from, uint64_t stamp) { Settle(from, &stamp); }

// The writes queued the transforms they moved. One whose colliders were all taken up (a car's panels)
// would be visited at the next sync only to find nothing new: it is cleaned already, so it can listen
// again now.
void PhysicsWorld::Impl::SettleQueued(size_t from) { Settle(from, nullptr); }

// Settles the queued transforms from `from` on whose colliders have all seen `stamp`, or the transform's
// own change when there is none.
void PhysicsWorld::Impl::Settle(size_t from, const uint64_t* stamp) {
  for (size_t i = from; i < movedWatches.size();) {
    const uint32_t id = movedWatches[i];
    const WatchRec* w = id < watches.size() ? &watches[id] : nullptr;
    bool seen = w && w->t && w->first >= 0;
    const uint64_t want = seen ? (stamp ? *stamp : w->t->changeCount()) : 0;
    for (int slot = seen ? w->first : -1; seen && slot >= 0; slot = colHot[static_cast<size_t>(slot)].nextOnWatch) {
      const ColHot& h = colHot[static_cast<size_t>(slot)];
      seen = h.t && h.seenChange == want;
    }
    if (!seen) {
      ++i;
      continue;
    }
    // Left dirty, as SettleWritten says: working out a panel's pose here would be wasted.
    if (stamp) w->t->ClearMoveNotedKeepDirty();
    else
      w->t->ClearMoveNoted();
    movedWatches[i] = movedWatches.back();
    movedWatches.pop_back();
  }
}

// ---------------------------------------------------------------------------------------------

void PhysicsWorld::AddBody(RigidBody& rb) {
  if (rb.physicsWorld_) return;
  Impl& m = *impl_;
  int slot;
  if (!m.freeBodies.empty()) {
    slot = m.freeBodies.back();
    m.freeBodies.pop_back();
  } else {
    slot = static_cast<int>(m.bodies.size());
    m.bodies.emplace_back();
  }
  PhysicsWorld::Impl::BodyRec& b = m.bodies[static_cast<size_t>(slot)];
  b = PhysicsWorld::Impl::BodyRec();
  b.rb = &rb;
  b.compound = std::make_unique<btCompoundShape>(true, 4);
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(1, 1, 1));
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserIndex(-1);
  b.body->setUserIndex2(slot);
  b.body->setUserPointer(this);  // Bullet's process-wide callbacks find their world through it
  b.body->setSleepingThresholds(0.1f, 0.1f);
  b.body->setLinearVelocity(ToBt(rb.velocity_));
  b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  rb.physicsWorld_ = this;
  rb.slot_ = slot;
  rb.body_ = b.body.get();
  m.SyncMembershipUnder(rb.owner());
  m.RebuildBody(slot);
}

void PhysicsWorld::RemoveBody(RigidBody& rb) {
  if (rb.physicsWorld_ != this || rb.slot_ < 0) return;
  Impl& m = *impl_;
  int slot = rb.slot_;
  PhysicsWorld::Impl::BodyRec& b = m.bodies[static_cast<size_t>(slot)];
  // Joints on or to this body drop their constraint first.
  for (auto& r : m.joints)
    if (r.c && (&r.c->getRigidBodyA() == b.body.get() || &r.c->getRigidBodyB() == b.body.get())) m.DropConstraint(r);
  rb.velocity_ = FromBt(b.body->getLinearVelocity());
  rb.angularVelocity_ = FromBt(b.body->getAngularVelocity());
  std::vector<int> children = b.colliders;
  for (int cs : children) {
    m.colliders[static_cast<size_t>(cs)].body = -1;
    m.colliders[static_cast<size_t>(cs)].gen++;
  }
  b.colliders.clear();
  // Triggers riding on this body.
  for (auto& r : m.colliders)
    if (r.object && r.object->getUserIndex2() == slot) r.object->setUserIndex2(-1);
  if (b.body->isInWorld()) m.dynamics.removeRigidBody(b.body.get());
  b.body.reset();
  b.compound.reset();
  b.rb = nullptr;
  b.wheels.clear();
  m.freeBodies.push_back(slot);
  rb.body_ = nullptr;
  rb.physicsWorld_ = nullptr;
  rb.slot_ = -1;
  // Colliders that were part of it become static (or join a body above) now, so queries stay right.
  for (int cs : children)
    if (m.colliders[static_cast<size_t>(cs)].c) m.AttachCollider(cs);
  m.SyncMembershipUnder(rb.owner());
}

void PhysicsWorld::RefreshBody(RigidBody& rb) {
  if (rb.physicsWorld_ != this || rb.slot_ < 0) return;
  impl_->bodies[static_cast<size_t>(rb.slot_)].dirty = true;
  impl_->RefreshSettings(impl_->bodies[static_cast<size_t>(rb.slot_)], rb.slot_);
}

}  // namespace engine
