#pragma once
// A heightfield collider built from terrain data, placed at the object's position.
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/TerrainData.h"

namespace engine {

class TerrainCollider : public Collider {
 public:
  CD_COMPONENT(TerrainCollider, Collider)
  TerrainCollider() = default;
  std::shared_ptr<TerrainData> terrainData;
  CD_FIELDS(terrainData)

  Bounds localBounds() const override;
  std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
  Vector3 shapeCenter() const override;
  bool usesScale() const override { return false; }
  uint64_t ShapeKey() const override;
};

}  // namespace engine
