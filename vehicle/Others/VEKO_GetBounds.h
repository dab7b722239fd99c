#pragma once
// Measures the drawn size of an object and its active children from their renderers.
#include "engine/math/Bounds.h"

namespace engine {
class Transform;
class MeshFilter;
}  // namespace engine

class VEKO_GetBounds {
 public:
  // Centre of the combined world bounds; zero when nothing is drawn.
  static engine::Vector3 GetBoundsCenter(engine::Transform& transform);
  // The filter whose mesh bounds are largest (the first wins a tie); nullptr when there is none.
  static engine::MeshFilter* GetBiggestMesh(engine::Transform& transform);
  // Largest half-size of the combined world bounds, measured as if unrotated; 0 when nothing is drawn.
  static float MaxBoundsExtent(engine::Transform& transform);
};
