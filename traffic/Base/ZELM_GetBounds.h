#pragma once
// Renderer bounds of an object and its descendants, for the traffic car and the demo camera.
#include "engine/math/Bounds.h"

namespace engine {
class Transform;
class SceneObject;
class MeshFilter;
}  // namespace engine

class ZELM_GetBounds {
 public:
  // Centre of the union of the renderers' world bounds, trail and particle renderers left out; zero for none.
  static engine::Vector3 GetBoundsCenter(const engine::Transform& transform);
  // Union of the enabled renderers' world bounds; all zero for none.
  static engine::Bounds GetBounds(const engine::SceneObject& object);
  static float MaxBoundsExtent(const engine::Transform& transform);
  static engine::MeshFilter* GetBiggestMesh(const engine::Transform& transform);
  static engine::Bounds TransformBounds(const engine::Transform& transform, const engine::Bounds& localBounds);
};
