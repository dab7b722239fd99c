#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/wheel/WheelCollider.h"

namespace engine {
namespace {

constexpr float kContactSlop = 0.01f;      // contact points farther apart than this are not touching
constexpr int kSlotBits = 20;              // collider slot in the low bits of a contact's part id
constexpr int kSlotMask = (1 << kSlotBits) - 1;

// Walks from a (child) shape wrapper up to the shape that carries the collider.
Collider* ColliderOfWrapper(const btCollisionObjectWrapper* w) {
  for (; w; w = w->m_parent)
    if (void* p = w->getCollisionShape()->getUserPointer()) return static_cast<Collider*>(p);
  return nullptr;
}

int LayerOf(const Collider* c) { return c->owner() ? c->owner()->layer() : 0; }

// Layer matrix and exclude lists of two colliders.
bool CollidersMayTouch(const Collider* a, const Collider* b) {
  if (!a || !b) return true;
  int la = LayerOf(a), lb = LayerOf(b);
  if (Physics::GetIgnoreLayerCollision(la, lb)) return false;
  if (a->excludeLayers.Contains(lb) || b->excludeLayers.Contains(la)) return false;
  return true;
}

bool ChildShapePairFilter(const btCollisionShape* s0, const btCollisionShape* s1) {
  return CollidersMayTouch(static_cast<const Collider*>(s0->getUserPointer()),
                           static_cast<const Collider*>(s1->getUserPointer()));
}

struct MaterialValues {
  float friction, bounce;
  PhysicsMaterial::Combine fc, bc;
};
MaterialValues MaterialOf(const Collider* c) {
  const PhysicsMaterial& m = (c && c->material) ? *c->material : PhysicsMaterial::Default();
  return {std::isfinite(m.dynamicFriction) ? std::max(0.0f, m.dynamicFriction) : 0.6f,
          std::isfinite(m.bounciness) ? std::clamp(m.bounciness, 0.0f, 1.0f) : 0.0f, m.frictionCombine,
          m.bounceCombine};
}

}  // namespace

// ---------------------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
  struct ColRec {
    Collider* c = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static or trigger collision object
    int body = -1;                              // body slot when a compound child
    int child = -1;
    uint64_t key = 0;
    Vector3 scale;
    uint64_t seenChange = ~0ull;
    SceneObject* boundParent = nullptr;
    bool trigger = false;
    bool inWorld = false;
    uint32_t gen = 0;
    btTransform local = btTransform::getIdentity();  // pose in the body frame
    int boundBody = -2;  // body slot chosen at the last attach, -1 static
  };
  struct BodyRec {
    RigidBody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<int> colliders;  // solid children
    std::vector<WheelCollider*> wheels;
    uint64_t seenChange = ~0ull;
    bool dirty = true;
    bool kinematic = false;
    float mass = -1;
    bool gravity = true;
    uint32_t constraints = 0;
    bool reportedMass = false;
  };
  struct WheelRec {
    WheelCollider* w = nullptr;
    int body = -1;
    SceneObject* boundParent = nullptr;
    bool reportedNoBody = false;
  };
  struct JointSnapshot {
    RigidBody* a = nullptr;
    RigidBody* b = nullptr;
    Vector3 anchor, connectedAnchor, axis, secondary;
    int motions[6] = {};
    float limits[5] = {};
    float bounce[5] = {};
    bool autoConf = false, collide = false, worldSpace = false, follow = false;
    float breakForce = 0;
    bool operator==(const JointSnapshot& o) const {
      if (a != o.a || b != o.b || !(anchor == o.anchor) || !(axis == o.axis) || !(secondary == o.secondary) ||
          autoConf != o.autoConf || collide != o.collide || worldSpace != o.worldSpace || follow != o.follow ||
          breakForce != o.breakForce)
        return false;
      if (!autoConf && !(connectedAnchor == o.connectedAnchor)) return false;
      for (int i = 0; i < 6; ++i)
        if (motions[i] != o.motions[i]) return false;
      for (int i = 0; i < 5; ++i)
        if (limits[i] != o.limits[i] || bounce[i] != o.bounce[i]) return false;
      return true;
    }
  };
  struct JointRec {
    Joint* j = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> c;
    JointSnapshot built;
    bool hasBuilt = false;
    btTransform frameB = btTransform::getIdentity();  // in the connected body's centre-of-mass frame (follow mode)
    bool reportedNoBody = false;
  };
  struct PairRec {
    uint64_t key = 0;  // (slotA|gen) << 32 | (slotB|gen), A < B
    Ref<Collider> a, b;
    bool trigger = false;
    int firstPoint = 0, pointCount = 0;
    bool operator<(const PairRec& o) const { return key < o.key; }
  };
  struct PointRec {
    uint64_t key;
    const btManifoldPoint* p;
    bool aIsBody0;
  };

  World& world;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

  struct Filter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return impl->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                               static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
  } filter;

  std::vector<ColRec> colliders;
  std::vector<int> freeColliders;
  std::vector<BodyRec> bodies;
  std::vector<int> freeBodies;
  std::vector<WheelRec> wheels;
  std::vector<JointRec> joints;
  bool membershipDirty = true;
  uint64_t steps = 0;
  Vector3 appliedGravity{NAN, NAN, NAN};

  // Scratch kept between steps so steady stepping does not allocate.
  std::vector<PointRec> points;
  std::vector<PairRec> pairs, previousPairs;
  Collision scratchA, scratchB;
  std::vector<Ref<Component>> targets;
  std::vector<Joint*> broken;
  std::vector<std::pair<float, RaycastHit>> rayHits;

  btSphereShape probeShape{0.5f};
  btCollisionObject probe;

  explicit Impl(World& w) : world(w) {
    filter.impl = this;
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    dynamics.setForceUpdateAllAabbs(false);
    dynamics.getSolverInfo().m_splitImpulse = 1;
    probe.setCollisionShape(&probeShape);
    gCompoundChildShapePairCallback = &ChildShapePairFilter;
    gCompoundCompoundChildShapePairCallback = &ChildShapePairFilter;
    gContactAddedCallback = &Impl::OnContactAdded;
  }

  // ---- identities ----
  // Collision objects carry: user index = collider slot (static/trigger) or -1, user index 2 = body slot or -1.
  static int BodySlotOf(const btCollisionObject* o) { return o->getUserIndex2(); }

  Collider* ResolveCollider(const btCollisionObject* o, int childIndex) const {
    const btCollisionShape* s = o->getCollisionShape();
    if (s->isCompound()) {
      auto* cs = static_cast<const btCompoundShape*>(s);
      if (childIndex >= 0 && childIndex < cs->getNumChildShapes())
        return static_cast<Collider*>(cs->getChildShape(childIndex)->getUserPointer());
      return nullptr;
    }
    return static_cast<Collider*>(s->getUserPointer());
  }

  bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    if (a == &probe || b == &probe) return true;
    int ba = BodySlotOf(a), bb = BodySlotOf(b);
    if (ba >= 0 && ba == bb) return false;  // parts of one body
    bool trig = !a->hasContactResponse() || !b->hasContactResponse();
    auto dynamicBody = [&](int slot) {
      return slot >= 0 && bodies[static_cast<size_t>(slot)].body && !bodies[static_cast<size_t>(slot)].kinematic;
    };
    if (trig) {
      if (ba < 0 && bb < 0) return false;
    } else if (!dynamicBody(ba) && !dynamicBody(bb)) {
      // Kinematic and static shapes push nothing.
      return false;
    }
    if (!a->getCollisionShape()->isCompound() && !b->getCollisionShape()->isCompound())
      return CollidersMayTouch(ResolveCollider(a, -1), ResolveCollider(b, -1));
    return true;
  }

  static bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) {
    Collider* a = ColliderOfWrapper(w0);
    Collider* b = ColliderOfWrapper(w1);
    MaterialValues ma = MaterialOf(a), mb = MaterialOf(b);
    cp.m_combinedFriction = PhysicsMaterial::CombineValues(ma.friction, ma.fc, mb.friction, mb.fc);
    cp.m_combinedRestitution = PhysicsMaterial::CombineValues(ma.bounce, ma.bc, mb.bounce, mb.bc);
    // Remember which colliders touched; the indices Bullet keeps do not survive nested shapes.
    cp.m_partId0 = a ? EncodeSlot(a) : -1;
    cp.m_partId1 = b ? EncodeSlot(b) : -1;
    return true;
  }
  static int EncodeSlot(const Collider* c) {
    PhysicsWorld* pw = c->physicsWorld();
    if (!pw || c->proxy_ < 0) return -1;
    const ColRec& r = pw->impl_->colliders[static_cast<size_t>(c->proxy_)];
    return c->proxy_ | static_cast<int>((r.gen & 0x3FF) << kSlotBits);
  }
  Collider* DecodeSlot(int code) const {
    if (code < 0) return nullptr;
    int slot = code & kSlotMask;
    uint32_t gen = static_cast<uint32_t>(code >> kSlotBits) & 0x3FF;
    if (slot >= static_cast<int>(colliders.size())) return nullptr;
    const ColRec& r = colliders[static_cast<size_t>(slot)];
    if (!r.c || (r.gen & 0x3FF) != gen) return nullptr;
    return r.c;
  }

  // ---- poses ----
  static btTransform BodyPose(const RigidBody& rb) {
    return ToBt(rb.transform().position(), rb.transform().rotation());
  }
  static btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    Vector3 center = c.shapeCenter();
    Vector3 p = c.usesScale() ? t.TransformPoint(center) : t.position() + t.rotation() * center;
    return ToBt(p, t.rotation());
  }
  static Vector3 ShapeScale(const Collider& c) {
    if (!c.usesScale()) return Vector3::one();
    Vector3 s = c.transform().lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  }
  static const std::string& NameOf(const Component& c) {
    static const std::string unknown = "?";
    return c.owner() ? c.owner()->name() : unknown;
  }

  // ---- colliders ----
  void DetachCollider(ColRec& r) {
    if (r.object) {
      if (r.inWorld) dynamics.removeCollisionObject(r.object.get());
      r.object.reset();
    }
    if (r.body >= 0) {
      BodyRec& b = bodies[static_cast<size_t>(r.body)];
      auto it = std::find(b.colliders.begin(), b.colliders.end(), &r - colliders.data());
      if (it != b.colliders.end()) b.colliders.erase(it);
      b.dirty = true;
      r.body = -1;
    }
    r.inWorld = false;
    r.child = -1;
  }

  void BuildShape(ColRec& r) {
    r.scale = ShapeScale(*r.c);
    r.key = r.c->ShapeKey();
    r.trigger = r.c->isTrigger;
    r.shape = r.c->CreateShape(r.scale);
    if (r.shape) r.shape->setUserPointer(r.c);
  }

  int WantedBody(const Collider& c) const {
    RigidBody* rb = c.attachedRigidbody();
    if (!rb || rb->slot_ < 0 || !rb->physicsWorld_ || rb->physicsWorld_->impl_.get() != this) return -1;
    return rb->slot_;
  }

  // Puts a collider where it belongs: into its body's compound, or a collision object of its own.
  void AttachCollider(int slot) {
    ColRec& r = colliders[static_cast<size_t>(slot)];
    DetachCollider(r);
    BuildShape(r);
    r.boundParent = r.c->owner() ? r.c->owner()->parent() : nullptr;
    r.seenChange = r.c->transform().changeCount();
    int bodySlot = WantedBody(*r.c);
    r.boundBody = bodySlot;
    if (!r.shape) return;
    if (bodySlot >= 0 && !r.trigger) {
      r.body = bodySlot;
      BodyRec& b = bodies[static_cast<size_t>(bodySlot)];
      b.colliders.push_back(slot);
      b.dirty = true;
      r.local = BodyPose(*b.rb).inverse() * ColliderPose(*r.c);
      return;
    }
    r.object = std::make_unique<btCollisionObject>();
    r.object->setCollisionShape(r.shape.get());
    r.object->setUserIndex(slot);
    r.object->setUserIndex2(bodySlot);
    r.body = -1;
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= bodySlot >= 0 ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    r.object->setCollisionFlags(flags);
    r.object->setWorldTransform(ColliderPose(*r.c));
    r.object->setFriction(MaterialOf(r.c).friction);
    int group = r.trigger ? btBroadphaseProxy::SensorTrigger : btBroadphaseProxy::StaticFilter;
    dynamics.addCollisionObject(r.object.get(), group, btBroadphaseProxy::AllFilter);
    if (bodySlot >= 0) r.object->setActivationState(DISABLE_DEACTIVATION);
    else r.object->setActivationState(ISLAND_SLEEPING);
    r.inWorld = true;
  }

  // ---- bodies ----
  void RebuildBody(int slot) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    RigidBody& rb = *b.rb;
    b.dirty = false;
    // Mass, centre of mass and inertia from the solid children.
    float mass = rb.mass;
    if (!std::isfinite(mass) || mass <= 0) {
      if (!b.reportedMass)
        Log::Error("RigidBody on {}: mass {} is not above 0; using 0.001 kg", NameOf(rb), mass);
      b.reportedMass = true;
      mass = 0.001f;
    }
    float totalVolume = 0;
    Vector3 weighted;
    for (int cs : b.colliders) {
      ColRec& r = colliders[static_cast<size_t>(cs)];
      r.local = BodyPose(rb).inverse() * ColliderPose(*r.c);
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
      float mi = mass * std::max(r.c->Volume(r.scale), 1e-9f) / std::max(totalVolume, 1e-9f);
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
    if (b.colliders.empty()) inertia = Vector3::one() * (mass / 6.0f);
    inertia = Vector3::Max(inertia, Vector3::one() * (mass * 1e-4f));
    if (rb.customInertia_) inertia = rb.inertia_;
    else rb.inertia_ = inertia;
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
      b.body->setMassProps(mass, ToBt(inertia));
      if (b.body->getActivationState() == DISABLE_DEACTIVATION) b.body->forceActivationState(ACTIVE_TAG);
    }
    b.body->setCollisionShape(b.compound.get());
    b.body->setWorldTransform(BodyPose(rb) * btTransform(btQuaternion::getIdentity(), ToBt(com)));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    ApplyConstraints(b);
    dynamics.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.body->setGravity(rb.useGravity && !kinematic ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
    b.body->updateInertiaTensor();
    b.body->activate(true);
    b.kinematic = kinematic;
    b.mass = rb.mass;
    b.gravity = rb.useGravity;
    b.seenChange = rb.transform().changeCount();
    if (b.body->getBroadphaseHandle())
      dynamics.getPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), &dispatcher);
  }

  static void ApplyConstraints(BodyRec& b) {
    uint32_t c = static_cast<uint32_t>(b.rb->constraints);
    b.constraints = c;
    auto f = [&](RigidBody::Constraints flag) { return (c & static_cast<uint32_t>(flag)) ? 0.0f : 1.0f; };
    using C = RigidBody::Constraints;
    b.body->setLinearFactor(btVector3(f(C::FreezePositionX), f(C::FreezePositionY), f(C::FreezePositionZ)));
    b.body->setAngularFactor(btVector3(f(C::FreezeRotationX), f(C::FreezeRotationY), f(C::FreezeRotationZ)));
  }

  // Field edits made directly on the component since the last step.
  void RefreshSettings(BodyRec& b, int slot) {
    RigidBody& rb = *b.rb;
    if (b.dirty || rb.isKinematic != b.kinematic || rb.mass != b.mass) {
      RebuildBody(slot);
      return;
    }
    if (rb.useGravity != b.gravity) {
      b.gravity = rb.useGravity;
      b.body->setGravity(rb.useGravity && !b.kinematic ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
      b.body->activate(true);
    }
    if (static_cast<uint32_t>(rb.constraints) != b.constraints) ApplyConstraints(b);
  }

  btTransform ComOffset(const RigidBody& rb) const {
    return btTransform(btQuaternion::getIdentity(), ToBt(rb.centerOfMass_));
  }

  // ---- the step's parts ----
  // `report`: log wheels without a body (only from the step, not while objects are being torn down).
  void SyncMembership(bool report = false) {
    if (!membershipDirty) return;
    membershipDirty = false;
    for (size_t i = 0; i < colliders.size(); ++i) {
      ColRec& r = colliders[i];
      if (!r.c) continue;
      if (WantedBody(*r.c) != r.boundBody) AttachCollider(static_cast<int>(i));
    }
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

  void SyncColliders() {
    for (size_t i = 0; i < colliders.size(); ++i) {
      ColRec& r = colliders[i];
      if (!r.c) continue;
      uint64_t change = r.c->transform().changeCount();
      bool moved = change != r.seenChange;
      SceneObject* parent = r.c->owner() ? r.c->owner()->parent() : nullptr;
      if (parent != r.boundParent) {
        membershipDirty = true;
        r.boundParent = parent;
      }
      bool reshape = r.c->ShapeKey() != r.key || r.c->isTrigger != r.trigger ||
                     (moved && !(ShapeScale(*r.c) == r.scale));
      if (reshape) {
        AttachCollider(static_cast<int>(i));
        continue;
      }
      if (!moved) continue;
      r.seenChange = change;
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
  }

  void SyncBodies() {
    for (size_t i = 0; i < bodies.size(); ++i) {
      BodyRec& b = bodies[i];
      if (!b.rb) continue;
      RefreshSettings(b, static_cast<int>(i));
      RigidBody& rb = *b.rb;
      uint64_t change = rb.transform().changeCount();
      bool teleported = change != b.seenChange;
      if (rb.hasMoveTarget_ || rb.hasRotateTarget_) {
        Vector3 p = rb.hasMoveTarget_ ? rb.moveTarget_ : rb.transform().position();
        Quaternion q = rb.hasRotateTarget_ ? rb.rotateTarget_ : rb.transform().rotation();
        rb.hasMoveTarget_ = rb.hasRotateTarget_ = false;
        btTransform t = ToBt(p, q) * ComOffset(rb);
        b.body->setWorldTransform(t);
        if (!b.kinematic) b.body->setInterpolationWorldTransform(t);  // kinematic bodies sweep from where they were
        rb.transform().SetPositionAndRotation(p, q);
        b.seenChange = rb.transform().changeCount();
        b.body->activate(true);
        continue;
      }
      if (!teleported) continue;
      btTransform t = BodyPose(rb) * ComOffset(rb);
      b.body->setWorldTransform(t);
      if (!b.kinematic) b.body->setInterpolationWorldTransform(t);
      b.body->activate(true);
      dynamics.updateSingleAabb(b.body.get());
      b.seenChange = change;
    }
  }

  void SyncAll() {
    SyncMembership(true);
    SyncColliders();
    SyncMembership(true);
    SyncBodies();
  }

  // Joints are rebuilt whenever their settings change.
  JointSnapshot Snapshot(Joint& j) const {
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
      ConfigurableJoint::Motion m[6] = {cj->xMotion, cj->yMotion, cj->zMotion,
                                        cj->angularXMotion, cj->angularYMotion, cj->angularZMotion};
      for (int i = 0; i < 6; ++i) s.motions[i] = static_cast<int>(m[i]);
      const SoftJointLimit* l[5] = {&cj->linearLimit, &cj->lowAngularXLimit, &cj->highAngularXLimit,
                                    &cj->angularYLimit, &cj->angularZLimit};
      for (int i = 0; i < 5; ++i) {
        s.limits[i] = l[i]->limit;
        s.bounce[i] = l[i]->bounciness;
      }
    } else {
      s.secondary = Vector3::up();
      for (int& m : s.motions) m = static_cast<int>(ConfigurableJoint::Motion::Locked);
    }
    return s;
  }

  void DropConstraint(JointRec& r) {
    if (r.c) {
      dynamics.removeConstraint(r.c.get());
      r.c.reset();
    }
    r.hasBuilt = false;
  }

  void BuildJoint(JointRec& r, const JointSnapshot& s) {
    DropConstraint(r);
    r.built = s;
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
    y = (y - x * Vector3::Dot(y, x));
    if (!y.isFinite() || y.sqrMagnitude() < 1e-8f) y = std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::forward();
    y = (y - x * Vector3::Dot(y, x)).normalized();
    Vector3 z = Vector3::Cross(x, y);
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    Vector3 worldAnchor = ta.TransformPoint(s.anchor);
    btTransform frameWorld(basis, ToBt(worldAnchor));
    btTransform frameA = a->getWorldTransform().inverse() * frameWorld;
    btTransform frameBWorld = frameWorld;
    if (!s.autoConf) {
      Vector3 wb = s.b ? s.b->transform().TransformPoint(s.connectedAnchor) : s.connectedAnchor;
      frameBWorld.setOrigin(ToBt(wb));
    } else {
      j.connectedAnchor = s.b ? s.b->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
      r.built.connectedAnchor = j.connectedAnchor;
    }
    if (s.b && !s.follow) {
      btRigidBody* b = s.b->bulletBody();
      btTransform frameB = b->getWorldTransform().inverse() * frameBWorld;
      r.c = std::make_unique<btGeneric6DofSpring2Constraint>(*a, *b, frameA, frameB);
    } else {
      r.c = std::make_unique<btGeneric6DofSpring2Constraint>(*a, btTypedConstraint::getFixedBody(), frameA,
                                                              frameBWorld);
      if (s.b) r.frameB = s.b->bulletBody()->getWorldTransform().inverse() * frameBWorld;
    }
    btGeneric6DofSpring2Constraint& c = *r.c;
    using M = ConfigurableJoint::Motion;
    for (int i = 0; i < 3; ++i) {
      float lim = std::fabs(std::isfinite(s.limits[0]) ? s.limits[0] : 0.0f);
      switch (static_cast<M>(s.motions[i])) {
        case M::Locked: c.setLimit(i, 0, 0); break;
        case M::Limited: c.setLimit(i, -lim, lim); break;
        case M::Free: c.setLimit(i, 1, -1); break;
      }
      c.setBounce(i, std::clamp(s.bounce[0], 0.0f, 1.0f));
    }
    auto rad = [](float deg) { return std::isfinite(deg) ? deg * Mathf::Deg2Rad : 0.0f; };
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
    if (std::isfinite(s.breakForce)) c.setBreakingImpulseThreshold(std::max(0.0f, s.breakForce) * world.time().fixedDeltaTime);
    dynamics.addConstraint(r.c.get(), !s.collide);
    a->activate(true);
  }

  void SyncJoints() {
    for (JointRec& r : joints) {
      if (!r.j) continue;
      JointSnapshot s = Snapshot(*r.j);
      bool ready = s.a && s.a->bulletBody() && (!s.b || s.b->bulletBody());
      if (!r.hasBuilt || !(s == r.built) || (ready && !r.c)) BuildJoint(r, s);
      if (r.c && r.built.follow && r.built.b && r.built.b->bulletBody()) {
        btTransform fb = r.built.b->bulletBody()->getWorldTransform() * r.frameB;
        r.c->setFrames(r.c->getFrameOffsetA(), fb);
      }
    }
  }

  void ProjectJoints() {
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
      btTransform target = fb * r.c->getFrameOffsetA().inverse();
      btTransform t = a.getWorldTransform();
      if (fixRot) t.setBasis(target.getBasis());
      if (fixPos || fixRot) {
        btTransform again = t * r.c->getFrameOffsetA();
        t.setOrigin(t.getOrigin() + (linLocked ? fb.getOrigin() - again.getOrigin() : btVector3(0, 0, 0)));
      }
      a.setWorldTransform(t);
      a.setInterpolationWorldTransform(t);
      a.setLinearVelocity(b.getVelocityInLocalPoint(t.getOrigin() - b.getCenterOfMassPosition()));
      if (angLocked) a.setAngularVelocity(b.getAngularVelocity());
    }
  }

  void CollectBrokenJoints() {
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

  // Drag as the game expects it: v / (1 + drag·dt) per step; and the spin cap.
  void ApplyDamping(float dt) {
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

  // Each wheel's share of its body's weight, balanced about the centre of mass on the ground plane.
  static void ComputeSprungMasses(BodyRec& b) {
    size_t n = b.wheels.size();
    if (n == 0) return;
    RigidBody& rb = *b.rb;
    float mass = b.kinematic ? 0.0f : std::max(0.001f, rb.mass);
    Quaternion inv = Quaternion::Inverse(rb.transform().rotation());
    Vector3 origin = rb.transform().position();
    Vector3 com = rb.centerOfMass_;
    float mx = 0, mz = 0;
    float px[16], pz[16];
    size_t m = std::min<size_t>(n, 16);
    for (size_t i = 0; i < m; ++i) {
      Vector3 local = inv * (b.wheels[i]->transform().TransformPoint(b.wheels[i]->center) - origin);
      px[i] = local.x;
      pz[i] = local.z;
      mx += local.x;
      mz += local.z;
    }
    mx /= static_cast<float>(m);
    mz /= static_cast<float>(m);
    float sxx = 1e-6f, sxz = 0, szz = 1e-6f;
    for (size_t i = 0; i < m; ++i) {
      float dx = px[i] - mx, dz = pz[i] - mz;
      sxx += dx * dx;
      sxz += dx * dz;
      szz += dz * dz;
    }
    float det = sxx * szz - sxz * sxz;
    float cx = com.x - mx, cz = com.z - mz;
    float ax = 0, az = 0;
    if (std::fabs(det) > 1e-9f) {
      ax = mass * (szz * cx - sxz * cz) / det;
      az = mass * (-sxz * cx + sxx * cz) / det;
    }
    float total = 0;
    float share[16];
    for (size_t i = 0; i < m; ++i) {
      share[i] = std::max(0.0f, mass / static_cast<float>(m) + ax * (px[i] - mx) + az * (pz[i] - mz));
      total += share[i];
    }
    for (size_t i = 0; i < n; ++i) {
      float s = i < m && total > 0 ? share[i] * mass / total : mass / static_cast<float>(n);
      b.wheels[i]->SetSprungMass(s);
    }
  }

  void StepWheels(float dt) {
    for (BodyRec& b : bodies) {
      if (!b.rb || b.wheels.empty()) continue;
      ComputeSprungMasses(b);
      for (WheelCollider* w : b.wheels)
        if (w->isActiveAndEnabled()) w->Simulate(*b.rb, dt);
    }
  }

  void WriteBack() {
    for (BodyRec& b : bodies) {
      if (!b.rb || b.kinematic) continue;
      if (!b.body->isActive()) continue;
      RigidBody& rb = *b.rb;
      btTransform t = b.body->getWorldTransform() * ComOffset(rb).inverse();
      Vector3 p = FromBt(t.getOrigin());
      Quaternion q = FromBt(t.getRotation());
      if (!p.isFinite() || !Finite(q)) {
        Log::Error("RigidBody on {}: the simulation produced a pose that is not finite; the body is reset",
                   NameOf(rb));
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.body->setWorldTransform(BodyPose(rb) * ComOffset(rb));
        continue;
      }
      rb.transform().SetPositionAndRotation(p, q);
      b.seenChange = rb.transform().changeCount();
      for (int cs : b.colliders) {
        ColRec& r = colliders[static_cast<size_t>(cs)];
        r.seenChange = r.c->transform().changeCount();
      }
    }
    // Triggers riding on bodies follow their transforms.
    for (ColRec& r : colliders) {
      if (!r.c || !r.object || r.object->getUserIndex2() < 0) continue;
      r.object->setWorldTransform(ColliderPose(*r.c));
      r.seenChange = r.c->transform().changeCount();
    }
  }

  // ---- contacts ----
  uint64_t PairKey(int codeA, int codeB) const {
    uint32_t a = static_cast<uint32_t>(codeA), b = static_cast<uint32_t>(codeB);
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
  }

  void CollectContacts() {
    points.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      int count = m->getNumContacts();
      for (int k = 0; k < count; ++k) {
        const btManifoldPoint& p = m->getContactPoint(k);
        if (p.getDistance() > kContactSlop) continue;
        if (p.m_partId0 < 0 || p.m_partId1 < 0) continue;
        Collider* a = DecodeSlot(p.m_partId0);
        Collider* b = DecodeSlot(p.m_partId1);
        if (!a || !b || a == b) continue;
        points.push_back({PairKey(p.m_partId0, p.m_partId1), &p, p.m_partId0 < p.m_partId1});
      }
    }
    std::sort(points.begin(), points.end(), [](const PointRec& x, const PointRec& y) { return x.key < y.key; });
    pairs.clear();
    for (size_t i = 0; i < points.size();) {
      size_t j = i;
      while (j < points.size() && points[j].key == points[i].key) ++j;
      PairRec pr;
      pr.key = points[i].key;
      pr.firstPoint = static_cast<int>(i);
      pr.pointCount = static_cast<int>(j - i);
      int codeA = static_cast<int>(pr.key >> 32), codeB = static_cast<int>(pr.key & 0xFFFFFFFFu);
      pr.a.Reset(DecodeSlot(codeA));
      pr.b.Reset(DecodeSlot(codeB));
      pr.trigger = (pr.a && pr.a->isTrigger) || (pr.b && pr.b->isTrigger);
      pairs.push_back(std::move(pr));
      i = j;
    }
  }

  // Fills `out` as seen from `self` (A side when `selfIsA`).
  void FillCollision(const PairRec& pr, bool selfIsA, Collision& out) {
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
    int codeSelf = self ? EncodeSlot(self) : -1;
    for (int i = 0; i < pr.pointCount; ++i) {
      const btManifoldPoint& p = *points[static_cast<size_t>(pr.firstPoint + i)].p;
      // The manifold's normal points from body 1 to body 0.
      bool selfIs0 = p.m_partId0 == codeSelf;
      Vector3 n = FromBt(p.m_normalWorldOnB);
      if (!selfIs0) n = -n;
      ContactPoint cp;
      cp.point = FromBt(selfIs0 ? p.getPositionWorldOnA() : p.getPositionWorldOnB());
      cp.normal = n;
      cp.separation = p.getDistance();
      cp.impulse = n * p.getAppliedImpulse();
      cp.thisCollider.Reset(self);
      cp.otherCollider.Reset(other);
      out.impulse += cp.impulse;
      Vector3 vs = selfBody ? selfBody->GetPointVelocity(cp.point) : Vector3::zero();
      Vector3 vo = otherBody ? otherBody->GetPointVelocity(cp.point) : Vector3::zero();
      relSum += vo - vs;
      out.contacts.push_back(std::move(cp));
    }
    out.relativeVelocity = pr.pointCount > 0 ? relSum / static_cast<float>(pr.pointCount) : Vector3::zero();
  }

  enum class Phase { Enter, Stay, Exit };

  // Components of the collider's object, then of its body's object when that is another object.
  void GatherTargets(Collider* c) {
    targets.clear();
    if (!c || !c->owner()) return;
    for (const auto& comp : c->owner()->components()) targets.emplace_back(comp.get());
    RigidBody* rb = c->attachedRigidbody();
    if (rb && rb->owner() && rb->owner() != c->owner())
      for (const auto& comp : rb->owner()->components()) targets.emplace_back(comp.get());
  }

  void DeliverTrigger(Phase phase, Collider* self, Collider* other) {
    if (!self || !other) return;
    GatherTargets(self);
    for (size_t i = 0; i < targets.size(); ++i) {
      Component* comp = targets[i].get();
      if (!comp || !comp->isActiveAndEnabled() || !Alive(other)) continue;
      switch (phase) {
        case Phase::Enter: comp->OnTriggerEnter(*other); break;
        case Phase::Stay: comp->OnTriggerStay(*other); break;
        case Phase::Exit: comp->OnTriggerExit(*other); break;
      }
    }
  }

  void DeliverCollision(Phase phase, Collider* self, const Collision& col) {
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

  bool StillSimulated(const Ref<Collider>& c) const {
    Collider* p = c.get();
    return p && p->physicsWorld() && p->physicsWorld()->impl_.get() == this;
  }

  void DeliverPair(Phase phase, const PairRec& pr) {
    if (!StillSimulated(pr.a) || !StillSimulated(pr.b)) return;
    if (pr.trigger) {
      DeliverTrigger(phase, pr.a.get(), pr.b.get());
      if (StillSimulated(pr.a) && StillSimulated(pr.b)) DeliverTrigger(phase, pr.b.get(), pr.a.get());
      return;
    }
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
      FillCollision(pr, true, scratchA);
      FillCollision(pr, false, scratchB);
    }
    DeliverCollision(phase, pr.a.get(), scratchA);
    if (StillSimulated(pr.a) && StillSimulated(pr.b)) DeliverCollision(phase, pr.b.get(), scratchB);
  }

  void DeliverEvents() {
    // Triggers first, then collisions; each in pair order.
    for (int pass = 0; pass < 2; ++pass) {
      bool wantTrigger = pass == 0;
      size_t i = 0, j = 0;
      while (i < pairs.size() || j < previousPairs.size()) {
        if (j >= previousPairs.size() || (i < pairs.size() && pairs[i].key < previousPairs[j].key)) {
          if (pairs[i].trigger == wantTrigger) DeliverPair(Phase::Enter, pairs[i]);
          ++i;
        } else if (i >= pairs.size() || previousPairs[j].key < pairs[i].key) {
          if (previousPairs[j].trigger == wantTrigger) DeliverPair(Phase::Exit, previousPairs[j]);
          ++j;
        } else {
          if (pairs[i].trigger == wantTrigger) DeliverPair(Phase::Stay, pairs[i]);
          ++i;
          ++j;
        }
      }
    }
    std::swap(pairs, previousPairs);
    for (PairRec& p : previousPairs) p.firstPoint = p.pointCount = 0;
  }
};

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {
  impl_->colliders.reserve(64);
  impl_->bodies.reserve(16);
}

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
  Impl::BodyRec& b = m.bodies[static_cast<size_t>(slot)];
  b = Impl::BodyRec();
  b.rb = &rb;
  b.compound = std::make_unique<btCompoundShape>(true, 4);
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(1, 1, 1));
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserIndex(-1);
  b.body->setUserIndex2(slot);
  b.body->setSleepingThresholds(0.1f, 0.1f);
  b.body->setLinearVelocity(ToBt(rb.velocity_));
  b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  rb.physicsWorld_ = this;
  rb.slot_ = slot;
  rb.body_ = b.body.get();
  m.membershipDirty = true;
  m.SyncMembership();
  m.RebuildBody(slot);
}

void PhysicsWorld::RemoveBody(RigidBody& rb) {
  if (rb.physicsWorld_ != this || rb.slot_ < 0) return;
  Impl& m = *impl_;
  int slot = rb.slot_;
  Impl::BodyRec& b = m.bodies[static_cast<size_t>(slot)];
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
  m.membershipDirty = true;
  // Colliders that were part of it become static (or join a body above) now, so queries stay right.
  for (int cs : children)
    if (m.colliders[static_cast<size_t>(cs)].c) m.AttachCollider(cs);
  m.SyncMembership();
}

void PhysicsWorld::RefreshBody(RigidBody& rb) {
  if (rb.physicsWorld_ != this || rb.slot_ < 0) return;
  impl_->bodies[static_cast<size_t>(rb.slot_)].dirty = true;
  impl_->RefreshSettings(impl_->bodies[static_cast<size_t>(rb.slot_)], rb.slot_);
}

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
  }
  Impl::ColRec& r = m.colliders[static_cast<size_t>(slot)];
  uint32_t gen = r.gen + 1;
  r = Impl::ColRec();
  r.gen = gen;
  r.c = &c;
  c.physicsWorld_ = this;
  c.proxy_ = slot;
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
  Impl::ColRec& r = m.colliders[static_cast<size_t>(slot)];
  int body = r.body;
  m.DetachCollider(r);
  r.shape.reset();
  r.c = nullptr;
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
  m.membershipDirty = true;
  m.SyncMembership();
}

void PhysicsWorld::RemoveWheel(WheelCollider& w) {
  if (w.physicsWorld_ != this) return;
  Impl& m = *impl_;
  auto it = std::find_if(m.wheels.begin(), m.wheels.end(), [&](const Impl::WheelRec& r) { return r.w == &w; });
  if (it != m.wheels.end()) m.wheels.erase(it);
  for (auto& b : m.bodies) b.wheels.erase(std::remove(b.wheels.begin(), b.wheels.end(), &w), b.wheels.end());
  w.physicsWorld_ = nullptr;
  w.wheelSlot_ = -1;
}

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

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

void PhysicsWorld::FixedStep(float dt) {
  Impl& m = *impl_;
  if (!(dt > 0) || !std::isfinite(dt)) return;
  Vector3 g = Physics::gravity();
  if (!(g == m.appliedGravity)) {
    m.appliedGravity = g;
    m.dynamics.setGravity(ToBt(g));
    for (auto& b : m.bodies)
      if (b.rb && b.body) {
        b.body->setGravity(b.gravity && !b.kinematic ? ToBt(g) : btVector3(0, 0, 0));
        b.body->activate(true);
      }
  }
  m.SyncAll();
  m.SyncJoints();
  m.ApplyDamping(dt);
  m.StepWheels(dt);
  m.dynamics.stepSimulation(dt, 0, dt);
  ++m.steps;
  m.ProjectJoints();
  m.WriteBack();
  m.CollectContacts();
  m.DeliverEvents();
  m.CollectBrokenJoints();
}

// ---- queries ----

namespace {

struct QueryCheck {
  const PhysicsWorld::QueryFilter* f;
  bool Accept(const Collider* c) const {
    if (!c || !c->owner()) return false;
    int layer = c->owner()->layer();
    if (!f->mask.Contains(layer)) return false;
    if (c->isTrigger && !f->hitTriggers) return false;
    if (f->ignore && c->attachedRigidbody() == f->ignore) return false;
    if (f->layer >= 0) {
      if (Physics::GetIgnoreLayerCollision(f->layer, layer) || c->excludeLayers.Contains(f->layer)) return false;
    }
    return true;
  }
};

Collider* ColliderOfRayHit(const btCollisionWorld::LocalRayResult& r) {
  const btCollisionShape* s = r.m_collisionObject->getCollisionShape();
  if (s->isCompound()) {
    auto* cs = static_cast<const btCompoundShape*>(s);
    int idx = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (idx >= 0 && idx < cs->getNumChildShapes())
      return static_cast<Collider*>(cs->getChildShape(idx)->getUserPointer());
    return cs->getNumChildShapes() == 1 ? static_cast<Collider*>(cs->getChildShape(0)->getUserPointer()) : nullptr;
  }
  return static_cast<Collider*>(s->getUserPointer());
}

struct RayCollector : btCollisionWorld::RayResultCallback {
  QueryCheck check;
  btVector3 from, to;
  bool all = false;
  std::vector<std::pair<float, RaycastHit>>* hits = nullptr;
  RaycastHit best;
  float length = 0;

  RayCollector(const PhysicsWorld::QueryFilter& f, btVector3 a, btVector3 b) : check{&f}, from(a), to(b) {
    m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    length = (b - a).length();
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (check.f->ignore && check.f->ignore->bulletBody() == o) return false;
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // A ray that begins inside a shape does not see that shape.
    if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
    Collider* c = ColliderOfRayHit(r);
    if (!check.Accept(c)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RaycastHit hit;
    hit.point = FromBt(from.lerp(to, r.m_hitFraction));
    hit.normal = FromBt(n.length2() > 0 ? n.normalized() : n);
    hit.distance = r.m_hitFraction * length;
    hit.collider.Reset(c);
    hit.triangleIndex = (r.m_localShapeInfo && !r.m_collisionObject->getCollisionShape()->isCompound() &&
                         r.m_collisionObject->getCollisionShape()->isConcave())
                            ? r.m_localShapeInfo->m_triangleIndex
                            : -1;
    if (all) {
      hits->emplace_back(r.m_hitFraction, hit);
      return m_closestHitFraction;  // keep looking
    }
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    best = hit;
    return r.m_hitFraction;
  }
};

// Bullet's ray tests against boxes go through an iterative convex cast that misses long thin boxes (a road
// 10 m wide and 2 km long) from close above; boxes are the commonest ground, so they are hit exactly here
// and every other shape goes through Bullet.
bool RayBox(const btVector3& from, const btVector3& to, const btBoxShape& box, const btTransform& t, btScalar& fraction,
            btVector3& worldNormal) {
  btTransform inv = t.inverse();
  btVector3 a = inv(from), b = inv(to), d = b - a;
  btVector3 h = box.getHalfExtentsWithMargin();
  btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
  int axis = -1;
  btScalar sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (btFabs(d[i]) < btScalar(1e-12)) {
      if (a[i] < -h[i] || a[i] > h[i]) return false;
      continue;
    }
    btScalar t1 = (-h[i] - a[i]) / d[i], t2 = (h[i] - a[i]) / d[i];
    btScalar s = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > enter) {
      enter = t1;
      axis = i;
      sign = s;
    }
    exit = std::min(exit, t2);
    if (enter > exit) return false;
  }
  if (axis < 0 || enter < 0 || enter > 1) return false;  // starts inside, or beyond the segment
  btVector3 n(0, 0, 0);
  n[axis] = sign;
  fraction = enter;
  worldNormal = t.getBasis() * n;
  return true;
}

// Passes Bullet's hits on a compound's child to the caller with the child's index, as Bullet's own
// compound ray test does.
struct ChildRayForward : btCollisionWorld::RayResultCallback {
  btCollisionWorld::RayResultCallback& outer;
  const btCollisionObject* object;
  int child;
  ChildRayForward(btCollisionWorld::RayResultCallback& o, const btCollisionObject* obj, int c)
      : outer(o), object(obj), child(c) {
    m_flags = o.m_flags;
    m_closestHitFraction = o.m_closestHitFraction;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = child;
    btCollisionWorld::LocalRayResult fwd(object, &info, r.m_hitNormalLocal, r.m_hitFraction);
    btScalar f = outer.addSingleResult(fwd, normalInWorldSpace);
    m_closestHitFraction = outer.m_closestHitFraction;
    return f;
  }
};

void RayShape(const btVector3& from, const btVector3& to, const btCollisionObject* obj, const btCollisionShape* shape,
              const btTransform& t, int child, btCollisionWorld::RayResultCallback& cb) {
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    btScalar f;
    btVector3 n;
    if (RayBox(from, to, *static_cast<const btBoxShape*>(shape), t, f, n) && f < cb.m_closestHitFraction) {
      btCollisionWorld::LocalShapeInfo info;
      info.m_shapePart = -1;
      info.m_triangleIndex = child;
      btCollisionWorld::LocalRayResult r(obj, child >= 0 ? &info : nullptr, n, f);
      cb.addSingleResult(r, true);
    }
    return;
  }
  if (shape->isCompound()) {
    auto* cs = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < cs->getNumChildShapes(); ++i)
      RayShape(from, to, obj, cs->getChildShape(i), t * cs->getChildTransform(i), i, cb);
    return;
  }
  btTransform rf(btQuaternion::getIdentity(), from), rt(btQuaternion::getIdentity(), to);
  if (child < 0) {
    btCollisionWorld::rayTestSingle(rf, rt, const_cast<btCollisionObject*>(obj), shape, t, cb);
  } else {
    ChildRayForward fwd(cb, obj, child);
    btCollisionWorld::rayTestSingle(rf, rt, const_cast<btCollisionObject*>(obj), shape, t, fwd);
  }
}

struct ExactRayTraversal : btBroadphaseRayCallback {
  btVector3 from, to;
  btCollisionWorld::RayResultCallback& cb;
  ExactRayTraversal(const btVector3& a, const btVector3& b, btCollisionWorld::RayResultCallback& c)
      : from(a), to(b), cb(c) {
    btVector3 dir = (b - a).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(b - a);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (cb.m_closestHitFraction == btScalar(0)) return false;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (cb.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
      RayShape(from, to, obj, obj->getCollisionShape(), obj->getWorldTransform(), -1, cb);
    return true;
  }
};

void ExactRayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  btCollisionWorld::RayResultCallback& cb) {
  ExactRayTraversal traversal(from, to, cb);
  world.getBroadphase()->rayTest(from, to, traversal);
}

bool ValidRay(Vector3 origin, Vector3 direction, float& maxDistance) {
  if (!origin.isFinite() || !direction.isFinite() || direction.sqrMagnitude() < 1e-12f || std::isnan(maxDistance))
    return false;
  if (maxDistance <= 0) return false;
  if (!std::isfinite(maxDistance)) maxDistance = 1e6f;  // far enough for any scene
  return true;
}

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
                           RaycastHit* hit) {
  if (!ValidRay(origin, direction, maxDistance)) return false;
  btVector3 from = ToBt(origin), to = ToBt(origin + direction.normalized() * maxDistance);
  RayCollector cb(filter, from, to);
  ExactRayTest(impl_->dynamics, from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) *hit = cb.best;
  return true;
}

int PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
                             std::span<RaycastHit> out, int* total) {
  if (total) *total = 0;
  if (!ValidRay(origin, direction, maxDistance)) return 0;
  btVector3 from = ToBt(origin), to = ToBt(origin + direction.normalized() * maxDistance);
  RayCollector cb(filter, from, to);
  cb.all = true;
  auto& hits = impl_->rayHits;
  hits.clear();
  cb.hits = &hits;
  ExactRayTest(impl_->dynamics, from, to, cb);
  std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (total) *total = static_cast<int>(hits.size());
  size_t n = std::min(hits.size(), out.size());
  for (size_t i = 0; i < n; ++i) out[i] = hits[i].second;
  return static_cast<int>(n);
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                              const QueryFilter& filter, RaycastHit* hit) {
  if (!ValidRay(origin, direction, maxDistance) || !std::isfinite(radius) || radius <= 0) return false;
  Vector3 dir = direction.normalized();
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
  struct Sweep : btCollisionWorld::ConvexResultCallback {
    QueryCheck check;
    RaycastHit best;
    float length;
    Vector3 origin, dir;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return !(check.f->ignore && check.f->ignore->bulletBody() == o);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;  // overlapping at the start
      const btCollisionShape* s = r.m_hitCollisionObject->getCollisionShape();
      Collider* c = nullptr;
      if (s->isCompound()) {
        auto* cs = static_cast<const btCompoundShape*>(s);
        int idx = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (idx >= 0 && idx < cs->getNumChildShapes()) c = static_cast<Collider*>(cs->getChildShape(idx)->getUserPointer());
        else if (cs->getNumChildShapes() == 1) c = static_cast<Collider*>(cs->getChildShape(0)->getUserPointer());
      } else {
        c = static_cast<Collider*>(s->getUserPointer());
      }
      if (!check.Accept(c)) return m_closestHitFraction;
      btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      m_closestHitFraction = r.m_hitFraction;
      best.point = FromBt(r.m_hitPointLocal);
      best.normal = FromBt(n.length2() > 0 ? n.normalized() : n);
      best.distance = r.m_hitFraction * length;
      best.collider.Reset(c);
      return r.m_hitFraction;
    }
  } cb;
  cb.check = QueryCheck{&filter};
  cb.length = maxDistance;
  impl_->dynamics.convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) *hit = cb.best;
  return true;
}

void PhysicsWorld::OverlapSphere(Vector3 center, float radius, const QueryFilter& filter,
                                 const std::function<bool(Collider&)>& visit) {
  if (!center.isFinite() || !std::isfinite(radius) || radius < 0) return;
  Impl& m = *impl_;
  m.probeShape.setUnscaledRadius(std::max(radius, 1e-4f));
  m.probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  struct Contacts : btCollisionWorld::ContactResultCallback {
    QueryCheck check;
    const btCollisionObject* probe;
    const std::function<bool(Collider&)>* visit;
    std::vector<Collider*> seen;
    bool stop = false;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (stop) return false;
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return !(check.f->ignore && check.f->ignore->bulletBody() == o);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      if (stop || cp.getDistance() > 0) return 0;
      const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
      Collider* c = ColliderOfWrapper(other);
      if (!check.Accept(c)) return 0;
      if (std::find(seen.begin(), seen.end(), c) != seen.end()) return 0;
      seen.push_back(c);
      if (!(*visit)(*c)) stop = true;
      return 0;
    }
  } cb;
  cb.check = QueryCheck{&filter};
  cb.probe = &m.probe;
  cb.visit = &visit;
  m.dynamics.contactTest(&m.probe, cb);
}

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
