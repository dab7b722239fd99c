#pragma once
// A capsule collider: a cylinder with round caps along one local axis.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  CD_COMPONENT(CapsuleCollider, Collider)
  CapsuleCollider() = default;
  Vector3 center;       ///< local offset, metres
  float radius = 0.5f;  ///< metres
  float height = 2;     ///< end to end, caps included, metres
  int direction = 1;    ///< axis of the capsule: 0 = x, 1 = y, 2 = z
  CD_FIELDS(center, radius, height, direction)

  Bounds localBounds() const override;
  Vector3 ClosestPoint(Vector3 position) const override;
  std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
  Vector3 shapeCenter() const override { return center; }
  uint64_t ShapeKey() const override;
  float Volume(Vector3 scale) const override;
};

}  // namespace engine
