#pragma once
// A collider made from triangles: a convex hull of the vertices, or the exact triangles for static ground.
#include <memory>
#include <span>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMesh.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  CD_COMPONENT(MeshCollider, Collider)
  MeshCollider() = default;
  bool convex = false;  ///< hull of the vertices; required on moving bodies
  CD_FIELDS(convex)
  std::shared_ptr<const PhysicsMesh> sharedMesh;  ///< set in code; rebuilt when replaced or its version moves

  // Copies the given data into a new mesh of its own.
  void SetMesh(std::span<const Vector3> vertices, std::span<const int> triangles);

  Bounds localBounds() const override;
  std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
  uint64_t ShapeKey() const override;
  float Volume(Vector3 scale) const override;
};

}  // namespace engine
