/*
 * Hangs boxes on fixed and configurable joints, steps the world and compares the resulting poses
 * with the starting ones. A joint without a connected body holds its box to the world, otherwise
 * to the other body. The tests cover locked, limited and freed axes, a moving carrier, mass
 * scaling and breaking under load.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestUtil.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"

using namespace engine;
using namespace physics_test;
using testing_support::WorldTest;

class JointTest : public WorldTest {};

TEST_F(JointTest, FixedJointToTheWorldHoldsTheBodyUp) {
  RigidBody& box = Box(world, "Hanging", {0, 5, 0});
  box.sceneObject().AddComponent<FixedJoint>();
  Seconds(2);
  EXPECT_NEAR(box.transform().position().y, 5.0f, 0.02f);
}

TEST_F(JointTest, LockedAndLimitedAxesConstrainTheBody) {
  RigidBody& box = Box(world, "Slider", {0, 5, 0});
  auto& j = box.sceneObject().AddComponent<ConfigurableJoint>();
  j.xMotion = j.zMotion = ConfigurableJoint::Motion::Locked;
  j.yMotion = ConfigurableJoint::Motion::Limited;
  j.linearLimit.limit = 0.5f;
  j.angularXMotion = j.angularYMotion = j.angularZMotion = ConfigurableJoint::Motion::Locked;
  // The sideways push must be absorbed by the locked x axis. Unconstrained, 3 m/s would carry the
  // box 6 m in the two seconds.
  box.SetVelocity({3, 0, 0});
  Seconds(2);
  Vector3 p = box.transform().position();
  EXPECT_NEAR(p.y, 4.5f, 0.05f);  // drops to the limit
  EXPECT_NEAR(p.x, 0.0f, 0.05f);
  EXPECT_NEAR(Quaternion::Angle(box.transform().rotation(), Quaternion::identity()), 0.0f, 1.0f);
}

TEST_F(JointTest, ConnectedBodyCarriesTheJointBodyAlong) {
  RigidBody& carrier = Box(world, "Carrier", {0, 5, 0}, Vector3::one(), 100);
  carrier.isKinematic = true;
  RigidBody& part = Box(world, "Part", {0, 3.5f, 0}, {0.5f, 0.5f, 0.5f}, 1);
  auto& j = part.sceneObject().AddComponent<ConfigurableJoint>();
  j.connectedBody = &carrier;
  j.xMotion = j.yMotion = j.zMotion = ConfigurableJoint::Motion::Locked;
  j.angularXMotion = j.angularYMotion = j.angularZMotion = ConfigurableJoint::Motion::Locked;
  // Steps once before the carrier moves, so the joint is built from the starting poses and keeps
  // their offset of 3.5 − 5 = −1.5 in y.
  Frames(1);
  for (int i = 1; i <= 50; ++i) {
    // The target advances 0.04 per frame and ends at x = 2. The later check that the carrier
    // passed 1.5 matters because a zero offset would also hold if neither body had moved.
    carrier.MovePosition({0.04f * i, 5, 0});
    Frames(1);
  }
  Vector3 offset = part.transform().position() - carrier.transform().position();
  EXPECT_NEAR(offset.x, 0.0f, 0.05f);
  EXPECT_NEAR(offset.y, -1.5f, 0.05f);
  EXPECT_GT(carrier.transform().position().x, 1.5f);
  EXPECT_NEAR(j.connectedAnchor.y, -1.5f, 1e-3f);  // taken from the poses when built
}

TEST_F(JointTest, ZeroConnectedMassScaleLeavesTheConnectedBodyUnmoved) {
  RigidBody& anchor = Box(world, "Anchor", {0, 5, 0}, Vector3::one(), 1);
  anchor.useGravity = false;
  RigidBody& weight = Box(world, "Weight", {0, 3.5f, 0}, Vector3::one(), 50);
  auto& j = weight.sceneObject().AddComponent<FixedJoint>();
  j.connectedBody = &anchor;
  // With zero scale the light anchor does not yield to the joint, although the weight is 50 times
  // heavier. At equal scales the pair would fall almost freely, nearly 5 m in the second, since
  // only the anchor is without gravity.
  j.connectedMassScale = 0;
  Seconds(1);
  EXPECT_NEAR(anchor.transform().position().y, 5.0f, 0.01f);
  EXPECT_NEAR(weight.transform().position().y, 3.5f, 0.05f);
}

TEST_F(JointTest, FreeingMotionsAtRunTimeReleasesTheBody) {
  RigidBody& box = Box(world, "Part", {0, 5, 0});
  auto& j = box.sceneObject().AddComponent<ConfigurableJoint>();
  j.xMotion = j.yMotion = j.zMotion = ConfigurableJoint::Motion::Locked;
  Seconds(0.5f);
  EXPECT_NEAR(box.transform().position().y, 5.0f, 0.02f);
  // The change has to reach a joint that is already built and holding. Half a second of free fall
  // is about 1.2 m, which puts the box near 3.8, below the 4.0 limit.
  j.yMotion = ConfigurableJoint::Motion::Free;
  Seconds(0.5f);
  EXPECT_LT(box.transform().position().y, 4.0f);
}

TEST_F(JointTest, ExceedingTheBreakForceDestroysTheJoint) {
  RigidBody& box = Box(world, "Heavy", {0, 5, 0}, Vector3::one(), 10);
  auto& j = box.sceneObject().AddComponent<FixedJoint>();
  j.breakForce = 50;  // less than its weight
  // The joint is destroyed while the world steps, which leaves j dangling. The handle can still be
  // tested afterwards, so j must not be used past this point.
  Ref<Joint> handle(&j);
  // Holding 10 kg takes about 98 N, nearly twice the break force, so the weight alone breaks the
  // joint.
  Seconds(1);
  EXPECT_FALSE(handle);
  EXPECT_TRUE(log.Contains("FixedJoint on Heavy broke"));
  EXPECT_LT(box.transform().position().y, 4.0f);
}
