// Contacts: which pairs may touch (layer matrix, exclude layers, bodies), Bullet's process-wide callbacks,
// contact ids, and the delivery of collision and trigger callbacks after a step.
#include <algorithm>
#include <cmath>
#include <mutex>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace physics_detail {

// Decides which colliders may touch and turns Bullet's contact manifolds into Enter, Stay and Exit
// callbacks on components. While Bullet builds contacts, the installed callbacks filter pairs, mix
// the two materials and stamp each point with the ids of the colliders it belongs to. After a
// step, CollectContacts must run before DeliverEvents: it groups the stamped points into a sorted
// list of pairs, which is then compared with the previous step's list. Ids carry a slot and a
// generation, so a point or pair whose collider is gone resolves to null instead of to the slot's
// next holder.
MaterialValues MaterialOf(const Collider* c) {
  const PhysicsMaterial& m = (c && c->material) ? *c->material : PhysicsMaterial::Default();
  // Friction -0.3 becomes 0 and bounciness 1.7 becomes 1. The finite test comes first because
  // clamp would hand NaN straight back.
  return {std::isfinite(m.dynamicFriction) ? std::max(0.0f, m.dynamicFriction) : 0.6f,
          std::isfinite(m.bounciness) ? std::clamp(m.bounciness, 0.0f, 1.0f) : 0.0f, m.frictionCombine,
          m.bounceCombine};
}

}  // namespace physics_detail

namespace {

constexpr float kContactSlop = 0.01f;  // contact points farther apart than this are not touching

// Needs a non-null collider; one without an owner counts as layer 0.
int LayerOf(const Collider* c) { return c->owner() ? c->owner()->layer() : 0; }

}  // namespace

using physics_detail::ColliderOf;

// ---- Bullet's process-wide callbacks, installed once; each finds its world through the objects ----

void PhysicsWorld::Impl::InstallBulletCallbacks() {
  static std::once_flag once;
  // The hooks are process globals shared by all worlds, so call_once keeps worlds created on
  // different threads from writing them at the same time.
  std::call_once(once, [] {
    gCompoundChildShapePairCallback = &PhysicsWorld::Impl::ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = &PhysicsWorld::Impl::ChildShapesMayTouch;
    // Bullet calls this hook only when at least one of the two objects has the
    // CF_CUSTOM_MATERIAL_CALLBACK flag; other contacts get neither combined materials nor ids from
    // here.
    gContactAddedCallback = &PhysicsWorld::Impl::ContactAdded;
  });
}

bool PhysicsWorld::Impl::ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
  const Collider* a = ColliderOf(s0);
  const Collider* b = ColliderOf(s1);
  // The callback gets bare shapes and no world, so the world comes from whichever collider has
  // one, a first. With no world there are no layer rules to apply and the pair passes.
  const PhysicsWorld* pw = a && a->physicsWorld() ? a->physicsWorld() : b ? b->physicsWorld() : nullptr;
  return !pw || pw->impl_->CollidersMayTouch(a, b);
}

bool PhysicsWorld::Impl::ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                      const btCollisionObjectWrapper* w1, int, int) {
  Collider* a = ColliderOf(w0);
  Collider* b = ColliderOf(w1);
  auto mine = [](const btCollisionObjectWrapper* w) {
    // Relies on each collision object's user pointer being null or its PhysicsWorld; any other
    // pointer type stored there would be miscast.
    return static_cast<PhysicsWorld*>(w->getCollisionObject()->getUserPointer());
  };
  PhysicsWorld* pw = mine(w0) ? mine(w0) : mine(w1);
  physics_detail::MaterialValues ma = physics_detail::MaterialOf(a), mb = physics_detail::MaterialOf(b);
  cp.m_combinedFriction = PhysicsMaterial::CombineValues(ma.friction, ma.fc, mb.friction, mb.fc);
  cp.m_combinedRestitution = PhysicsMaterial::CombineValues(ma.bounce, ma.bc, mb.bounce, mb.bc);
  // Remember which colliders touched (slot in the part id, generation in the index); the indices Bullet
  // keeps do not survive nested shapes.
  uint64_t ia = pw ? pw->impl_->IdOf(a) : 0, ib = pw ? pw->impl_->IdOf(b) : 0;
  // Slot 0 is a valid slot, so "no collider" is written as -1. Slot 3 with generation 2 is stored
  // as part 3, index 2, and PointId joins them again.
  cp.m_partId0 = ia ? static_cast<int>(ia & 0xFFFFFFFFu) : -1;
  cp.m_index0 = static_cast<int>(ia >> 32);
  cp.m_partId1 = ib ? static_cast<int>(ib & 0xFFFFFFFFu) : -1;
  cp.m_index1 = static_cast<int>(ib >> 32);
  return true;
}

// ---- which pairs may touch ----

bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  // Bullet asks this when it is about to add an overlapping pair, not at every step, so a changed
  // rule does not by itself drop a pair already in the cache.
  return impl->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                           static_cast<const btCollisionObject*>(p1->m_clientObject));
}

// Layer matrix and exclude lists of two colliders.
bool PhysicsWorld::Impl::CollidersMayTouch(const Collider* a, const Collider* b) const {
  if (!a || !b) return true;
  int la = LayerOf(a), lb = LayerOf(b);
  if (LayersIgnored(la, lb)) return false;
  // One side's list is enough: if a excludes layer 5 and b is on layer 5, they pass through each
  // other whatever b's list says.
  if (a->excludeLayers.Contains(lb) || b->excludeLayers.Contains(la)) return false;
  return true;
}

// Collision objects carry: user index = collider slot (static/trigger) or -1, user index 2 = body slot or -1.
bool PhysicsWorld::Impl::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
  // The query probe skips all the rules below, layers included.
  if (a == &probe || b == &probe) return true;
  int ba = a->getUserIndex2(), bb = b->getUserIndex2();
  if (ba >= 0 && ba == bb) return false;  // parts of one body
  // An object without contact response is treated as a trigger.
  bool trig = !a->hasContactResponse() || !b->hasContactResponse();
  auto dynamicBody = [&](int slot) {
    return slot >= 0 && bodies[static_cast<size_t>(slot)].body && !bodies[static_cast<size_t>(slot)].kinematic;
  };
  if (trig) {
    // A trigger pair needs a body on at least one side, and a kinematic one will do. A static
    // trigger (-1) against kinematic body slot 4 passes here, while a solid static shape against
    // that same body is refused below.
    if (ba < 0 && bb < 0) return false;
  } else if (!dynamicBody(ba) && !dynamicBody(bb)) {
    // Kinematic and static shapes push nothing.
    return false;
  }
  // A compound can hold children on different layers, so its layer test waits for
  // ChildShapesMayTouch, which judges child by child.
  if (!a->getCollisionShape()->isCompound() && !b->getCollisionShape()->isCompound())
    return CollidersMayTouch(ColliderOf(a->getCollisionShape()), ColliderOf(b->getCollisionShape()));
  return true;
}

// ---- contact ids: generation << 32 | slot; 0 is none (generations start at 1) ----

uint64_t PhysicsWorld::Impl::IdOf(const Collider* c) const {
  if (!c || c->physicsWorld_ != &self || c->proxy_ < 0) return 0;
  const ColRec& r = colliders[static_cast<size_t>(c->proxy_)];
  // Slot 7 with generation 2 gives 2 * 4294967296 + 7 = 8589934599. Because generations start at
  // 1, slot 0 still gets a non-zero id.
  return (static_cast<uint64_t>(r.gen) << 32) | static_cast<uint32_t>(c->proxy_);
}

Collider* PhysicsWorld::Impl::Resolve(uint64_t id) const {
  if (id == 0) return nullptr;
  size_t slot = static_cast<uint32_t>(id & 0xFFFFFFFFu);
  if (slot >= colliders.size()) return nullptr;
  const ColRec& r = colliders[slot];
  // The slot may be free or have a new holder since the id was made; the generation tells the two
  // holders apart.
  if (!r.c || r.gen != static_cast<uint32_t>(id >> 32)) return nullptr;
  return r.c;
}

uint64_t PhysicsWorld::Impl::PointId(int partId, int index) {
  if (partId < 0) return 0;
  return (static_cast<uint64_t>(static_cast<uint32_t>(index)) << 32) | static_cast<uint32_t>(partId);
}

uint64_t PhysicsWorld::contactId(const Collider& c) const { return impl_->IdOf(&c); }
Collider* PhysicsWorld::ResolveContactId(uint64_t id) const { return impl_->Resolve(id); }

// ---- gathering and delivery ----

void PhysicsWorld::Impl::CollectContacts() {
  points.clear();
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int count = m->getNumContacts();
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      // Distance is negative when shapes overlap. Bullet keeps nearby points in a manifold after
      // the shapes part, so without this test a separated pair would still count as touching.
      if (p.getDistance() > kContactSlop) continue;
      uint64_t i0 = PointId(p.m_partId0, p.m_index0), i1 = PointId(p.m_partId1, p.m_index1);
      if (i0 == 0 || i1 == 0) continue;
      Collider* a = Resolve(i0);
      Collider* b = Resolve(i1);
      if (!a || !b || a == b) continue;
      // The smaller id goes first, so a pair gets the same key whichever way round Bullet reports
      // it. The stored pointer leads into the live manifold and holds only until Bullet changes
      // that manifold.
      points.push_back({i0 < i1 ? PairKey{i0, i1} : PairKey{i1, i0}, &p});
    }
  }
  // Sorting brings together the points of one pair even when they come from several manifolds, and
  // gives the key order that the merge in DeliverEvents depends on.
  std::sort(points.begin(), points.end(), [](const PointRec& x, const PointRec& y) { return x.key < y.key; });
  pairs.clear();
  // Each run of equal keys becomes one pair: points K1, K1, K2 give K1 with first 0, count 2, and
  // K2 with first 2, count 1.
  for (size_t i = 0; i < points.size();) {
    size_t j = i;
    while (j < points.size() && points[j].key == points[i].key) ++j;
    PairRec pr;
    pr.key = points[i].key;
    pr.firstPoint = static_cast<int>(i);
    pr.pointCount = static_cast<int>(j - i);
    pr.a.Reset(Resolve(pr.key.a));
    pr.b.Reset(Resolve(pr.key.b));
    // Kept in the record so that a later Exit is routed by what the pair was when last seen
    // touching.
    pr.trigger = (pr.a && pr.a->isTrigger) || (pr.b && pr.b->isTrigger);
    pairs.push_back(std::move(pr));
    i = j;
  }
}

// Fills `out` as seen from `self` (A side when `selfIsA`).
void PhysicsWorld::Impl::FillCollision(const PairRec& pr, bool selfIsA, Collision& out) {
  Collider* self = selfIsA ? pr.a.get() : pr.b.get();
  Collider* other = selfIsA ? pr.b.get() : pr.a.get();
  out.collider.Reset(other);
  RigidBody* otherBody = other ? other->attachedRigidbody() : nullptr;
  RigidBody* selfBody = self ? self->attachedRigidbody() : nullptr;
  out.rigidbody.Reset(otherBody);
  out.sceneObject.Reset(other ? other->owner() : nullptr);
  out.contacts.clear();
  out.impulse = Vector3::zero();
  Vector3 relSum;
  uint64_t idSelf = IdOf(self);
  for (int i = 0; i < pr.pointCount; ++i) {
    const btManifoldPoint& p = *points[static_cast<size_t>(pr.firstPoint + i)].p;
    // The manifold's normal points from body 1 to body 0.
    bool selfIs0 = PointId(p.m_partId0, p.m_index0) == idSelf;
    Vector3 n = FromBt(p.m_normalWorldOnB);
    // Flipped for body 1, so each side gets a normal pointing from the other collider towards
    // itself.
    if (!selfIs0) n = -n;
    ContactPoint cp;
    cp.point = FromBt(selfIs0 ? p.getPositionWorldOnA() : p.getPositionWorldOnB());
    cp.normal = n;
    cp.separation = p.getDistance();
    // The applied impulse covers the normal direction only; friction is not included.
    cp.impulse = n * p.getAppliedImpulse();
    cp.thisCollider.Reset(self);
    cp.otherCollider.Reset(other);
    out.impulse += cp.impulse;
    Vector3 vs = selfBody ? selfBody->GetPointVelocity(cp.point) : Vector3::zero();
    Vector3 vo = otherBody ? otherBody->GetPointVelocity(cp.point) : Vector3::zero();
    // Velocity of the other as seen from self: self falling at 3 onto something still gives 3
    // upwards. It is averaged over the points below.
    relSum += vo - vs;
    out.contacts.push_back(std::move(cp));
  }
  out.relativeVelocity = pr.pointCount > 0 ? relSum / static_cast<float>(pr.pointCount) : Vector3::zero();
}

// Components of the collider's object, then of its body's object when that is another object.
void PhysicsWorld::Impl::GatherTargets(Collider* c) {
  targets.clear();
  if (!c || !c->owner()) return;
  // Copied into a list first, because a callback may add or remove components while delivery is
  // still looping.
  for (const auto& comp : c->owner()->components()) targets.emplace_back(comp.get());
  RigidBody* rb = c->attachedRigidbody();
  // Without the comparison, a collider on the body's own object would have its components called
  // twice.
  if (rb && rb->owner() && rb->owner() != c->owner())
    for (const auto& comp : rb->owner()->components()) targets.emplace_back(comp.get());
}

void PhysicsWorld::Impl::DeliverTrigger(Phase phase, Collider* self, Collider* other) {
  if (!self || !other) return;
  GatherTargets(self);
  for (size_t i = 0; i < targets.size(); ++i) {
    Component* comp = targets[i].get();
    // Checked anew for every component, since an earlier callback in this loop may have disabled
    // this one or destroyed the other collider.
    if (!comp || !comp->isActiveAndEnabled() || !Alive(other)) continue;
    switch (phase) {
      case Phase::Enter: comp->OnTriggerEnter(*other); break;
      case Phase::Stay: comp->OnTriggerStay(*other); break;
      case Phase::Exit: comp->OnTriggerExit(*other); break;
    }
  }
}

void PhysicsWorld::Impl::DeliverCollision(Phase phase, Collider* self, const Collision& col) {
  if (!self) return;
  GatherTargets(self);
  for (size_t i = 0; i < targets.size(); ++i) {
    Component* comp = targets[i].get();
    if (!comp || !comp->isActiveAndEnabled()) continue;
    switch (phase) {
      case Phase::Enter: comp->OnCollisionEnter(col); break;
      case Phase::Stay: comp->OnCollisionStay(col); break;
      case Phase::Exit: comp->OnCollisionExit(col); break;
    }
  }
}

bool PhysicsWorld::Impl::StillSimulated(const Ref<Collider>& c) const {
  Collider* p = c.get();
  return p && p->physicsWorld() == &self;
}

void PhysicsWorld::Impl::DeliverPair(Phase phase, const PairRec& pr) {
  // If either collider has left this world, the pair gets no callback at all, not even Exit.
  if (!StillSimulated(pr.a) || !StillSimulated(pr.b)) return;
  if (pr.trigger) {
    DeliverTrigger(phase, pr.a.get(), pr.b.get());
    // The first side's callbacks may have removed either collider, so both are checked again
    // before the second side hears of it.
    if (StillSimulated(pr.a) && StillSimulated(pr.b)) DeliverTrigger(phase, pr.b.get(), pr.a.get());
    return;
  }
  // An ended pair has no contact points left to read, so each side gets just the other collider,
  // its body and its object, with zero impulse and velocity.
  if (phase == Phase::Exit) {
    scratchA.collider = pr.b;
    scratchA.rigidbody.Reset(pr.b->attachedRigidbody());
    scratchA.sceneObject.Reset(pr.b->owner());
    scratchA.contacts.clear();
    scratchA.impulse = scratchA.relativeVelocity = Vector3::zero();
    scratchB.collider = pr.a;
    scratchB.rigidbody.Reset(pr.a->attachedRigidbody());
    scratchB.sceneObject.Reset(pr.a->owner());
    scratchB.contacts.clear();
    scratchB.impulse = scratchB.relativeVelocity = Vector3::zero();
  } else {
    // Both views are filled before any callback runs, so what the first side's handlers do to
    // velocities does not alter what the second side is told.
    FillCollision(pr, true, scratchA);
    FillCollision(pr, false, scratchB);
  }
  DeliverCollision(phase, pr.a.get(), scratchA);
  if (StillSimulated(pr.a) && StillSimulated(pr.b)) DeliverCollision(phase, pr.b.get(), scratchB);
}

void PhysicsWorld::Impl::DeliverEvents() {
  // Triggers first, then collisions; each in pair order.
  for (int pass = 0; pass < 2; ++pass) {
    bool wantTrigger = pass == 0;
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < previousPairs.size()) {
      // Merges two lists sorted by key. With previous K1, K2 and current K2, K3, K1 gets Exit, K2
      // Stay and K3 Enter.
      if (j >= previousPairs.size() || (i < pairs.size() && pairs[i].key < previousPairs[j].key)) {
        if (pairs[i].trigger == wantTrigger) DeliverPair(Phase::Enter, pairs[i]);
        ++i;
      } else if (i >= pairs.size() || previousPairs[j].key < pairs[i].key) {
        if (previousPairs[j].trigger == wantTrigger) DeliverPair(Phase::Exit, previousPairs[j]);
        ++j;
      } else {
        // Stay uses the current record, since the previous one no longer has valid point indices.
        if (pairs[i].trigger == wantTrigger) DeliverPair(Phase::Stay, pairs[i]);
        ++i;
        ++j;
      }
    }
  }
  std::swap(pairs, previousPairs);
  // The next CollectContacts refills `points`, so old ranges would refer to other pairs' contacts.
  for (PairRec& p : previousPairs) p.firstPoint = p.pointCount = 0;
}

}  // namespace engine
