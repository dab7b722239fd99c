#pragma once
// A collider made from triangles: a convex hull of the vertices, or the exact triangles for static ground.
#include <memory>
#include <span>

#include "engine/math/Matrix4x4.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMesh.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  CD_COMPONENT(MeshCollider, Collider)
  MeshCollider() = default;
  ShapeField<bool> convex{this, false};  ///< hull of the vertices; required on moving bodies
  CD_FIELDS(convex)
  std::shared_ptr<const PhysicsMesh> sharedMesh;  ///< set in code; rebuilt when replaced or its version moves

  // Copies the given data into a new mesh of its own.
  void SetMesh(std::span<const Vector3> vertices, std::span<const int> triangles);
  // A drawn mesh (any type with `vertices()` and `triangles()`, such as the render mesh) as this collider's
  // mesh, its vertices carried into this collider's space by `toLocal`; physics does not link the renderer.
  template <class RenderMesh>
  void SetMeshFrom(const RenderMesh& mesh, const Matrix4x4& toLocal) {
    auto out = std::make_shared<PhysicsMesh>();
    out->vertices.reserve(mesh.vertices().size());
    for (const Vector3& v : mesh.vertices()) out->vertices.push_back(toLocal.MultiplyPoint3x4(v));
    out->triangles = mesh.triangles();
    sharedMesh = std::move(out);
  }

  Bounds localBounds() const override;
  std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
  uint64_t ShapeKey() const override;
  float Volume(Vector3 scale) const override;
};

}  // namespace engine
