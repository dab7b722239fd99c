#pragma once
// Vertices of one body mesh in its local space, split into octants, answering "which vertex is nearest".
#include <cstdint>
#include <memory>
#include <span>

#include "vehicle/Others/VEKO_OctreeNode.h"

class VEKO_Octree {
 public:
  // The root covers the filter's mesh bounds; an empty box without a mesh.
  explicit VEKO_Octree(engine::MeshFilter* meshFilter);
  explicit VEKO_Octree(const engine::Bounds& bounds);

  std::unique_ptr<VEKO_OctreeNode> root;
  int maxDepth = 20;              ///< a node this deep never splits
  int maxVerticesPerNode = 5000;  ///< a leaf holding more than this splits

  void Insert(engine::Vector3 vertex) { Insert(*root, vertex, 0, inserted_++); }
  void Insert(VEKO_OctreeNode& node, engine::Vector3 vertex, int depth) { Insert(node, vertex, depth, inserted_++); }
  static void Subdivide(VEKO_OctreeNode& node);
  // Octant `i`'s box of a node covering `bounds`, as Subdivide makes it.
  static engine::Bounds ChildBounds(const engine::Bounds& bounds, int i);

  // Whether `vertex`, one of `all`, would be stored by a tree of `all` whose root has split: a vertex that fits
  // no octant on its way down is dropped, unless a node on its way holds too few of `all` to have split.
  // Unknown when that cannot be told without building the tree.
  enum class Kept { Yes, No, Unknown };
  Kept KeptBelowSplitRoot(engine::Vector3 vertex, std::span<const engine::Vector3> all) const;

  // The stored vertex nearest `point`; of equally near ones the first inserted, as a scan in insertion order
  // finds it. Zero for an empty tree. Queries build per-leaf indexes, so one tree is queried from one thread.
  engine::Vector3 FindNearestVertex(engine::Vector3 point) const { return FindNearestVertex(*root, point); }
  static engine::Vector3 FindNearestVertex(const VEKO_OctreeNode& node, engine::Vector3 point);

 private:
  void Insert(VEKO_OctreeNode& node, engine::Vector3 vertex, int depth, uint32_t order);
  uint32_t inserted_ = 0;
};
