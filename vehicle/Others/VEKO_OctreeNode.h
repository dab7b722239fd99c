#pragma once
// One region of the nearest-vertex octree: the vertices it holds while a leaf, or its eight octants.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/render/MeshFilter.h"

class VEKO_OctreeNode {
 public:
  explicit VEKO_OctreeNode(const engine::Bounds& nodeBounds) : bounds(nodeBounds) {}

  engine::Ref<engine::MeshFilter> meshFilter;  ///< the mesh the tree was built for; root only
  engine::Bounds bounds;                       ///< region of this node, in the mesh's local space
  std::vector<engine::Vector3> vertices;       ///< held while a leaf; empty once split
  std::vector<uint32_t> order;                 ///< insertion number of each held vertex (ties go to the earliest)
  // Octant i: bit 0 the x half, bit 1 y, bit 2 z; a set bit is the upper half.
  std::unique_ptr<std::array<std::unique_ptr<VEKO_OctreeNode>, 8>> children;

  bool IsLeaf() const { return children == nullptr; }

  // A leaf's vertices rearranged as a balanced k-d tree for the search, made on the first query after an insert.
  struct Index {
    std::vector<engine::Vector3> points;
    std::vector<uint32_t> order;
    std::vector<uint8_t> axis;  ///< split axis of the subrange whose middle element sits at this slot
  };
  mutable std::unique_ptr<Index> index;
};
