// Colliders: their Bullet shapes, where each one lives (a body's compound or an object of its own),
// transform and shape changes, and the wheels riding on bodies.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/wheel/SprungMass.h"
#include "engine/physics/wheel/WheelCollider.h"

namespace engine {

namespace physics_detail {

Collider* ColliderOf(const btCollisionShape* s, int child) {
  if (!s) return nullptr;
  if (s->isCompound()) {
    auto* cs = static_cast<const btCompoundShape*>(s);
    if (child >= 0 && child < cs->getNumChildShapes())
      return static_cast<Collider*>(cs->getChildShape(child)->getUserPointer());
    return cs->getNumChildShapes() == 1 ? static_cast<Collider*>(cs->getChildShape(0)->getUserPointer()) : nullptr;
  }
  return static_cast<Collider*>(s->getUserPointer());
}

Collider* ColliderOf(const btCollisionObjectWrapper* w) {
  for (; w; w = w->m_parent)
    if (Collider* c = ColliderOf(w->getCollisionShape())) return c;
  return nullptr;
}

const std::string& NameOf(const Component& c) {
  static const std::string unknown = "?";
  return c.owner() ? c.owner()->name() : unknown;
}

}  // namespace physics_detail

using physics_detail::NameOf;

btTransform PhysicsWorld::Impl::ColliderPose(const Collider& c) {
  const Transform& t = c.transform();
  Vector3 center = c.shapeCenter();
  Vector3 p = c.usesScale() ? t.TransformPoint(center) : t.position() + t.rotation() * center;
  return ToBt(p, t.rotation());
}

Vector3 PhysicsWorld::Impl::ShapeScale(const Collider& c) {
  if (!c.usesScale()) return Vector3::one();
  Vector3 s = c.transform().lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

void PhysicsWorld::Impl::DetachCollider(ColRec& r) {
  if (r.object) {
    if (r.inWorld) dynamics.removeCollisionObject(r.object.get());
    r.object.reset();
  }
  if (r.body >= 0) {
    BodyRec& b = bodies[static_cast<size_t>(r.body)];
    auto it = std::find(b.colliders.begin(), b.colliders.end(), &r - colliders.data());
    if (it != b.colliders.end()) b.colliders.erase(it);
    // Out of the compound now, not at the body's rebuild: the shape may be freed before then, and a query
    // in between would read it through the compound.
    if (b.compound && r.shape) b.compound->removeChildShape(r.shape.get());
    b.dirty = true;
    r.body = -1;
  }
  r.inWorld = false;
  r.child = -1;
}

void PhysicsWorld::Impl::BuildShape(ColRec& r) {
  r.scale = ShapeScale(*r.c);
  r.key = r.c->ShapeKey();
  r.trigger = r.c->isTrigger;
  r.center = r.c->shapeCenter();
  r.shape = r.c->CreateShape(r.scale);
  if (r.shape) r.shape->setUserPointer(r.c);
}

int PhysicsWorld::Impl::WantedBody(const Collider& c) const {
  RigidBody* rb = c.attachedRigidbody();
  if (!rb || rb->slot_ < 0 || !rb->physicsWorld_ || rb->physicsWorld_->impl_.get() != this) return -1;
  return rb->slot_;
}

// Puts a collider where it belongs: into its body's compound, or a collision object of its own.
void PhysicsWorld::Impl::AttachCollider(int slot) {
  ColRec& r = colliders[static_cast<size_t>(slot)];
  DetachCollider(r);
  BuildShape(r);
  r.boundParent = r.c->owner() ? r.c->owner()->parent() : nullptr;
  colHot[static_cast<size_t>(slot)].seenChange = r.c->transform().changeCount();
  colHot[static_cast<size_t>(slot)].underBody = false;
  int bodySlot = WantedBody(*r.c);
  r.boundBody = bodySlot;
  if (!r.shape) return;
  if (bodySlot >= 0 && !r.trigger) {
    r.body = bodySlot;
    BodyRec& b = bodies[static_cast<size_t>(bodySlot)];
    // A collider whose own body is switched off (a panel welded to its car) keeps the shape in the body
    // above but not the switched-off body's share of mass and inertia.
    r.shapeOnly = false;
    r.weldMass = 0;
    for (const SceneObject* o = r.c->owner(); o && o != b.rb->owner(); o = o->parent())
      if (const RigidBody* off = o->GetComponent<RigidBody>()) {
        r.shapeOnly = true;
        int shared = 0;
        for (const Collider* c : o->GetComponentsInChildren<Collider>(true)) {
          const SceneObject* p = c->owner();
          while (p != o && !p->GetComponent<RigidBody>()) p = p->parent();
          if (p == o) ++shared;
        }
        if (std::isfinite(off->mass) && off->mass > 0) r.weldMass = off->mass / static_cast<float>(std::max(shared, 1));
        break;
      }
    b.colliders.push_back(slot);
    b.dirty = true;
    r.local = BodyPose(*b.rb).inverse() * ColliderPose(*r.c);
    colHot[static_cast<size_t>(slot)].underBody = r.c->transform().parent() == &b.rb->transform();
    return;
  }
  r.object = std::make_unique<btCollisionObject>();
  r.object->setCollisionShape(r.shape.get());
  r.object->setUserIndex(slot);
  r.object->setUserIndex2(bodySlot);
  r.object->setUserPointer(&self);  // Bullet's process-wide callbacks find their world through it
  r.body = -1;
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= bodySlot >= 0 ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  r.object->setCollisionFlags(flags);
  r.object->setWorldTransform(ColliderPose(*r.c));
  r.object->setFriction(physics_detail::MaterialOf(r.c).friction);
  int group = r.trigger ? btBroadphaseProxy::SensorTrigger : btBroadphaseProxy::StaticFilter;
  dynamics.addCollisionObject(r.object.get(), group, btBroadphaseProxy::AllFilter);
  if (bodySlot >= 0 && !(static_cast<size_t>(slot) < riderListed.size() && riderListed[static_cast<size_t>(slot)])) {
    if (riderListed.size() <= static_cast<size_t>(slot)) riderListed.resize(static_cast<size_t>(slot) + 1, 0);
    riderListed[static_cast<size_t>(slot)] = 1;
    riders.push_back(slot);
  }
  if (bodySlot >= 0) r.object->setActivationState(DISABLE_DEACTIVATION);
  else
    r.object->setActivationState(ISLAND_SLEEPING);
  r.inWorld = true;
}

void PhysicsWorld::Impl::SyncMembership(bool report) {
  if (!membershipDirty) return;
  membershipDirty = false;
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColRec& r = colliders[i];
    if (!r.c) continue;
    if (WantedBody(*r.c) != r.boundBody) AttachCollider(static_cast<int>(i));
  }
  SyncWheels(report);
}

void PhysicsWorld::Impl::SyncMembershipUnder(const SceneObject* root) {
  if (membershipDirty || !root) {
    membershipDirty = true;
    SyncMembership();
    return;
  }
  // In slot order, as the full pass attaches them: a body's compound lists its children in that order.
  subtreeSlots.clear();
  for (const Collider* c : root->GetComponentsInChildren<Collider>(true))
    if (c->physicsWorld_ == &self && c->proxy_ >= 0 && static_cast<size_t>(c->proxy_) < colliders.size() &&
        colliders[static_cast<size_t>(c->proxy_)].c == c)
      subtreeSlots.push_back(c->proxy_);
  std::sort(subtreeSlots.begin(), subtreeSlots.end());
  for (int slot : subtreeSlots) {
    ColRec& r = colliders[static_cast<size_t>(slot)];
    if (WantedBody(*r.c) != r.boundBody) AttachCollider(slot);
  }
  SyncWheels(false);
}

void PhysicsWorld::Impl::SyncWheels(bool report) {
  for (auto& b : bodies) b.wheels.clear();
  for (WheelRec& w : wheels) {
    if (!w.w) continue;
    RigidBody* rb = w.w->attachedRigidbody();
    w.body = (rb && rb->physicsWorld_ && rb->slot_ >= 0) ? rb->slot_ : -1;
    w.boundParent = w.w->owner() ? w.w->owner()->parent() : nullptr;
    if (w.body >= 0) bodies[static_cast<size_t>(w.body)].wheels.push_back(w.w);
    else if (report && !w.reportedNoBody) {
      w.reportedNoBody = true;
      Log::Warning("WheelCollider on {} has no RigidBody on it or above it; it does nothing", NameOf(*w.w));
    }
  }
}

namespace {
bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
void Mark(std::vector<uint64_t>& bits, size_t slot) { bits[slot >> 6] |= uint64_t{1} << (slot & 63); }
}  // namespace

// A city holds thousands of colliders that almost never change, so only those that may have changed are
// visited: the ones whose transform turned dirty, whose shape fields were written, and the polled ones;
// in slot order, as a walk over all of them would meet them.
void PhysicsWorld::Impl::SyncColliders() {
  const size_t words = (colliders.size() + 63) / 64;
  visitBits.assign(words, 0);
  editBits.assign(words, 0);
  drainedEdits.swap(shapeEdits);
  for (int slot : drainedEdits) {
    if (slot < 0 || static_cast<size_t>(slot) >= colliders.size() || !colliders[static_cast<size_t>(slot)].c) continue;
    colliders[static_cast<size_t>(slot)].c->shapeEditNoted_ = false;
    Mark(visitBits, static_cast<size_t>(slot));
    Mark(editBits, static_cast<size_t>(slot));
  }
  drainedEdits.clear();
  drainedWatches.swap(movedWatches);
  for (uint32_t id : drainedWatches) {
    if (id >= watches.size() || !watches[id].t) continue;  // let go of since it reported
    const WatchRec& w = watches[id];
    // Clean again, so its next change reports again.
    w.t->changeCount();
    w.t->ClearMoveNoted();
    for (int slot = w.first; slot >= 0; slot = colHot[static_cast<size_t>(slot)].nextOnWatch)
      Mark(visitBits, static_cast<size_t>(slot));
  }
  drainedWatches.clear();
  for (int slot : polled) {
    Mark(visitBits, static_cast<size_t>(slot));
    Mark(editBits, static_cast<size_t>(slot));
  }
  // Colliders the write-back left dirty hear no move of the body above them; a move of it from outside
  // (a teleport, a new scale or parent) is what their reports would have told.
  for (BodyRec& b : bodies) {
    if (!b.rb || b.lazyStamp == 0 || b.rb->transform().changeCount() == b.lazyStamp) continue;
    b.lazyStamp = 0;
    for (int slot : b.colliders) Mark(visitBits, static_cast<size_t>(slot));
  }
  for (size_t word = 0; word < words; ++word)
    for (uint64_t bits = visitBits[word]; bits; bits &= bits - 1) {
      const int bit = __builtin_ctzll(bits);
      VisitCollider(word * 64 + static_cast<size_t>(bit), (editBits[word] >> bit) & 1);
    }
}

void PhysicsWorld::Impl::VisitCollider(size_t slot, bool edited) {
  ColRec& r = colliders[slot];
  if (!r.c) return;
  ColHot& h = colHot[slot];
  uint64_t change = h.t->changeCount();
  bool moved = change != h.seenChange;
  // A new parent always stamps the transform, so an unmoved collider kept its parent.
  if (moved) {
    h.underBody = r.body >= 0 && h.t->parent() == &bodies[static_cast<size_t>(r.body)].rb->transform();
    SceneObject* parent = r.c->owner() ? r.c->owner()->parent() : nullptr;
    if (parent != r.boundParent) {
      membershipDirty = true;
      r.boundParent = parent;
    }
  }
  bool reshape = (edited && (r.c->ShapeKey() != r.key || r.c->isTrigger != r.trigger)) ||
                 (moved && !(ShapeScale(*r.c) == r.scale));
  if (reshape) {
    AttachCollider(static_cast<int>(slot));
    return;
  }
  // A centre written on its own moves the shape as a move of its transform would.
  if (edited && !SameBits(r.c->shapeCenter(), r.center)) {
    r.center = r.c->shapeCenter();
    moved = true;
  }
  if (!moved) return;
  h.seenChange = change;
  if (r.body >= 0) {
    BodyRec& b = bodies[static_cast<size_t>(r.body)];
    btTransform local = BodyPose(*b.rb).inverse() * ColliderPose(*r.c);
    if ((local.getOrigin() - r.local.getOrigin()).length2() > 1e-10f ||
        (local.getRotation() - r.local.getRotation()).length2() > 1e-10f) {
      r.local = local;
      b.dirty = true;
    }
  } else if (r.object) {
    r.object->setWorldTransform(ColliderPose(*r.c));
    dynamics.updateSingleAabb(r.object.get());
  }
}

void PhysicsWorld::Impl::WatchCollider(int slot) {
  ColRec& r = colliders[static_cast<size_t>(slot)];
  r.c->shapeEdits_ = &shapeEdits;
  r.c->shapeEditNoted_ = false;
  r.polled = r.c->shapeReadsData();
  ColHot& h = colHot[static_cast<size_t>(slot)];
  r.watch = -1;
  h.nextOnWatch = -1;
  const Transform& t = *h.t;
  if (t.moveQueue() == &movedWatches) {
    r.watch = static_cast<int>(t.moveTag());
    WatchRec& w = watches[static_cast<size_t>(r.watch)];
    h.nextOnWatch = w.first;
    w.first = slot;
  } else if (!t.moveQueue()) {
    uint32_t id;
    if (!freeWatches.empty()) {
      id = freeWatches.back();
      freeWatches.pop_back();
    } else {
      id = static_cast<uint32_t>(watches.size());
      watches.emplace_back();
    }
    watches[id] = {&t, slot};
    r.watch = static_cast<int>(id);
    t.ListenForMoves(&movedWatches, id);
  } else {
    r.polled = true;  // another world hears this transform; this one looks at it at every sync
  }
  if (r.polled) polled.push_back(slot);
}

void PhysicsWorld::Impl::UnwatchCollider(int slot) {
  ColRec& r = colliders[static_cast<size_t>(slot)];
  ColHot& h = colHot[static_cast<size_t>(slot)];
  if (r.c) {
    r.c->shapeEdits_ = nullptr;
    r.c->shapeEditNoted_ = false;
  }
  if (r.polled)
    if (auto it = std::find(polled.begin(), polled.end(), slot); it != polled.end()) polled.erase(it);
  r.polled = false;
  if (r.watch >= 0) {
    WatchRec& w = watches[static_cast<size_t>(r.watch)];
    if (w.first == slot) {
      w.first = h.nextOnWatch;
    } else {
      int at = w.first;
      while (at >= 0 && colHot[static_cast<size_t>(at)].nextOnWatch != slot) at = colHot[static_cast<size_t>(at)].nextOnWatch;
      if (at >= 0) colHot[static_cast<size_t>(at)].nextOnWatch = h.nextOnWatch;
    }
    if (w.first < 0) {
      w.t->ListenForMoves(nullptr, 0);
      w.t = nullptr;
      freeWatches.push_back(static_cast<uint32_t>(r.watch));
    }
  }
  r.watch = -1;
  h.nextOnWatch = -1;
}

PhysicsWorld::Impl::~Impl() {
  for (WatchRec& w : watches)
    if (w.t) w.t->ListenForMoves(nullptr, 0);
  for (ColRec& r : colliders)
    if (r.c) r.c->shapeEdits_ = nullptr;
}

// Each wheel's share of its body's weight, then the wheels' own step.
void PhysicsWorld::Impl::StepWheels(float dt) {
  for (BodyRec& b : bodies) {
    if (!b.rb || b.wheels.empty()) continue;
    RigidBody& rb = *b.rb;
    size_t n = b.wheels.size();
    wheelSpots.resize(n);  // grows once to the largest wheel count, then stays
    wheelShares.resize(n);
    Quaternion inv = Quaternion::Inverse(rb.transform().rotation());
    Vector3 origin = rb.transform().position();
    for (size_t i = 0; i < n; ++i)
      wheelSpots[i] = inv * (b.wheels[i]->transform().TransformPoint(b.wheels[i]->center) - origin);
    float mass = b.kinematic ? 0.0f : std::max(0.001f, rb.mass);
    ComputeSprungMasses(mass, rb.centerOfMass_, wheelSpots, wheelShares);
    for (size_t i = 0; i < n; ++i) b.wheels[i]->SetSprungMass(wheelShares[i]);
    for (WheelCollider* w : b.wheels)
      if (w->isActiveAndEnabled()) w->Simulate(rb, dt);
  }
}

// ---------------------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.physicsWorld_) return;
  if (dynamic_cast<WheelCollider*>(&c)) {
    AddWheel(static_cast<WheelCollider&>(c));
    return;
  }
  Impl& m = *impl_;
  int slot;
  if (!m.freeColliders.empty()) {
    slot = m.freeColliders.back();
    m.freeColliders.pop_back();
  } else {
    slot = static_cast<int>(m.colliders.size());
    m.colliders.emplace_back();
    m.colHot.emplace_back();
  }
  PhysicsWorld::Impl::ColRec& r = m.colliders[static_cast<size_t>(slot)];
  uint32_t gen = r.gen + 1;
  r = PhysicsWorld::Impl::ColRec();
  r.gen = gen;
  r.c = &c;
  m.colHot[static_cast<size_t>(slot)] = {&c.transform(), ~0ull, -1};
  c.physicsWorld_ = this;
  c.proxy_ = slot;
  m.WatchCollider(slot);
  m.AttachCollider(slot);
  if (r.body >= 0) m.RebuildBody(r.body);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (c.physicsWorld_ != this) return;
  if (auto* w = dynamic_cast<WheelCollider*>(&c)) {
    RemoveWheel(*w);
    return;
  }
  Impl& m = *impl_;
  if (c.proxy_ < 0) return;
  int slot = c.proxy_;
  PhysicsWorld::Impl::ColRec& r = m.colliders[static_cast<size_t>(slot)];
  int body = r.body;
  m.UnwatchCollider(slot);
  m.DetachCollider(r);
  r.shape.reset();
  r.c = nullptr;
  m.colHot[static_cast<size_t>(slot)].t = nullptr;
  r.gen++;
  m.freeColliders.push_back(slot);
  c.physicsWorld_ = nullptr;
  c.proxy_ = -1;
  if (body >= 0 && m.bodies[static_cast<size_t>(body)].rb) m.RebuildBody(body);
}

void PhysicsWorld::AddWheel(WheelCollider& w) {
  if (w.physicsWorld_) return;
  Impl& m = *impl_;
  w.physicsWorld_ = this;
  w.wheelSlot_ = static_cast<int>(m.wheels.size());
  m.wheels.push_back({&w, -1, nullptr, false});
  // A wheel changes no collider's body: a pending full pass runs, else only the wheels are sorted again.
  if (m.membershipDirty) m.SyncMembership();
  else
    m.SyncWheels(false);
}

void PhysicsWorld::RemoveWheel(WheelCollider& w) {
  if (w.physicsWorld_ != this) return;
  Impl& m = *impl_;
  auto it =
      std::find_if(m.wheels.begin(), m.wheels.end(), [&](const PhysicsWorld::Impl::WheelRec& r) { return r.w == &w; });
  if (it != m.wheels.end()) m.wheels.erase(it);
  for (auto& b : m.bodies) b.wheels.erase(std::remove(b.wheels.begin(), b.wheels.end(), &w), b.wheels.end());
  w.physicsWorld_ = nullptr;
  w.wheelSlot_ = -1;
}

}  // namespace engine
