#pragma once
// Triangle data a mesh collider is built from: vertices in the collider's local space and index triples.
#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

struct PhysicsMesh {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;  ///< three vertex indices per triangle
  // Bump after editing the data in place so colliders using it rebuild.
  uint64_t version = 0;
  void MarkChanged() { ++version; }
};

}  // namespace engine
