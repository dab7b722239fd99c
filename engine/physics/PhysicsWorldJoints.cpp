// Joints: each one a Bullet 6-DOF spring constraint, rebuilt whenever its settings change; projection of
// locked joints and the removal of broken ones after a step.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using physics_detail::NameOf;

// Keeps one Bullet constraint in step with each joint's settings. SyncJoints copies the settings
// into a snapshot, compares it with the one the constraint was built from, and has BuildJoint drop
// and remake the constraint when they differ or when the bodies have become ready. ProjectJoints
// and CollectBrokenJoints work on what the solver leaves behind: the first moves body A back onto
// a locked joint that has drifted, the second destroys joints whose constraint Bullet has
// disabled. The list of records they walk is filled by AddJoint and emptied by RemoveJoint.
bool PhysicsWorld::Impl::JointSnapshot::operator==(const JointSnapshot& o) const {
  if (a != o.a || b != o.b || !(anchor == o.anchor) || !(axis == o.axis) || !(secondary == o.secondary) ||
      autoConf != o.autoConf || collide != o.collide || worldSpace != o.worldSpace || follow != o.follow ||
      breakForce != o.breakForce)
    return false;
  // With automatic configuration the connected anchor is an output that BuildJoint writes into the
  // joint, so a change to it must not cause a rebuild.
  if (!autoConf && !(connectedAnchor == o.connectedAnchor)) return false;
  for (int i = 0; i < 6; ++i)
    if (motions[i] != o.motions[i]) return false;
  for (int i = 0; i < 5; ++i)
    if (limits[i] != o.limits[i] || bounce[i] != o.bounce[i]) return false;
  return true;
}

// Flattens either kind of joint into one layout: motions 0 to 2 are linear and 3 to 5 angular;
// limit 0 serves the three linear axes, 1 and 2 bound angular x, 3 and 4 are angular y and z.
auto PhysicsWorld::Impl::Snapshot(Joint& j) const -> JointSnapshot {
  JointSnapshot s;
  s.a = j.GetComponent<RigidBody>();
  s.b = j.connectedBody.get();
  s.anchor = j.anchor;
  s.connectedAnchor = j.connectedAnchor;
  s.axis = j.axis;
  s.autoConf = j.autoConfigureConnectedAnchor;
  s.collide = j.enableCollision;
  s.follow = s.b && j.connectedMassScale <= 0;
  s.breakForce = j.breakForce;
  if (auto* cj = dynamic_cast<ConfigurableJoint*>(&j)) {
    s.secondary = cj->secondaryAxis;
    s.worldSpace = cj->configuredInWorldSpace;
    ConfigurableJoint::Motion m[6] = {cj->xMotion,        cj->yMotion,        cj->zMotion,
                                      cj->angularXMotion, cj->angularYMotion, cj->angularZMotion};
    for (int i = 0; i < 6; ++i) s.motions[i] = static_cast<int>(m[i]);
    const SoftJointLimit* l[5] = {&cj->linearLimit, &cj->lowAngularXLimit, &cj->highAngularXLimit, &cj->angularYLimit,
                                  &cj->angularZLimit};
    for (int i = 0; i < 5; ++i) {
      s.limits[i] = l[i]->limit;
      s.bounce[i] = l[i]->bounciness;
    }
  } else {
    s.secondary = Vector3::up();
    // A joint that is not a ConfigurableJoint is rigid: no axis may move.
    for (int& m : s.motions) m = static_cast<int>(ConfigurableJoint::Motion::Locked);
  }
  return s;
}

void PhysicsWorld::Impl::DropConstraint(JointRec& r) {
  if (r.c) {
    // The dynamics world holds a plain pointer to the constraint, so it has to let go before the
    // object is freed.
    dynamics.removeConstraint(r.c.get());
    r.c.reset();
  }
  r.hasBuilt = false;
}

void PhysicsWorld::Impl::BuildJoint(JointRec& r, const JointSnapshot& s) {
  DropConstraint(r);
  r.built = s;
  // Set ahead of the early returns, so a joint that cannot be built yet is retried through the
  // readiness test in SyncJoints.
  r.hasBuilt = true;
  Joint& j = *r.j;
  if (!s.a || !s.a->bulletBody() || s.a->physicsWorld_ != world.GetSystem<PhysicsWorld>()) {
    if (!r.reportedNoBody)
      Log::Warning("{} on {} needs an enabled RigidBody on the same object", j.TypeName(), NameOf(j));
    r.reportedNoBody = true;
    return;
  }
  if (s.b && !s.b->bulletBody()) return;  // waits until the connected body is simulated
  btRigidBody* a = s.a->bulletBody();
  const Transform& ta = s.a->transform();
  // The joint frame in world space, from this body's anchor and axes.
  Vector3 x = s.worldSpace ? s.axis : ta.TransformDirection(s.axis);
  Vector3 y = s.worldSpace ? s.secondary : ta.TransformDirection(s.secondary);
  if (!x.isFinite() || x.sqrMagnitude() < 1e-8f) x = ta.right();
  x = x.normalized();
  // Takes out the part of y that lies along x. If the two were parallel nothing is left, and a
  // world axis well away from x stands in: with x straight up, |x.y| is 1, so forward is used.
  y = (y - x * Vector3::Dot(y, x));
  if (!y.isFinite() || y.sqrMagnitude() < 1e-8f) y = std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::forward();
  y = (y - x * Vector3::Dot(y, x)).normalized();
  Vector3 z = Vector3::Cross(x, y);
  // The constructor takes rows, so x, y and z end up as the columns of the basis.
  btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  Vector3 worldAnchor = ta.TransformPoint(s.anchor);
  btTransform frameWorld(basis, ToBt(worldAnchor));
  btTransform frameA = a->getWorldTransform().inverse() * frameWorld;
  btTransform frameBWorld = frameWorld;
  if (!s.autoConf) {
    Vector3 wb = s.b ? s.b->transform().TransformPoint(s.connectedAnchor) : s.connectedAnchor;
    frameBWorld.setOrigin(ToBt(wb));
  } else {
    // Writes the derived anchor back to the joint, in the connected body's space or in world space
    // when there is none.
    j.connectedAnchor = s.b ? s.b->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
    r.built.connectedAnchor = j.connectedAnchor;
  }
  if (s.b && !s.follow) {
    btRigidBody* b = s.b->bulletBody();
    btTransform frameB = b->getWorldTransform().inverse() * frameBWorld;
    r.c = std::make_unique<btGeneric6DofSpring2Constraint>(*a, *b, frameA, frameB);
  } else {
    // A followed body must feel no reaction, so the joint is tied to Bullet's fixed body instead;
    // frameB remembers where the joint sits on the followed body for SyncJoints.
    r.c = std::make_unique<btGeneric6DofSpring2Constraint>(*a, btTypedConstraint::getFixedBody(), frameA, frameBWorld);
    if (s.b) r.frameB = s.b->bulletBody()->getWorldTransform().inverse() * frameBWorld;
  }
  btGeneric6DofSpring2Constraint& c = *r.c;
  using M = ConfigurableJoint::Motion;
  for (int i = 0; i < 3; ++i) {
    float lim = std::fabs(std::isfinite(s.limits[0]) ? s.limits[0] : 0.0f);
    switch (static_cast<M>(s.motions[i])) {
      case M::Locked: c.setLimit(i, 0, 0); break;
      case M::Limited: c.setLimit(i, -lim, lim); break;
      // Bullet treats a lower limit above the upper one as a free axis, and equal limits as a
      // locked one.
      case M::Free: c.setLimit(i, 1, -1); break;
    }
    c.setBounce(i, std::clamp(s.bounce[0], 0.0f, 1.0f));
  }
  auto rad = [](float deg) { return std::isfinite(deg) ? deg * Mathf::Deg2Rad : 0.0f; };
  // Angular x takes its two limits in either order; y and z are symmetric about zero, so a limit
  // of 30 gives -30° to 30°, in radians.
  float lows[3] = {rad(std::min(s.limits[1], s.limits[2])), -rad(std::fabs(s.limits[3])), -rad(std::fabs(s.limits[4]))};
  float highs[3] = {rad(std::max(s.limits[1], s.limits[2])), rad(std::fabs(s.limits[3])), rad(std::fabs(s.limits[4]))};
  lows[1] = std::max(lows[1], -89 * Mathf::Deg2Rad);  // the middle Euler axis cannot pass ±90°
  highs[1] = std::min(highs[1], 89 * Mathf::Deg2Rad);
  for (int i = 0; i < 3; ++i) {
    switch (static_cast<M>(s.motions[3 + i])) {
      case M::Locked: c.setLimit(3 + i, 0, 0); break;
      case M::Limited: c.setLimit(3 + i, lows[i], highs[i]); break;
      case M::Free: c.setLimit(3 + i, 1, -1); break;
    }
  }
  // Bullet compares impulses, not forces: 500 N with a step of 0.02 s becomes a threshold of 10.
  // An infinite force leaves Bullet's default, which never breaks.
  if (std::isfinite(s.breakForce))
    c.setBreakingImpulseThreshold(std::max(0.0f, s.breakForce) * world.time().fixedDeltaTime);
  dynamics.addConstraint(r.c.get(), !s.collide);
  // A sleeping body would not respond to the new constraint.
  a->activate(true);
}

void PhysicsWorld::Impl::SyncJoints() {
  for (JointRec& r : joints) {
    if (!r.j) continue;
    JointSnapshot s = Snapshot(*r.j);
    bool ready = s.a && s.a->bulletBody() && (!s.b || s.b->bulletBody());
    // The last test catches a joint whose settings are unchanged but whose bodies were not
    // simulated at the earlier attempt.
    if (!r.hasBuilt || !(s == r.built) || (ready && !r.c)) BuildJoint(r, s);
    if (r.c && r.built.follow && r.built.b && r.built.b->bulletBody()) {
      // The constraint's B side is fixed in the world, so its frame is carried along with the
      // followed body here.
      btTransform fb = r.built.b->bulletBody()->getWorldTransform() * r.frameB;
      r.c->setFrames(r.c->getFrameOffsetA(), fb);
    }
  }
}

void PhysicsWorld::Impl::ProjectJoints() {
  for (JointRec& r : joints) {
    if (!r.c || !r.j || !r.c->isEnabled()) continue;
    auto* cj = dynamic_cast<ConfigurableJoint*>(r.j);
    if (!cj || cj->projectionMode != ConfigurableJoint::ProjectionMode::PositionAndRotation) continue;
    const auto& m = r.built.motions;
    bool linLocked = m[0] == 0 && m[1] == 0 && m[2] == 0;
    bool angLocked = m[3] == 0 && m[4] == 0 && m[5] == 0;
    if (!linLocked && !angLocked) continue;
    btRigidBody& a = r.c->getRigidBodyA();
    btRigidBody& b = r.c->getRigidBodyB();
    btTransform fa = a.getWorldTransform() * r.c->getFrameOffsetA();
    btTransform fb = b.getWorldTransform() * r.c->getFrameOffsetB();
    float dist = (fa.getOrigin() - fb.getOrigin()).length();
    float angle = fa.getRotation().angleShortestPath(fb.getRotation()) * Mathf::Rad2Deg;
    bool fixPos = linLocked && dist > cj->projectionDistance;
    bool fixRot = angLocked && angle > cj->projectionAngle;
    if (!fixPos && !fixRot) continue;
    // The pose of A at which both joint frames coincide.
    btTransform target = fb * r.c->getFrameOffsetA().inverse();
    btTransform t = a.getWorldTransform();
    if (fixRot) t.setBasis(target.getBasis());
    if (fixPos || fixRot) {
      // Turning A swings its anchor away, so the offset is measured after the rotation, even if
      // the distance alone was within tolerance.
      btTransform again = t * r.c->getFrameOffsetA();
      t.setOrigin(t.getOrigin() + (linLocked ? fb.getOrigin() - again.getOrigin() : btVector3(0, 0, 0)));
    }
    a.setWorldTransform(t);
    a.setInterpolationWorldTransform(t);
    // Gives A the velocity B has at that point, so that leftover speed does not reopen the gap.
    a.setLinearVelocity(b.getVelocityInLocalPoint(t.getOrigin() - b.getCenterOfMassPosition()));
    if (angLocked) a.setAngularVelocity(b.getAngularVelocity());
  }
}

void PhysicsWorld::Impl::CollectBrokenJoints() {
  // Gathered first, so that the joint list is not being walked when Destroy is called.
  broken.clear();
  for (JointRec& r : joints)
    if (r.j && r.c && !r.c->isEnabled()) broken.push_back(r.j);
  for (Joint* j : broken) {
    for (JointRec& r : joints)
      if (r.j == j) DropConstraint(r);
    Log::Info("{} on {} broke", j->TypeName(), NameOf(*j));
    world.Destroy(j);
  }
}

// ---------------------------------------------------------------------------------------------

void PhysicsWorld::AddJoint(Joint& j) {
  if (j.physicsWorld_) return;
  Impl& m = *impl_;
  j.physicsWorld_ = this;
  j.slot_ = static_cast<int>(m.joints.size());
  m.joints.emplace_back();
  m.joints.back().j = &j;
}

void PhysicsWorld::RemoveJoint(Joint& j) {
  if (j.physicsWorld_ != this) return;
  Impl& m = *impl_;
  for (auto it = m.joints.begin(); it != m.joints.end(); ++it)
    if (it->j == &j) {
      m.DropConstraint(*it);
      m.joints.erase(it);
      break;
    }
  j.physicsWorld_ = nullptr;
  j.slot_ = -1;
}

}  // namespace engine
