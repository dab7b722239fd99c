// The physics world: its Bullet objects, its settings (gravity, layer matrix) and the order of one step.
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/wheel/WheelCollider.h"

namespace engine {
namespace {

// The world stepping on this thread; a step started from inside another's callbacks restores it after.
thread_local PhysicsWorld* g_stepping = nullptr;

// Marks a world as stepping for the lifetime of the scope; the destructor also runs when a
// callback throws, so g_stepping is not left pointing at a finished step.
struct SteppingScope {
  PhysicsWorld* previous;
  explicit SteppingScope(PhysicsWorld* w) : previous(g_stepping) { g_stepping = w; }
  ~SteppingScope() { g_stepping = previous; }
  SteppingScope(const SteppingScope&) = delete;
  SteppingScope& operator=(const SteppingScope&) = delete;
};

}  // namespace

PhysicsWorld::Impl::Impl(World& w, PhysicsWorld& owner) : self(owner), world(w) {
  InstallBulletCallbacks();
  filter.impl = this;
  dynamics.getPairCache()->setOverlapFilterCallback(&filter);
  // Bullet then refreshes bounds just for active objects, so moving a sleeping or static one needs
  // an explicit bounds update.
  dynamics.setForceUpdateAllAabbs(false);
  // Split impulse pushes overlapping bodies apart without adding that push to their real velocity,
  // which would make them jump.
  dynamics.getSolverInfo().m_splitImpulse = 1;
  probe.setCollisionShape(&probeShape);
  probe.setUserPointer(&self);
  colliders.reserve(64);
  colHot.reserve(64);
  bodies.reserve(16);
}

bool PhysicsWorld::Impl::LayersIgnored(int layer1, int layer2) const {
  // A layer outside 0..31 counts as not ignored, and the check keeps both the array index and the
  // shift in range.
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return (ignoredLayers[static_cast<size_t>(layer1)] >> layer2) & 1u;
}

// Gravity changes reach every body at the next step.
void PhysicsWorld::Impl::ApplyGravity() {
  // Without this early return each step would wake all bodies, and none could stay asleep.
  if (gravity == appliedGravity) return;
  appliedGravity = gravity;
  // Bullet's world call also overwrites the gravity of active bodies, so the values from
  // BodyGravity have to be set after it.
  dynamics.setGravity(ToBt(gravity));
  for (auto& b : bodies)
    if (b.rb && b.body) {
      b.body->setGravity(BodyGravity(b));
      // A sleeping body is not integrated and would ignore the new gravity until something else
      // woke it.
      b.body->activate(true);
    }
}

// Membership is settled again after the colliders, so that SyncBodies works with any membership
// changes SyncColliders caused.
void PhysicsWorld::Impl::SyncAll() {
  SyncMembership(true);
  SyncColliders();
  SyncMembership(true);
  SyncBodies();
}

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world, *this)) {}

// Components can outlive this world, so their back pointers and slots are reset, which keeps a
// later Joint destructor from calling into it. Constraints go first because they refer to bodies,
// and bodies go last. Records with a null component are free slots and are skipped.
PhysicsWorld::~PhysicsWorld() {
  Impl& m = *impl_;
  for (auto& r : m.joints)
    if (r.j) {
      m.DropConstraint(r);
      r.j->physicsWorld_ = nullptr;
      r.j->slot_ = -1;
    }
  for (auto& w : m.wheels)
    if (w.w) w.w->wheelSlot_ = -1;
  for (auto& r : m.colliders) {
    if (!r.c) continue;
    m.DetachCollider(r);
    r.c->physicsWorld_ = nullptr;
    r.c->proxy_ = -1;
  }
  for (auto& b : m.bodies) {
    if (!b.rb) continue;
    if (b.body->isInWorld()) m.dynamics.removeRigidBody(b.body.get());
    b.rb->body_ = nullptr;
    b.rb->physicsWorld_ = nullptr;
    b.rb->slot_ = -1;
  }
}

PhysicsWorld& PhysicsWorld::Of(const Component& c) { return c.world().GetOrAddSystem<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::stepping() { return g_stepping; }

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(Vector3 g) {
  if (!g.isFinite()) {
    Log::Error("Physics: refused gravity that is not finite");
    return;
  }
  // Just stored here; bodies get it from ApplyGravity at the start of the next step.
  impl_->gravity = g;
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    Log::Error("Physics.IgnoreLayerCollision: layers {} and {} must be within 0..31", layer1, layer2);
    return;
  }
  auto& m = impl_->ignoredLayers;
  // Both rows are written so that a lookup gives the same answer in either order: for layers 2 and
  // 5, row 2 changes bit 5 (32) and row 5 changes bit 2 (4).
  uint32_t b1 = 1u << layer2, b2 = 1u << layer1;
  if (ignore) {
    m[static_cast<size_t>(layer1)] |= b1;
    m[static_cast<size_t>(layer2)] |= b2;
  } else {
    m[static_cast<size_t>(layer1)] &= ~b1;
    m[static_cast<size_t>(layer2)] &= ~b2;
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  return impl_->LayersIgnored(layer1, layer2);
}

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

void PhysicsWorld::FixedStep(float dt) {
  Impl& m = *impl_;
  // The negated comparison refuses NaN as well as zero and negative steps; isfinite refuses
  // infinity.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  SteppingScope scope(this);
  m.ApplyGravity();
  m.SyncAll();
  m.SyncJoints();
  m.ApplyDamping(dt);
  m.StepWheels(dt);
  // With zero as the maximum of substeps, Bullet advances once by exactly dt and carries no
  // leftover time into the next call.
  m.dynamics.stepSimulation(dt, 0, dt);
  ++m.steps;
  m.ProjectJoints();
  m.WriteBack();
  m.CollectContacts();
  // Callbacks run after the solved state has been written back and the contacts gathered, and
  // broken joints are dealt with after the callbacks.
  m.DeliverEvents();
  m.CollectBrokenJoints();
}

// Counts records that still hold a component, since the vector's size includes freed slots.
int PhysicsWorld::bodyCount() const {
  int n = 0;
  for (const auto& b : impl_->bodies) n += b.rb ? 1 : 0;
  return n;
}

int PhysicsWorld::colliderCount() const {
  int n = 0;
  for (const auto& c : impl_->colliders) n += c.c ? 1 : 0;
  return n;
}

uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return impl_->dynamics; }

}  // namespace engine
