#pragma once
// The Bullet world of one engine World: owns bodies and shapes, steps them, keeps transforms in step and
// delivers contact and trigger callbacks. Gravity and the layer collision matrix belong to each world.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/RayCache.h"
#include "engine/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Joint;
class RigidBody;
class WheelCollider;

class PhysicsWorld : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The physics of the component's world, created on first use.
  static PhysicsWorld& Of(const Component& c);
  // The world whose step is running on this thread, or null; what wheels and callbacks read settings from.
  static PhysicsWorld* stepping();

  void FixedStep(float dt) override;

  // Registration, from the components' OnEnable/OnDisable.
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddWheel(WheelCollider& wheel);
  void RemoveWheel(WheelCollider& wheel);
  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);

  // Applies transform moves, changed fields and membership changes to Bullet now.
  void SyncTransforms();
  // Applies a body's changed mass, kinematic state, gravity, constraints and centre of mass now.
  void RefreshBody(RigidBody& body);

  // Gravity for this world's bodies and wheels; non-finite values refused with a log line.
  Vector3 gravity() const;
  void SetGravity(Vector3 g);
  // This world's 32 x 32 layer collision matrix; everything collides by default.
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;

  // Queries against the current Bullet state (no transform sync). `hitTriggers` decides whether trigger colliders
  // count; `ignore` skips one body's colliders.
  struct QueryFilter {
    LayerMask mask = LayerMask::Everything();
    bool hitTriggers = true;
    const RigidBody* ignore = nullptr;
    int layer = -1;  // when set, colliders whose layer does not collide with it (matrix, exclude) are skipped
  };
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter, RaycastHit* hit);
  // The same answer for a short ray cast from about the same place call after call (a wheel's ground ray):
  // `cache` keeps the still colliders around it between calls.
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter, RayCache& cache,
               RaycastHit* hit);
  // Every hit, nearest first; returns the count written to `out` (up to its size) and the total in `total`.
  int RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
                 std::span<RaycastHit> out, int* total = nullptr);
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, const QueryFilter& filter,
                  RaycastHit* hit);
  // Calls `visit` once per collider touching the sphere; stop by returning false.
  void OverlapSphere(Vector3 center, float radius, const QueryFilter& filter,
                     const std::function<bool(Collider&)>& visit);

  // For tests and tools.
  int bodyCount() const;
  int colliderCount() const;
  uint64_t stepCount() const;
  // A registered collider's id in contact records: slot and generation, so a reused slot never passes for
  // the collider that held it before; 0 when the collider is not registered here.
  uint64_t contactId(const Collider& c) const;
  Collider* ResolveContactId(uint64_t id) const;
  btDiscreteDynamicsWorld& bulletWorld();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
