/*
 * Measures an object and its descendants by merging renderer bounds or comparing mesh sizes.
 * GetBoundsCenter and MaxBoundsExtent share one union that skips trails and particles but counts
 * disabled renderers, whereas GetBounds does the reverse, so the two can disagree for the same
 * object. TransformBounds stands apart and works on the box it is given.
 */
#include "traffic/Base/ZELM_GetBounds.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"

namespace {

bool UnionOfSolidRenderers(const engine::Transform& t, engine::Bounds& out) {
  bool any = false;
  for (engine::Renderer* r : t.sceneObject().GetComponentsInChildren<engine::Renderer>(true)) {
    if (r->IsKindOf<engine::TrailRenderer>() || r->IsKindOf<engine::ParticleSystemRenderer>()) continue;
    // The first box is copied, not merged: encapsulating into a default box would pull the world
    // origin into the union.
    if (!any) out = r->bounds();
    else
      out.Encapsulate(r->bounds());
    any = true;
  }
  return any;
}

}  // namespace

engine::Vector3 ZELM_GetBounds::GetBoundsCenter(const engine::Transform& transform) {
  engine::Bounds b;
  return UnionOfSolidRenderers(transform, b) ? b.center : engine::Vector3::zero();
}

engine::Bounds ZELM_GetBounds::GetBounds(const engine::SceneObject& object) {
  engine::Bounds out;
  bool any = false;
  for (engine::Renderer* r : object.GetComponentsInChildren<engine::Renderer>(true)) {
    if (!r->enabled()) continue;
    if (!any) out = r->bounds();
    else
      out.Encapsulate(r->bounds());
    any = true;
  }
  return any ? out : engine::Bounds();
}

float ZELM_GetBounds::MaxBoundsExtent(const engine::Transform& transform) {
  engine::Bounds b;
  if (!UnionOfSolidRenderers(transform, b)) return 0;
  // Extents are half sizes, so a 2 x 1.5 x 5 box gives 2.5.
  return std::fmax(b.extents.x, std::fmax(b.extents.y, b.extents.z));
}

engine::MeshFilter* ZELM_GetBounds::GetBiggestMesh(const engine::Transform& transform) {
  engine::MeshFilter* best = nullptr;
  // Starting below zero lets a filter without a mesh, which counts as 0, still win when nothing
  // larger exists; ties keep the first found.
  float biggest = -1;
  for (engine::MeshFilter* f : transform.sceneObject().GetComponentsInChildren<engine::MeshFilter>(true)) {
    const float d = f->sharedMesh() ? f->sharedMesh()->bounds().size().magnitude() : 0;
    if (d > biggest) {
      biggest = d;
      best = f;
    }
  }
  return best;
}

engine::Bounds ZELM_GetBounds::TransformBounds(const engine::Transform& transform, const engine::Bounds& localBounds) {
  engine::Bounds out;
  out.center = transform.TransformPoint(localBounds.center);
  const engine::Vector3 ax = transform.TransformVector({localBounds.extents.x, 0, 0});
  const engine::Vector3 ay = transform.TransformVector({0, localBounds.extents.y, 0});
  const engine::Vector3 az = transform.TransformVector({0, 0, localBounds.extents.z});
  // Each world axis sums the absolute reach of the three turned half-edges, so the result encloses
  // the turned box: extents (1, 2, 3) turned 90 degrees about Y give (3, 2, 1).
  out.extents = {std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                 std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                 std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
  return out;
}
