/*
 * Checks how a RigidBody moves, sleeps, leaves the world and refuses bad values, and how a
 * TerrainCollider follows its height data. Most tests build a small scene, step it with Frames or
 * Seconds and then read the transform, the velocity or the log. Two kinds of change are told
 * apart: impulses, Sleep and SetActive show at once, while plain field edits and continuous forces
 * need a step. Tests that look at pushes alone switch gravity off first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PhysicsTestUtil.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"

using namespace engine;
using namespace physics_test;
using testing_support::WorldTest;

class RigidBodyTest : public WorldTest {};

TEST_F(RigidBodyTest, FallsUnderGravityAndRestsOnGround) {
  Ground(world);
  RigidBody& box = Box(world, "Crate", {0, 5, 0});
  Frames(1);
  EXPECT_LT(box.transform().position().y, 5.0f);
  Seconds(4);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(box.velocity().magnitude(), 0.0f, 0.05f);
}

TEST_F(RigidBodyTest, CentreOfMassFollowsCollidersUntilSetAndDecidesSpin) {
  SceneObject& o = world.CreateObject("Lever");
  o.transform().SetPosition({0, 10, 0});
  auto& a = o.AddComponent<BoxCollider>();
  a.center = {1, 0, 0};
  auto& rb = o.AddComponent<RigidBody>();
  rb.useGravity = false;
  EXPECT_NEAR(rb.centerOfMass().x, 1.0f, 1e-4f);
  rb.SetCenterOfMass({-1, 0, 0});
  EXPECT_NEAR(rb.worldCenterOfMass().x, -1.0f, 1e-4f);
  // A push through the centre of mass moves without turning; the same push at the origin turns.
  rb.AddForceAtPosition({0, 100, 0}, rb.worldCenterOfMass(), ForceMode::Impulse);
  EXPECT_NEAR(rb.angularVelocity().magnitude(), 0.0f, 1e-4f);
  // From the centre of mass at x = -1 to the origin the lever is (1, 0, 0), and (1, 0, 0) x (0, 1,
  // 0) = (0, 0, 1), a positive spin about z. No step has run, so the object is still where it was
  // placed.
  rb.AddForceAtPosition({0, 1, 0}, o.transform().position(), ForceMode::Impulse);
  EXPECT_GT(rb.angularVelocity().z, 0.0f);  // lifting right of the centre turns it counter-clockwise about z
  rb.ResetCenterOfMass();
  EXPECT_NEAR(rb.centerOfMass().x, 1.0f, 1e-4f);
}

TEST_F(RigidBodyTest, ForceModesChangeVelocityAsTheirUnitsSay) {
  struct Case {
    ForceMode mode;
    float expectedVy;  // after one 0.02 s step without gravity, mass 2, push 10
  };
  // In order the expected speeds are 0.1, 0.2, 5 and 10. The first two scale with the step time,
  // and only Force and Impulse divide by the mass.
  const Case cases[] = {{ForceMode::Force, 10 / 2.0f * 0.02f},
                        {ForceMode::Acceleration, 10 * 0.02f},
                        {ForceMode::Impulse, 10 / 2.0f},
                        {ForceMode::VelocityChange, 10}};
  for (const Case& c : cases) {
    RigidBody& rb = Ball(world, "Pushed", {0, 50, 0}, 0.5f, 2);
    rb.useGravity = false;
    Frames(1);
    rb.AddForce({0, 10, 0}, c.mode);
    Frames(1);
    EXPECT_NEAR(rb.velocity().y, c.expectedVy, 1e-3f) << static_cast<int>(c.mode);
    world.DestroyImmediate(&rb.sceneObject());
  }
}

TEST_F(RigidBodyTest, KinematicBodyIgnoresGravityAndPushesDynamicOnes) {
  Ground(world);
  // The pusher's underside is at 0.1, clear of the ground, so its height can stay at 0.6 only if
  // gravity leaves it alone. It travels from x = -2 to 1, and its front face meets the crate's
  // side at -0.5 after about 17 steps.
  RigidBody& pusher = Box(world, "Pusher", {-2, 0.6f, 0}, {1, 1, 1}, 100);
  pusher.isKinematic = true;
  RigidBody& crate = Box(world, "Crate", {0, 0.5f, 0});
  Frames(5);
  for (int i = 1; i <= 50; ++i) {
    pusher.MovePosition({-2 + 0.06f * i, 0.6f, 0});
    Frames(1);
  }
  EXPECT_NEAR(pusher.transform().position().y, 0.6f, 1e-4f);
  EXPECT_GT(crate.transform().position().x, 0.5f);
}

TEST_F(RigidBodyTest, RestingBodySleepsAndWakesOnForce) {
  Ground(world);
  RigidBody& box = Box(world, "Crate", {0, 0.5f, 0});
  Seconds(4);
  EXPECT_TRUE(box.IsSleeping());
  box.AddForce({0, 0, 50}, ForceMode::Impulse);
  // The push itself must wake the body; no step has run since.
  EXPECT_FALSE(box.IsSleeping());
  Frames(5);
  EXPECT_GT(box.transform().position().z, 0.1f);
  box.Sleep();
  EXPECT_TRUE(box.IsSleeping());
  box.WakeUp();
  EXPECT_FALSE(box.IsSleeping());
}

TEST_F(RigidBodyTest, MovingTheTransformTeleportsTheBody) {
  Ground(world);
  RigidBody& box = Box(world, "Crate", {0, 0.5f, 0});
  Frames(5);
  // The move is written to the transform, not through MovePosition, and the body must take it over
  // instead of putting its old place back. The ray further down checks that queries see the new
  // place too.
  box.transform().SetPosition({30, 3, 0});
  Frames(1);
  EXPECT_NEAR(box.transform().position().x, 30.0f, 1e-3f);
  EXPECT_LT(box.transform().position().y, 3.0f);  // and falls from there
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({30, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Crate");
}

TEST_F(RigidBodyTest, DisablingTheGroundOrTheBodyObjectTakesThemOutOfTheWorld) {
  SceneObject& ground = Ground(world);
  RigidBody& box = Box(world, "Crate", {0, 0.5f, 0});
  Frames(20);
  box.sceneObject().SetActive(false);
  // The ground has a collider but no RigidBody, so the count drops to 0 as soon as the crate is
  // switched off.
  EXPECT_EQ(world.GetSystem<PhysicsWorld>()->bodyCount(), 0);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Ground");
  box.sceneObject().SetActive(true);
  Frames(1);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
  // The crate must not go on resting on a contact that is gone. One second of free fall is about
  // 4.9 m, far past the -1 asked for.
  ground.GetComponent<BoxCollider>()->SetEnabled(false);
  Seconds(1);
  EXPECT_LT(box.transform().position().y, -1.0f);
}

TEST_F(RigidBodyTest, BadInputIsRefusedWithALineNamingTheObject) {
  RigidBody& rb = Ball(world, "Probe", {0, 5, 0});
  rb.useGravity = false;
  Frames(1);
  rb.SetMass(-3);
  EXPECT_TRUE(log.Contains("RigidBody on Probe: refused mass -3"));
  EXPECT_FLOAT_EQ(rb.mass, 1.0f);
  rb.AddForce({NAN, 0, 0});
  rb.SetVelocity({0, INFINITY, 0});
  EXPECT_TRUE(log.Contains("RigidBody on Probe: refused a force that is not finite"));
  Frames(2);
  EXPECT_TRUE(rb.transform().position().isFinite());
  EXPECT_TRUE(rb.velocity().isFinite());

  SceneObject& flat = world.CreateObject("Flat");
  flat.AddComponent<BoxCollider>().size = {1, 0, 1};
  Frames(1);  // field edits are picked up at the next step
  EXPECT_TRUE(log.Contains("BoxCollider on Flat: size (1, 0, 1) is empty"));
  SceneObject& point = world.CreateObject("Point");
  // Three equal points make a triangle without area, which leaves the mesh nothing to collide
  // with.
  point.AddComponent<MeshCollider>().SetMesh(std::vector<Vector3>{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                                             std::vector<int>{0, 1, 2});
  Frames(1);
  EXPECT_TRUE(log.Contains("MeshCollider on Point: the mesh has no usable triangles"));
  SceneObject& wheelObj = rb.sceneObject().CreateChild("BadWheel");
  auto& wheel = wheelObj.AddComponent<WheelCollider>();
  wheel.radius = -1;
  wheel.motorTorque = NAN;
  Frames(2);
  EXPECT_TRUE(log.Contains("WheelCollider on BadWheel"));
  EXPECT_TRUE(rb.velocity().isFinite());
  // This goes round the check in SetMass, so the value is caught at the next step and logged in
  // other words.
  rb.mass = -1;  // written straight into the field
  Frames(1);
  EXPECT_TRUE(log.Contains("RigidBody on Probe: mass -1 is not above 0"));
}

// Every component is checked: a NaN or an infinity in any one of them refuses the push, while huge finite
// values and a negative zero go through.
TEST_F(RigidBodyTest, APushWithAnyComponentNotFiniteIsRefused) {
  const float bad[] = {NAN, INFINITY, -INFINITY};
  int n = 0;
  for (int axis = 0; axis < 3; ++axis)
    for (float b : bad) {
      // Each of the nine balls has its own name, so a log line from an earlier one cannot satisfy
      // the check for a later one.
      const std::string name = "Pushed" + std::to_string(n++);
      RigidBody& rb = Ball(world, name.c_str(), {0, 50, 0}, 0.5f, 1);
      rb.useGravity = false;
      Frames(1);
      // The other two components are not zero, so a push applied in part would show up in the
      // velocity.
      Vector3 push{1, 2, 3};
      (axis == 0 ? push.x : axis == 1 ? push.y : push.z) = b;
      rb.AddForce(push, ForceMode::VelocityChange);
      EXPECT_EQ(rb.velocity().sqrMagnitude(), 0.0f) << name;
      EXPECT_TRUE(log.Contains("RigidBody on " + name + ": refused a force that is not finite")) << name;
    }
  RigidBody& rb = Ball(world, "Huge", {0, 50, 0}, 0.5f, 1);
  rb.useGravity = false;
  Frames(1);
  // The square of 1e30 overflows a float, so a finiteness check made on the squared length would
  // wrongly refuse this push.
  rb.AddForce({1e30f, -0.0f, -1e30f}, ForceMode::VelocityChange);
  EXPECT_FLOAT_EQ(rb.velocity().x, 1e30f);
  EXPECT_FALSE(log.Contains("RigidBody on Huge"));
}

TEST_F(RigidBodyTest, TerrainColliderMatchesTheTerrainHeights) {
  auto data = std::make_shared<TerrainData>();
  data->size = {100, 20, 100};
  data->SetHeightmapResolution(17);
  for (int z = 0; z < 17; ++z)
    for (int x = 0; x < 17; ++x) data->SetHeight01(x, z, x / 16.0f * 0.5f);  // a ramp up to 10 m along x
  data->SetAlphamapResolution(4, 4, 2);
  auto block = data->GetAlphamaps(0, 0, 4, 4);
  // The block is indexed row first, then column, then layer, while GetAlphamaps takes the column
  // first: cell (1, 2) here is read back below as GetAlphamaps(2, 1, 1, 1).
  block.at(1, 2, 0) = 0;
  block.at(1, 2, 1) = 1;
  data->SetAlphamaps(0, 0, block);
  SceneObject& t = world.CreateObject("Terrain");
  t.transform().SetPosition({-50, 0, -50});
  t.AddComponent<TerrainCollider>().terrainData = data;
  auto& terrain = t.AddComponent<Terrain>();
  terrain.terrainData = data;
  Frames(1);
  ASSERT_EQ(Terrain::activeTerrains().size(), 1u);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({25, 50, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, terrain.SampleHeight({25, 0, 0}), 0.02f);
  // World x 25 is 75 m along a terrain that starts at -50, so the height is 0.75 * 0.5 * 20 = 7.5.
  EXPECT_NEAR(hit.point.y, 7.5f, 0.02f);
  EXPECT_FLOAT_EQ(data->GetAlphamaps(2, 1, 1, 1).at(0, 0, 1), 1.0f);
  EXPECT_FLOAT_EQ(data->GetAlphamaps(0, 0, 1, 1).at(0, 0, 0), 1.0f);
  t.SetActive(false);
  EXPECT_TRUE(Terrain::activeTerrains().empty());
}
