#pragma once
// Base of every shape the physics world collides, queries and reports contacts for.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/math/Bounds.h"
#include "engine/physics/PhysicsMaterial.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
 public:
  CD_COMPONENT(Collider, Component)
  ~Collider() override;

  bool isTrigger = false;                          ///< reports overlaps instead of colliding
  std::shared_ptr<PhysicsMaterial> material;       ///< empty: the default material
  LayerMask excludeLayers = LayerMask::Nothing();  ///< layers this collider never touches (set in code)
  CD_FIELDS(isTrigger, material)

  // The material contacts and ground lookups use; the same object as `material`.
  PhysicsMaterial* sharedMaterial() const { return material.get(); }
  // The body this collider moves with: the nearest RigidBody on this object or above it.
  RigidBody* attachedRigidbody() const;
  // World-space axis-aligned box around the collider.
  Bounds bounds() const;
  // Box around the shape in the object's local space (before scale).
  virtual Bounds localBounds() const { return Bounds(shapeCenter(), Vector3::zero()); }
  // The point of the collider nearest to `position` (the position itself when inside).
  virtual Vector3 ClosestPoint(Vector3 position) const;
  Vector3 ClosestPointOnBounds(Vector3 position) const { return bounds().ClosestPoint(position); }

  void OnEnable() override;
  void OnDisable() override;

  // ---- used by the physics world ----
  // Builds the Bullet shape in the collider's local frame scaled by `scale`; nullptr when the collider
  // has no solid shape (wheels) or its data is unusable (logged).
  virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const;
  // Local offset of the shape's origin (the `center` field of the simple shapes).
  virtual Vector3 shapeCenter() const { return Vector3::zero(); }
  // Whether the object's scale sizes the shape (terrains ignore it).
  virtual bool usesScale() const { return true; }
  // Changes whenever a field that shapes the collider changes, so the world rebuilds it.
  virtual uint64_t ShapeKey() const { return 0; }
  // Volume used to share a body's mass among its colliders.
  virtual float Volume(Vector3 scale) const;
  PhysicsWorld* physicsWorld() const { return physicsWorld_; }

 protected:
  Collider();
  static uint64_t HashFloats(std::initializer_list<float> values);

 private:
  friend class PhysicsWorld;
  PhysicsWorld* physicsWorld_ = nullptr;
  int proxy_ = -1;  // slot in the world's collider table
};

}  // namespace engine
