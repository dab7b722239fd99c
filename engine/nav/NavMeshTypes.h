#pragma once
// Plain records of the navigation mesh: bake settings, the triangles a bake reads, paths and hits.
#include <cstdint>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/math/Vector.h"

namespace engine {

struct NavMeshBuildSettings {
  LayerMask layers = LayerMask::Nothing();  ///< static colliders on these layers are baked
  float agentRadius = 1.0f;                 ///< metres kept clear of edges
  float agentHeight = 1.0f;                 ///< metres of clearance needed
  float agentClimb = 0.4f;                  ///< largest step, metres
  float agentSlope = 40.0f;                 ///< steepest walkable slope, degrees
  float cellSize = 0.5f;                    ///< horizontal voxel size, metres
  float cellHeight = 0.2f;                  ///< vertical voxel size, metres
  int tileSize = 128;                       ///< cells along a tile's side
};

// World-space triangles; each triangle's first-to-second and first-to-third edges turn clockwise seen
// from the side it may be walked on (the engine's front-face order).
struct NavMeshGeometry {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;

  void AddTriangle(Vector3 a, Vector3 b, Vector3 c);
  // A box given by its local centre and size under a local-to-world transform (the 8 corners mapped).
  void AddBox(const Vector3 corners[8]);
  bool empty() const { return triangles.empty(); }
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshPath {
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  std::vector<Vector3> corners;  ///< start, turns, end (the end is the reachable point nearest the target)
  void Clear() {
    status = NavMeshPathStatus::PathInvalid;
    corners.clear();
  }
  // Sum of the straight pieces between corners; 0 for an invalid path or one of fewer than two corners.
  float Length() const;
};

struct NavMeshHit {
  Vector3 position;
  float distance = 0;
  bool hit = false;
};

}  // namespace engine
