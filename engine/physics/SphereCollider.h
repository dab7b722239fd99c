#pragma once
// A sphere collider centred at `center` in the object's local space.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  CD_COMPONENT(SphereCollider, Collider)
  SphereCollider() = default;
  ShapeField<Vector3> center{this, Vector3::zero()};  ///< local offset, metres
  ShapeField<float> radius{this, 0.5f};  ///< metres, scaled by the largest axis of the object's scale
  CD_FIELDS(center, radius)

  Bounds localBounds() const override { return Bounds(center, Vector3::one() * (2 * radius)); }
  Vector3 ClosestPoint(Vector3 position) const override;
  std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
  Vector3 shapeCenter() const override { return center; }
  uint64_t ShapeKey() const override;
  bool shapeReadsData() const override { return false; }
  float Volume(Vector3 scale) const override;
};

}  // namespace engine
