#include "vehicle/Others/VEKO_Octree.h"

#include <algorithm>
#include <limits>

using engine::Vector3;

namespace {

// Boundaries count as inside, so a vertex on the plane between octants goes to the lower index.
bool ContainsClosed(const engine::Bounds& b, Vector3 p) {
  const Vector3 mn = b.min(), mx = b.max();
  return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

float Axis(Vector3 v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); }

struct Best {
  Vector3 point = Vector3::zero();
  float sqr = std::numeric_limits<float>::infinity();
  uint32_t order = std::numeric_limits<uint32_t>::max();
  void Offer(Vector3 v, uint32_t o, Vector3 p) {
    const float d = (v - p).sqrMagnitude();
    if (d < sqr || (d == sqr && o < order)) {
      sqr = d;
      order = o;
      point = v;
    }
  }
};

constexpr size_t kKdLeaf = 12;

struct KdPoint {
  Vector3 p;
  uint32_t order;
};

// Splits [b, e) at its middle along its widest axis, in place. Any balanced split gives the same answers: the
// search keeps the nearest point and breaks ties by insertion order, not by where a point sits.
void BuildKd(std::vector<KdPoint>& pts, std::vector<uint8_t>& axes, size_t b, size_t e) {
  if (e - b <= kKdLeaf) return;
  Vector3 mn = pts[b].p, mx = pts[b].p;
  for (size_t i = b + 1; i < e; ++i) {
    mn = Vector3::Min(mn, pts[i].p);
    mx = Vector3::Max(mx, pts[i].p);
  }
  const Vector3 ext = mx - mn;
  const int axis = ext.x >= ext.y && ext.x >= ext.z ? 0 : (ext.y >= ext.z ? 1 : 2);
  const size_t mid = b + (e - b) / 2;
  const auto first = pts.begin();
  std::nth_element(first + static_cast<long>(b), first + static_cast<long>(mid), first + static_cast<long>(e),
                   [axis](const KdPoint& l, const KdPoint& r) { return Axis(l.p, axis) < Axis(r.p, axis); });
  axes[mid] = static_cast<uint8_t>(axis);
  BuildKd(pts, axes, b, mid);
  BuildKd(pts, axes, mid + 1, e);
}

void SearchKd(const VEKO_OctreeNode::Index& ix, size_t b, size_t e, Vector3 p, Best& best) {
  if (e - b <= kKdLeaf) {
    for (size_t i = b; i < e; ++i) best.Offer(ix.points[i], ix.order[i], p);
    return;
  }
  const size_t mid = b + (e - b) / 2;
  const int axis = ix.axis[mid];
  best.Offer(ix.points[mid], ix.order[mid], p);
  const float diff = Axis(p, axis) - Axis(ix.points[mid], axis);
  const bool lowFirst = diff <= 0;
  SearchKd(ix, lowFirst ? b : mid + 1, lowFirst ? mid : e, p, best);
  // Equal distances still matter: an earlier-inserted vertex wins the tie.
  if (diff * diff <= best.sqr) SearchKd(ix, lowFirst ? mid + 1 : b, lowFirst ? e : mid, p, best);
}

const VEKO_OctreeNode::Index& LeafIndex(const VEKO_OctreeNode& node) {
  if (!node.index) {
    const size_t n = node.vertices.size();
    std::vector<KdPoint> pts(n);
    for (size_t i = 0; i < n; ++i) pts[i] = {node.vertices[i], node.order[i]};
    auto ix = std::make_unique<VEKO_OctreeNode::Index>();
    ix->axis.assign(n, 0);
    BuildKd(pts, ix->axis, 0, n);
    ix->points.resize(n);
    ix->order.resize(n);
    for (size_t i = 0; i < n; ++i) {
      ix->points[i] = pts[i].p;
      ix->order[i] = pts[i].order;
    }
    node.index = std::move(ix);
  }
  return *node.index;
}

// Nearer octants first; an octant is skipped only when its box lies farther than the best found, which can
// never change the answer.
void Search(const VEKO_OctreeNode& node, Vector3 p, Best& best) {
  if (node.IsLeaf()) {
    if (!node.vertices.empty()) {
      const auto& ix = LeafIndex(node);
      SearchKd(ix, 0, ix.points.size(), p, best);
    }
    return;
  }
  std::array<std::pair<float, int>, 8> near;
  for (int i = 0; i < 8; ++i)
    near[static_cast<size_t>(i)] = {(*node.children)[static_cast<size_t>(i)]->bounds.SqrDistance(p), i};
  std::sort(near.begin(), near.end());
  for (const auto& [d, i] : near)
    if (d <= best.sqr) Search(*(*node.children)[static_cast<size_t>(i)], p, best);
}

}  // namespace

VEKO_Octree::VEKO_Octree(engine::MeshFilter* meshFilter) {
  engine::Bounds b;
  if (meshFilter && meshFilter->sharedMesh()) b = meshFilter->sharedMesh()->bounds();
  root = std::make_unique<VEKO_OctreeNode>(b);
  root->meshFilter.Reset(meshFilter);
}

VEKO_Octree::VEKO_Octree(const engine::Bounds& bounds) : root(std::make_unique<VEKO_OctreeNode>(bounds)) {}

void VEKO_Octree::Insert(VEKO_OctreeNode& node, Vector3 vertex, int depth, uint32_t order) {
  if (node.IsLeaf()) {
    node.vertices.push_back(vertex);
    node.order.push_back(order);
    node.index.reset();
    if (static_cast<int>(node.vertices.size()) > maxVerticesPerNode && depth < maxDepth) {
      Subdivide(node);
      std::vector<Vector3> held;
      std::vector<uint32_t> heldOrder;
      held.swap(node.vertices);
      heldOrder.swap(node.order);
      for (size_t i = 0; i < held.size(); ++i) Insert(node, held[i], depth, heldOrder[i]);
    }
    return;
  }
  for (auto& child : *node.children)
    if (ContainsClosed(child->bounds, vertex)) {
      Insert(*child, vertex, depth + 1, order);
      return;
    }
  // Outside every octant (beyond the root's box): not stored.
}

engine::Bounds VEKO_Octree::ChildBounds(const engine::Bounds& bounds, int i) {
  const Vector3 c = bounds.center, size = bounds.size();
  const Vector3 quarter = size * 0.25f;
  const Vector3 centre{c.x + ((i & 1) ? quarter.x : -quarter.x), c.y + ((i & 2) ? quarter.y : -quarter.y),
                       c.z + ((i & 4) ? quarter.z : -quarter.z)};
  return engine::Bounds(centre, size * 0.5f);
}

void VEKO_Octree::Subdivide(VEKO_OctreeNode& node) {
  node.children = std::make_unique<std::array<std::unique_ptr<VEKO_OctreeNode>, 8>>();
  for (int i = 0; i < 8; ++i)
    (*node.children)[static_cast<size_t>(i)] = std::make_unique<VEKO_OctreeNode>(ChildBounds(node.bounds, i));
}

VEKO_Octree::Kept VEKO_Octree::KeptBelowSplitRoot(Vector3 vertex, std::span<const Vector3> all) const {
  // The path Insert takes: the first octant holding the vertex, level by level; nodes at maxDepth never split.
  std::vector<engine::Bounds> path;  // the nodes below the root the vertex went through
  engine::Bounds b = root->bounds;
  for (int depth = 0; depth < maxDepth; ++depth) {
    int into = -1;
    for (int i = 0; i < 8 && into < 0; ++i)
      if (const engine::Bounds child = ChildBounds(b, i); ContainsClosed(child, vertex)) {
        into = i;
        b = child;
      }
    if (into >= 0) {
      path.push_back(b);
      continue;
    }
    // Dropped where it stands, unless a node above it is a leaf: one whose box holds too few vertices to split.
    for (const engine::Bounds& node : path) {
      int held = 0;
      for (const Vector3& v : all)
        if (ContainsClosed(node, v) && ++held > maxVerticesPerNode) break;
      if (held <= maxVerticesPerNode) return Kept::Yes;
    }
    return depth == 0 ? Kept::No : Kept::Unknown;
  }
  return Kept::Yes;
}

Vector3 VEKO_Octree::FindNearestVertex(const VEKO_OctreeNode& node, Vector3 point) {
  Best best;
  Search(node, point, best);
  return best.point;
}
