/*
 * Looks up the MeshFilter on the same object at each call and answers from its mesh whether there
 * is geometry and which world box encloses it.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace engine {

CD_REGISTER(engine::MeshRenderer)

MeshFilter* MeshRenderer::filter() const { return owner() ? GetComponent<MeshFilter>() : nullptr; }

bool MeshRenderer::hasGeometry() const {
  const MeshFilter* f = filter();
  return f && f->sharedMesh() && f->sharedMesh()->vertexCount() > 0;
}

Bounds MeshRenderer::bounds() const {
  const MeshFilter* f = filter();
  // Without a filter or mesh, the base class supplies the box.
  if (!f || !f->sharedMesh()) return Renderer::bounds();
  const Bounds local = f->sharedMesh()->bounds();
  const Matrix4x4& m = transform().localToWorldMatrix();
  // Box of the transformed box: centre moves, extents grow by the absolute rotation-scale matrix.
  const Vector3 c = m.MultiplyPoint3x4(local.center);
  // Absolute values stop terms of opposite sign from cancelling: a 45 degree turn about y takes
  // extents (1, 1, 1) to about (1.41, 1, 1.41).
  Vector3 e;
  for (int row = 0; row < 3; ++row)
    e[row] = std::fabs(m.at(row, 0)) * local.extents.x + std::fabs(m.at(row, 1)) * local.extents.y +
             std::fabs(m.at(row, 2)) * local.extents.z;
  Bounds b;
  b.center = c;
  b.extents = e;
  return b;
}

}  // namespace engine
