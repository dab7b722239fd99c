/*
 * Checks that a constrained body follows its sources. Switching the constraint on records where
 * the body sits relative to them, and each later Apply(), direct or through a frame, rebuilds its
 * pose from the weighted sources.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParentConstraint.h"
#include "engine/core/SceneObject.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::WorldTest;

namespace {
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

class ParentConstraintTest : public WorldTest {};

TEST_F(ParentConstraintTest, FollowsTheSourceWithTheOffsetsItHadWhenSwitchedOn) {
  SceneObject& source = world.CreateObject("Anchor");
  SceneObject& body = world.CreateObject("Body");
  body.transform().SetPosition({0, 1, 2});
  auto& c = body.AddComponent<ParentConstraint>();
  // The second value is the source's weight.
  c.AddSource({Ref<Transform>(&source.transform()), 1});
  world.Run(1, 0.02f);
  ExpectNear(body.transform().position(), {0, 1, 2});  // inactive: nothing moves

  // Must come before the source moves: the offset is taken here, while the source is still at the
  // origin.
  c.SetConstraintActive(true);
  source.transform().SetPosition({5, 0, 0});
  source.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  world.Run(1, 0.02f);
  // The offset (0, 1, 2) turns with the source: +z becomes +x.
  ExpectNear(body.transform().position(), {7, 1, 0});
  EXPECT_NEAR(Quaternion::Angle(body.transform().rotation(), source.transform().rotation()), 0, 0.01f);
}

TEST_F(ParentConstraintTest, SourcesBlendByWeightAndAZeroWeightIsLeftOut) {
  SceneObject& a = world.CreateObject("A");
  SceneObject& b = world.CreateObject("B");
  SceneObject& body = world.CreateObject("Body");
  auto& c = body.AddComponent<ParentConstraint>();
  c.AddSource({Ref<Transform>(&a.transform()), 1});
  c.AddSource({Ref<Transform>(&b.transform()), 1});
  // Everything is at the origin at this point, so the offsets are zero and the results are plain
  // averages: (2, 0, 0) and (0, 0, 4) give (1, 0, 2).
  c.SetConstraintActive(true);
  a.transform().SetPosition({2, 0, 0});
  b.transform().SetPosition({0, 0, 4});
  c.Apply();
  ExpectNear(body.transform().position(), {1, 0, 2});
  c.sources[1].weight = 0;
  c.Apply();
  ExpectNear(body.transform().position(), {2, 0, 0});
  // With one source gone and the other at weight zero nothing is left to follow, so the body keeps
  // its last position and does not jump to the origin.
  world.DestroyImmediate(&a);
  c.Apply();  // a destroyed source counts as none
  ExpectNear(body.transform().position(), {2, 0, 0});
}
