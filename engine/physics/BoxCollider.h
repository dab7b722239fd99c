#pragma once
// A box-shaped collider centred at `center` in the object's local space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  CD_COMPONENT(BoxCollider, Collider)
  BoxCollider() = default;
  ShapeField<Vector3> center{this, Vector3::zero()};  ///< local offset, metres
  ShapeField<Vector3> size{this, Vector3::one()};     ///< local edge lengths, metres
  CD_FIELDS(center, size)

  Bounds localBounds() const override { return Bounds(center, size); }
  Vector3 ClosestPoint(Vector3 position) const override;
  std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
  Vector3 shapeCenter() const override { return center; }
  uint64_t ShapeKey() const override;
  bool shapeReadsData() const override { return false; }
  float Volume(Vector3 scale) const override;
};

}  // namespace engine
