/*
 * Merges the world bounds of the renderers under an object, leaving out trails and particles, and
 * picks the largest mesh by its own bounds. MaxBoundsExtent and GetBiggestMesh briefly write an
 * identity rotation to the transform and restore it, while GetBoundsCenter measures the object as
 * it stands.
 */
#include "vehicle/Others/VEKO_GetBounds.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"

namespace {

bool CombinedBounds(engine::Transform& t, engine::Bounds& out) {
  bool any = false;
  for (engine::Renderer* r : t.sceneObject().GetComponentsInChildren<engine::Renderer>(false)) {
    // typeid matches the exact dynamic type, so a class derived from either of these would still
    // be counted.
    if (typeid(*r) == typeid(engine::TrailRenderer) || typeid(*r) == typeid(engine::ParticleSystemRenderer)) continue;
    if (!any) {
      out = r->bounds();
      any = true;
    } else {
      out.Encapsulate(r->bounds());
    }
  }
  return any;
}

// Measures with the object turned to no rotation, then turns it back.
template <class F>
auto Unrotated(engine::Transform& t, F measure) {
  engine::Quaternion saved = t.rotation();
  // World bounds are axis-aligned and change as the object turns: a 4 by 2 footprint at 45 degrees
  // has a half-size of about 2.12 instead of 2.
  t.SetRotation(engine::Quaternion::identity());
  auto result = measure();
  t.SetRotation(saved);
  return result;
}

}  // namespace

engine::Vector3 VEKO_GetBounds::GetBoundsCenter(engine::Transform& transform) {
  engine::Bounds b;
  return CombinedBounds(transform, b) ? b.center : engine::Vector3::zero();
}

engine::MeshFilter* VEKO_GetBounds::GetBiggestMesh(engine::Transform& transform) {
  return Unrotated(transform, [&]() -> engine::MeshFilter* {
    engine::MeshFilter* best = nullptr;
    // Starting below zero lets a filter without a mesh, which counts as size 0, be returned when
    // nothing larger exists.
    float bestSize = -1;
    for (engine::MeshFilter* f : transform.sceneObject().GetComponentsInChildren<engine::MeshFilter>(false)) {
      const auto& mesh = f->mesh();
      float size = mesh ? mesh->bounds().size().magnitude() : 0;
      if (size > bestSize) {
        best = f;
        bestSize = size;
      }
    }
    return best;
  });
}

float VEKO_GetBounds::MaxBoundsExtent(engine::Transform& transform) {
  return Unrotated(transform, [&]() {
    engine::Bounds b;
    if (!CombinedBounds(transform, b)) return 0.0f;
    return std::max({b.extents.x, b.extents.y, b.extents.z});
  });
}
