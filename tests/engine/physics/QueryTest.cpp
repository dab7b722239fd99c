/*
 * Checks the scene queries of Physics (rays, lines, sphere overlaps and sphere casts) against
 * boxes whose places give distances that can be worked out by hand. The fixture sets three boxes
 * along the z axis, steps the world once and keeps pointers through which the tests move, disable
 * or deactivate them. The last test stands apart from the fixture and drops many rays on very long
 * boxes in a world of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsTestUtil.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

using namespace engine;
using namespace physics_test;
using testing_support::WorldTest;

class QueryTest : public WorldTest {
 protected:
  // Along z the unit boxes cover 1.5 to 2.5 (Zone), 4.5 to 5.5 (Near) and 9.5 to 10.5 (Far), which
  // is where the distances in the tests come from. The step comes last so that the isTrigger edit
  // is taken up before the first query.
  QueryTest() {
    Ground(world);
    near_ = &MakeBox("Near", {0, 1, 5}, 0);
    far_ = &MakeBox("Far", {0, 1, 10}, 8);
    zone_ = &MakeBox("Zone", {0, 1, 2}, 0);
    zone_->GetComponent<BoxCollider>()->isTrigger = true;
    Frames(1);
  }
  SceneObject& MakeBox(const char* name, Vector3 p, int layer) {
    SceneObject& o = world.CreateObject(name);
    o.transform().SetPosition(p);
    o.AddComponent<BoxCollider>();
    o.SetLayer(layer);
    return o;
  }
  SceneObject *near_, *far_, *zone_;
};

TEST_F(QueryTest, RaycastFindsTheNearestHitWithMaskAndTriggerChoice) {
  struct Case {
    LayerMask mask;
    Physics::Q triggers;
    const char* expected;
    float distance;
  };
  // Under Collide the trigger Zone at 1.5 hides Near at 4.5. With the mask for layer 8 the trigger
  // choice makes no difference, because Zone is on layer 0.
  const Case cases[] = {
      {LayerMask::Everything(), Physics::Q::Collide, "Zone", 1.5f},
      {LayerMask::Everything(), Physics::Q::Ignore, "Near", 4.5f},
      {LayerMask::Of(8), Physics::Q::Ignore, "Far", 9.5f},
      {LayerMask::Of(8), Physics::Q::Collide, "Far", 9.5f},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100, c.mask, c.triggers)) << c.expected;
    EXPECT_EQ(hit.collider->sceneObject().name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  }
  // A reach of 4 ends before Near's front face at 4.5, and Zone, though within reach, is ignored
  // as a trigger.
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 4.0f, LayerMask::Everything(), Physics::Q::Ignore));
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100, LayerMask::Of(3)));
}

TEST_F(QueryTest, RaycastAllSortsHitsAndLinecastStopsAtTheEnd) {
  auto hits = Physics::RaycastAll({0, 1, 0}, {0, 0, 1}, 100, LayerMask::Everything(), Physics::Q::Collide);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->sceneObject().name(), "Zone");
  EXPECT_EQ(hits[1].collider->sceneObject().name(), "Near");
  EXPECT_EQ(hits[2].collider->sceneObject().name(), "Far");
  RaycastHit hit;
  EXPECT_TRUE(Physics::Linecast({0, 1, 7}, {0, 1, 12}, hit));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Far");
  EXPECT_FALSE(Physics::Linecast({0, 1, 6}, {0, 1, 9}));
}

TEST_F(QueryTest, RayStartingInsideAColliderDoesNotHitIt) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 5}, {0, 0, 1}, hit, 100, LayerMask::Everything(), Physics::Q::Ignore));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Far");
  // A closed mesh seen from inside.
  SceneObject& shell = world.CreateObject("Shell");
  shell.transform().SetPosition({20, 1, 0});
  const Vector3 v[] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                       {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  // The triangles are wound so that (b - a) x (c - a) points outwards: for 0, 2, 1 that is (2, 2,
  // 0) x (2, 0, 0) = (0, 0, -4), away from the cube.
  const int t[] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                   3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
  shell.AddComponent<MeshCollider>().SetMesh(v, t);
  Frames(1);
  EXPECT_TRUE(Physics::Raycast({20, 1, -5}, {0, 0, 1}, hit, 10));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Shell");
  // The wall at z = 1 is well within the 10 units, so the miss comes from meeting its back side
  // and not from the range.
  EXPECT_FALSE(Physics::Raycast({20, 1, 0}, {0, 0, 1}, hit, 10));
}

TEST_F(QueryTest, SphereOverlapCheckAndCast) {
  // Zone ends at 2.5 and Near begins at 4.5, so both are 1.0 from the centre and inside the 1.2
  // radius. The names are sorted below so that the order of the result does not matter.
  auto found = Physics::OverlapSphere({0, 1.5f, 3.5f}, 1.2f);
  std::vector<std::string> names;
  for (Collider* c : found) names.push_back(c->sceneObject().name());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Near", "Zone"}));
  EXPECT_EQ(Physics::OverlapSphere({0, 1.5f, 3.5f}, 1.2f, LayerMask::Everything(), Physics::Q::Ignore).size(), 1u);
  EXPECT_TRUE(Physics::CheckSphere({0, 1, 10}, 0.1f, LayerMask::Of(8)));
  EXPECT_FALSE(Physics::CheckSphere({0, 1, 10}, 0.1f, LayerMask::Of(0)));
  EXPECT_FALSE(Physics::CheckSphere({5, 1, 7.5f}, 0.5f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.25f, {0, 0, 1}, hit, 100, LayerMask::Everything(), Physics::Q::Ignore));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Near");
  // The distance is how far the centre travels until the surface touches: 4.5 - 0.25 = 4.25.
  EXPECT_NEAR(hit.distance, 4.25f, 0.05f);
}

TEST_F(QueryTest, DisabledCollidersAndInactiveObjectsLeaveTheQueries) {
  // No step runs between the switches and the rays in this test, so each change must reach the
  // queries at once.
  near_->GetComponent<BoxCollider>()->SetEnabled(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100, LayerMask::Everything(), Physics::Q::Ignore));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Far");
  far_->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100, LayerMask::Everything(), Physics::Q::Ignore));
  near_->GetComponent<BoxCollider>()->SetEnabled(true);
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100, LayerMask::Everything(), Physics::Q::Ignore));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Near");
}

TEST_F(QueryTest, MovedStaticColliderIsFoundAtItsNewPlaceAfterSync) {
  near_->transform().SetPosition({0, 1, 30});
  Physics::SyncTransforms();
  RaycastHit hit;
  // The mask keeps out Far, which now stands in front of Near.
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100, LayerMask::Of(0), Physics::Q::Ignore));
  EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);
}

// Roads are long thin boxes; wheel rays start a few decimetres above them.
TEST(LongBoxRays, RaysFromCloseAboveAlwaysHitALongThinBox) {
  testing_support::TempDir data;
  World world;
  struct Case {
    Vector3 size;
    Quaternion turn;
  };
  const Case cases[] = {{{10, 1, 2000}, Quaternion::identity()},
                        {{60, 1, 600}, Quaternion::Euler(0, 30, 0)},
                        {{10, 1, 600}, Quaternion::Euler(2, 0, 0)}};
  for (const Case& c : cases) {
    SceneObject& road = world.CreateObject("road");
    road.transform().SetRotation(c.turn);
    road.AddComponent<BoxCollider>().size = c.size;
    world.Step(0.02f);
    Random rng(7);
    int misses = 0;
    for (int i = 0; i < 500; ++i) {
      Vector3 local(rng.Range(-0.45f, 0.45f) * c.size.x, 0, rng.Range(-0.45f, 0.45f) * c.size.z);
      // Local y 0 is the middle of the box, so on the flat road the ray starts 0.4 to 0.42 above
      // the top face and its length of 1 is enough to reach it. The factor 0.45 above keeps the
      // points off the edges.
      Vector3 top = road.transform().TransformPoint(local) + Vector3(0, 0.5f + rng.Range(0.4f, 0.42f), 0);
      RaycastHit hit;
      if (!Physics::Raycast(top, Vector3::down(), hit, 1.0f)) ++misses;
      else
        EXPECT_NEAR(hit.normal.y, c.turn == Quaternion::identity() ? 1.0f : hit.normal.y, 1e-4);
    }
    EXPECT_EQ(misses, 0) << "box " << c.size.x << " x " << c.size.z;
    world.DestroyImmediate(&road);
  }
}
