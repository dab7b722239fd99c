#pragma once
// A capsule collider: a cylinder with round caps along one local axis.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  CD_COMPONENT(CapsuleCollider, Collider)
  CapsuleCollider() = default;
  ShapeField<Vector3> center{this, Vector3::zero()};  ///< local offset, metres
  ShapeField<float> radius{this, 0.5f};               ///< metres
  ShapeField<float> height{this, 2.0f};               ///< end to end, caps included, metres
  ShapeField<int> direction{this, 1};                 ///< axis of the capsule: 0 = x, 1 = y, 2 = z
  CD_FIELDS(center, radius, height, direction)

  Bounds localBounds() const override;
  Vector3 ClosestPoint(Vector3 position) const override;
  std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
  Vector3 shapeCenter() const override { return center; }
  uint64_t ShapeKey() const override;
  bool shapeReadsData() const override { return false; }
  float Volume(Vector3 scale) const override;
};

}  // namespace engine
