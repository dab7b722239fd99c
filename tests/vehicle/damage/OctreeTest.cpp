// The nearest-vertex octree: when leaves split, where boundary vertices go, and answers equal to a scan.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "vehicle/Others/VEKO_Octree.h"

using engine::Vector3;

namespace {

// Checks VEKO_Octree through its public nodes and its answers. Each test builds trees over Unit(),
// which reaches from -1 to 1 on each axis, so the random points fill it. Two tests walk the
// children to see where vertices landed; the last holds FindNearestVertex to Scan, the plain
// search used as reference.
engine::Bounds Unit() { return engine::Bounds({0, 0, 0}, {2, 2, 2}); }

// The strict comparison keeps the earliest of equally near vertices; an empty list gives zero, as
// the tree must.
Vector3 Scan(const std::vector<Vector3>& v, Vector3 p) {
  Vector3 best = Vector3::zero();
  float d = std::numeric_limits<float>::infinity();
  for (const Vector3& x : v)
    if ((x - p).sqrMagnitude() < d) {
      d = (x - p).sqrMagnitude();
      best = x;
    }
  return best;
}

}  // namespace

TEST(Octree, LeafSplitsPastFiveThousandAndBoundaryGoesLow) {
  VEKO_Octree tree(Unit());
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> u(-1, 1);
  for (int i = 0; i < 5000; ++i) tree.Insert({u(rng), u(rng), u(rng)});
  EXPECT_TRUE(tree.root->IsLeaf());
  EXPECT_EQ(tree.root->vertices.size(), 5000u);
  tree.Insert({0, 0, 0});  // on every dividing plane
  ASSERT_FALSE(tree.root->IsLeaf());
  EXPECT_TRUE(tree.root->vertices.empty());
  size_t total = 0;
  for (const auto& c : *tree.root->children) total += c->vertices.size();
  EXPECT_EQ(total, 5001u);
  const auto& low = (*tree.root->children)[0]->vertices;
  EXPECT_NE(std::find(low.begin(), low.end(), Vector3::zero()), low.end());
}

TEST(Octree, NodeAtMaximumDepthKeepsGrowing) {
  VEKO_Octree tree(Unit());
  tree.maxDepth = 2;
  tree.maxVerticesPerNode = 4;
  // Equal points share a child however often nodes split, so only maxDepth ends the splitting, and
  // the leaf there must hold all 50 despite the limit of 4.
  for (int i = 0; i < 50; ++i) tree.Insert({0.9f, 0.9f, 0.9f});
  const VEKO_OctreeNode* n = tree.root.get();
  int depth = 0;
  while (!n->IsLeaf()) {
    n = (*n->children)[7].get();
    ++depth;
  }
  EXPECT_EQ(depth, 2);
  EXPECT_EQ(n->vertices.size(), 50u);
}

TEST(Octree, AnswersEqualALinearScan) {
  VEKO_Octree empty(Unit());
  EXPECT_EQ(empty.FindNearestVertex({0.3f, 0, 0}), Vector3::zero());

  VEKO_Octree tree(Unit());
  tree.maxVerticesPerNode = 16;  // a deep tree
  std::vector<Vector3> verts;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-1, 1);
  for (int i = 0; i < 4000; ++i) {
    // A coarse grid gives many equally near vertices: the first inserted must win, as in the scan.
    const Vector3 v{std::round(u(rng) * 8) / 8, std::round(u(rng) * 8) / 8, std::round(u(rng) * 8) / 8};
    verts.push_back(v);
    tree.Insert(v);
  }
  for (int q = 0; q < 500; ++q) {
    // Odd rounds also query outside the bounds, up to 1.5. Even rounds use a grid of sixteenths: z
    // = 0.0625 lies midway between vertex planes 0 and 0.125, which provokes ties.
    const Vector3 p = q % 2 ? Vector3{u(rng) * 1.5f, u(rng) * 1.5f, u(rng) * 1.5f}
                            : Vector3{std::round(u(rng) * 16) / 16, std::round(u(rng) * 16) / 16, 0.0625f};
    EXPECT_EQ(tree.FindNearestVertex(p), Scan(verts, p)) << q;
  }
}
