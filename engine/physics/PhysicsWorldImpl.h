#pragma once
// Private to the PhysicsWorld*.cpp files: the tables behind one physics world and the Bullet objects they
// drive. Each concept's code lives in its own file:
//   PhysicsWorld.cpp           the world, its settings (gravity, layer matrix) and the step
//   PhysicsWorldBodies.cpp     rigid bodies: mass, inertia, settings, teleports, damping, write-back
//   PhysicsWorldColliders.cpp  colliders and their shapes, wheels, body membership
//   PhysicsWorldContacts.cpp   pair filters, contact ids, Bullet's callbacks, contact and trigger delivery
//   PhysicsWorldJoints.cpp     joints on Bullet's 6-DOF spring constraint
//   PhysicsWorldQueries.cpp    rays, sphere casts and overlaps
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Component;
class SceneObject;
class Transform;

namespace physics_detail {

// The collider a Bullet shape stands for: the shape's own, or for a body's compound the child that Bullet
// reported (its only child when Bullet gave no index).
Collider* ColliderOf(const btCollisionShape* shape, int child = -1);
// The same for a shape wrapper of a contact: walks up from a triangle or a compound child.
Collider* ColliderOf(const btCollisionObjectWrapper* wrapper);

// A collider's material values as contacts use them: non-finite values replaced, bounce within 0..1.
struct MaterialValues {
  float friction, bounce;
  PhysicsMaterial::Combine fc, bc;
};
MaterialValues MaterialOf(const Collider* c);

// The object's name for log lines.
const std::string& NameOf(const Component& c);

// Bullet's broadphase keeps colliders that have not moved for a few steps in a tree of their own (the fixed
// set); `fixedEpoch` changes whenever a leaf enters or leaves that tree, so a ray cache of its leaves knows
// when it must look again. Epochs come from one process-wide count, so no two worlds share one.
struct TrackedBroadphase : btDbvtBroadphase {
  uint64_t fixedEpoch = NextEpoch();
  static uint64_t NextEpoch();
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  void resetPool(btDispatcher* dispatcher) override;
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
  // ---- records (one per registered component) ----
  // What the write-back and the sync's move test read of every collider, kept apart from the rest in a
  // table of their own (`colHot`, by slot), so a car's panels share two or three cache lines there.
  struct ColHot {
    const Transform* t = nullptr;  // the collider's; null while the slot is free
    uint64_t seenChange = ~0ull;
    int nextOnWatch = -1;  // the next collider slot on the same transform
    // A body's collider whose transform is a child of the body's: it moves only with the body. Set where
    // it is attached and at each visit that finds it moved (a new parent always stamps the transform).
    bool underBody = false;
  };
  // The rest of a collider's record starts on a cache line with what contacts and the sync read.
  struct alignas(64) ColRec {
    Collider* c = nullptr;
    int body = -1;   // body slot when a compound child
    int watch = -1;  // its transform's entry in `watches`
    int child = -1;
    uint32_t gen = 0;  // bumped whenever the slot changes hands, so contact ids of the old holder go stale
    bool trigger = false;
    bool inWorld = false;
    bool polled = false;  // visited at every sync
    // A switched-off body's collider riding in the body above (a panel welded to its car): it adds its
    // own body's mass (split over that body's colliders) but takes no share of the carrier's.
    bool shapeOnly = false;
    float weldMass = 0;
    int boundBody = -2;  // body slot chosen at the last attach, -1 static
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static or trigger collision object
    uint64_t key = 0;
    Vector3 scale;
    Vector3 center;  // the centre its pose was last placed with
    SceneObject* boundParent = nullptr;
    btTransform local = btTransform::getIdentity();  // pose in the body frame
  };
  // A transform with colliders of this world on it, the first of them (ColHot::nextOnWatch links the rest).
  struct WatchRec {
    const Transform* t = nullptr;
    int first = -1;
  };
  // What the write-back reads of a body comes first, on one cache line.
  struct alignas(64) BodyRec {
    RigidBody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::vector<int> colliders;  // solid children
    uint64_t seenChange = ~0ull;
    // The nearest body above this one in the transform tree (-1: none) and how many such bodies are above.
    // A carried body is simulated in world space: its carrier's steps do not move it, only the joint does.
    int carrier = -1;
    int depth = 0;
    bool kinematic = false;
    bool dirty = true;
    bool gravity = true;
    bool reportedMass = false;
    bool teleported = false;      // moved from outside at this step's sync
    bool carries = false;         // some body has this one as its carrier
    bool movedAtRebuild = false;  // a rebuild took up an outside move; what it carries must follow at the sync
    float mass = -1;
    // The write that left colliders right under the body dirty with nothing reported (0: none); a body
    // moved from outside since has them visited at the sync, as their reports would have.
    uint64_t lazyStamp = 0;
    uint32_t constraints = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<WheelCollider*> wheels;
    btTransform seenRelative = btTransform::getIdentity();  // carried: pose in the carrier's frame when last seen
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
    bool operator==(const JointSnapshot& o) const;
  };
  struct JointRec {
    Joint* j = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> c;
    JointSnapshot built;
    bool hasBuilt = false;
    btTransform frameB = btTransform::getIdentity();  // in the connected body's centre-of-mass frame (follow mode)
    bool reportedNoBody = false;
  };
  // A touching collider pair by contact ids, the smaller id first.
  struct PairKey {
    uint64_t a = 0, b = 0;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
  };
  struct PairRec {
    PairKey key;
    Ref<Collider> a, b;
    bool trigger = false;
    int firstPoint = 0, pointCount = 0;
  };
  struct PointRec {
    PairKey key;
    const btManifoldPoint* p;
  };
  enum class Phase { Enter, Stay, Exit };

  Impl(World& w, PhysicsWorld& owner);
  ~Impl();  // lets go of the transforms and colliders that report to it

  PhysicsWorld& self;
  World& world;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  physics_detail::TrackedBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

  // ---- settings and the step (PhysicsWorld.cpp) ----
  Vector3 gravity{0, -9.81f, 0};
  Vector3 appliedGravity{NAN, NAN, NAN};
  std::array<uint32_t, 32> ignoredLayers{};  // bit j of row i: layers i and j do not collide
  uint64_t steps = 0;
  bool LayersIgnored(int layer1, int layer2) const;
  void ApplyGravity();
  void SyncAll();

  // ---- bodies (PhysicsWorldBodies.cpp) ----
  std::vector<BodyRec> bodies;
  std::vector<int> freeBodies;
  static btTransform BodyPose(const RigidBody& rb);
  static btTransform ComOffset(const RigidBody& rb);
  btVector3 BodyGravity(const BodyRec& b) const;
  void RebuildBody(int slot);
  static void ApplyConstraints(BodyRec& b);
  void RefreshSettings(BodyRec& b, int slot);
  int CarrierOf(const RigidBody& rb) const;
  btTransform RelativePose(const BodyRec& b) const;
  bool MovedFromOutside(const BodyRec& b) const;
  void MarkSeen(BodyRec& b);
  void ResolveCarrier(int slot, std::vector<uint8_t>& state);
  void SyncBodies();
  std::vector<uint8_t> carrierState;  // scratch of SyncBodies, kept between steps
  int deepestCarried = 0;
  void ApplyDamping(float dt);
  void WriteBack();
  // Lets the transforms queued at `from` and after listen again when all their colliders were taken up.
  void SettleQueued(size_t from);
  void Settle(size_t from, const uint64_t* stamp);
  void SettleWritten(size_t from, uint64_t stamp);

  // ---- colliders and wheels (PhysicsWorldColliders.cpp) ----
  std::vector<ColRec> colliders;
  std::vector<ColHot> colHot;  // beside `colliders`, slot for slot
  std::vector<int> freeColliders;
  std::vector<WheelRec> wheels;
  // Slots that hold (or held) a trigger riding on a body, so the write-back follows them without a walk
  // over every collider; riderListed marks the slots on the list.
  std::vector<int> riders;
  std::vector<uint8_t> riderListed;
  bool membershipDirty = true;
  std::vector<Vector3> wheelSpots;  // scratch for the sprung masses, kept between steps
  std::vector<float> wheelShares;
  static btTransform ColliderPose(const Collider& c);
  static Vector3 ShapeScale(const Collider& c);
  void DetachCollider(ColRec& r);
  void BuildShape(ColRec& r);
  int WantedBody(const Collider& c) const;
  void AttachCollider(int slot);
  // `report`: log wheels without a body (only from the step, not while objects are being torn down).
  void SyncMembership(bool report = false);
  // A body came or went at `root`: only the colliders below it can change body, so only they are looked at
  // (a full pass when one is due anyway). The wheels are always sorted again.
  void SyncMembershipUnder(const SceneObject* root);
  void SyncWheels(bool report);
  std::vector<int> subtreeSlots;  // scratch for SyncMembershipUnder
  void SyncColliders();
  void VisitCollider(size_t slot, bool edited);
  void StepWheels(float dt);
  // What changed since the last sync: transforms of colliders report when they turn dirty (`movedWatches`
  // holds their `watches` index), colliders when a shape field is written (`shapeEdits` holds slots), and
  // `polled` slots are visited every time (shapes that hang on mesh or terrain data).
  std::vector<WatchRec> watches;
  std::vector<uint32_t> freeWatches;
  std::vector<uint32_t> movedWatches, drainedWatches;
  std::vector<int> shapeEdits, drainedEdits;
  std::vector<int> polled;
  std::vector<uint64_t> visitBits, editBits;  // one bit per collider slot, scratch of a sync
  void WatchCollider(int slot);
  void UnwatchCollider(int slot);

  // ---- contacts (PhysicsWorldContacts.cpp) ----
  struct Filter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  } filter;
  std::vector<PointRec> points;  // scratch kept between steps so steady stepping does not allocate
  std::vector<PairRec> pairs, previousPairs;
  Collision scratchA, scratchB;
  std::vector<Ref<Component>> targets;
  static void InstallBulletCallbacks();
  static bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int);
  static bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1);
  bool CollidersMayTouch(const Collider* a, const Collider* b) const;
  bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
  uint64_t IdOf(const Collider* c) const;
  Collider* Resolve(uint64_t id) const;
  static uint64_t PointId(int partId, int index);
  void CollectContacts();
  void FillCollision(const PairRec& pr, bool selfIsA, Collision& out);
  void GatherTargets(Collider* c);
  void DeliverTrigger(Phase phase, Collider* self, Collider* other);
  void DeliverCollision(Phase phase, Collider* self, const Collision& col);
  bool StillSimulated(const Ref<Collider>& c) const;
  void DeliverPair(Phase phase, const PairRec& pr);
  void DeliverEvents();

  // ---- joints (PhysicsWorldJoints.cpp) ----
  std::vector<JointRec> joints;
  std::vector<Joint*> broken;
  JointSnapshot Snapshot(Joint& j) const;
  void DropConstraint(JointRec& r);
  void BuildJoint(JointRec& r, const JointSnapshot& s);
  void SyncJoints();
  void ProjectJoints();
  void CollectBrokenJoints();

  // ---- queries (PhysicsWorldQueries.cpp) ----
  std::vector<std::pair<float, RaycastHit>> rayHits;
  btAlignedObjectArray<const btDbvtNode*> rayStack;  // scratch of the cached ray's walk of the moving set
  std::vector<const btDbvtNode*> treeStack;          // scratch of a ray cache's refill
  btSphereShape probeShape{0.5f};
  btCollisionObject probe;
  bool Accepts(const QueryFilter& f, const Collider* c) const;
};

}  // namespace engine
