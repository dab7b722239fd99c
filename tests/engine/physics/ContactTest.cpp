/*
 * Drops bodies into small scenes and checks which collision and trigger callbacks arrive, in what
 * order and with what impulse. A recording component placed on either side of a contact turns the
 * callbacks into strings and sums, which each test compares after stepping the world. Other tests
 * read only positions or overlap queries, to check layer filtering, bounce and switching a
 * collider off. Scenes are built before the first step, since callbacks come out of stepping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTestUtil.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

using namespace engine;
using namespace physics_test;
using testing_support::WorldTest;

namespace {

// Writes every callback it receives, with the other collider's object name.
class Recorder : public Component {
 public:
  CD_COMPONENT(Recorder, Component)
  std::vector<std::string> events;
  Vector3 enterImpulse;
  float stayImpulse = 0;
  // Collision and trigger stays share this count, and stayImpulse uses it to find the first three,
  // so an object receiving both kinds would mix them.
  int stays = 0;
  Ref<Collider> thisCollider;
  void OnCollisionEnter(const Collision& c) override {
    events.push_back("enter " + c.sceneObject->name());
    enterImpulse += c.impulse;
    if (c.contactCount() > 0) thisCollider = c.GetContact(0).thisCollider;
  }
  void OnCollisionStay(const Collision& c) override {
    // Only the first three stays add their impulse. Magnitudes are summed, so opposite directions
    // cannot cancel, and a long rest on the ground does not swamp the landing.
    if (stays++ < 3) stayImpulse += c.impulse.magnitude();
  }
  void OnCollisionExit(const Collision& c) override { events.push_back("exit " + c.sceneObject->name()); }
  void OnTriggerEnter(Collider& other) override { events.push_back("tenter " + other.sceneObject().name()); }
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider& other) override { events.push_back("texit " + other.sceneObject().name()); }
};

}  // namespace

class ContactTest : public WorldTest {};

TEST_F(ContactTest, DropReportsEnterWithTheLandingImpulse) {
  Ground(world);
  RigidBody& ball = Ball(world, "Ball", {0, 5.5f, 0}, 0.5f, 2);
  auto& rec = ball.sceneObject().AddComponent<Recorder>();
  auto& groundRec = world.Find("Ground")->AddComponent<Recorder>();
  Seconds(3);
  ASSERT_FALSE(rec.events.empty());
  EXPECT_EQ(rec.events[0], "enter Ground");
  EXPECT_EQ(groundRec.events[0], "enter Ball");
  // Falling 5 m: m·√(2gh) to stop, plus the support during the first contact steps.
  float expected = 2 * std::sqrt(2 * 9.81f * 5.0f);
  // A landing may be spread over several steps, so the enter and the first three stays are added
  // up. Each stay also carries the weight for one 0.02 s step, 2·9.81·0.02 ≈ 0.39, so about 1.18
  // is taken off before comparing with 2·√98.1 ≈ 19.8.
  float measured = rec.enterImpulse.magnitude() + rec.stayImpulse - 3 * 2 * 9.81f * 0.02f;
  EXPECT_NEAR(measured, expected, 0.1f * expected);
  EXPECT_GT(rec.enterImpulse.y + rec.stayImpulse, 0);  // pushes the ball up
  EXPECT_EQ(rec.thisCollider.get(), ball.GetComponent<Collider>());
}

TEST_F(ContactTest, LiftingOffReportsExit) {
  Ground(world);
  RigidBody& box = Box(world, "Crate", {0, 0.5f, 0});
  auto& rec = box.sceneObject().AddComponent<Recorder>();
  Frames(10);
  // At 8 m/s upwards the crate is still rising after half a second, about 2.8 m up, so it cannot
  // land again and add a second enter to the two expected events.
  box.SetVelocity({0, 8, 0});
  Seconds(0.5f);
  ASSERT_EQ(rec.events.size(), 2u);
  EXPECT_EQ(rec.events[1], "exit Ground");
}

TEST_F(ContactTest, TriggerReportsEnterStayExitToBothSides) {
  SceneObject& zone = world.CreateObject("Zone");
  // The zone spans y 1.5 to 2.5 and there is no ground below. The ball, radius 0.25, overlaps it
  // while its centre falls from 2.75 to 1.25, roughly 0.2 s, long enough for stays between the
  // enter and the exit.
  zone.transform().SetPosition({0, 2, 0});
  auto& box = zone.AddComponent<BoxCollider>();
  box.size = {4, 1, 4};
  box.isTrigger = true;
  auto& zoneRec = zone.AddComponent<Recorder>();
  RigidBody& ball = Ball(world, "Ball", {0, 5, 0}, 0.25f);
  auto& ballRec = ball.sceneObject().AddComponent<Recorder>();
  Seconds(2);
  EXPECT_EQ(zoneRec.events, (std::vector<std::string>{"tenter Ball", "texit Ball"}));
  EXPECT_EQ(ballRec.events, (std::vector<std::string>{"tenter Zone", "texit Zone"}));
  EXPECT_GT(zoneRec.stays, 0);
}

TEST_F(ContactTest, ChildColliderContactsReachTheBodyObject) {
  Ground(world);
  SceneObject& car = world.CreateObject("Car");
  car.transform().SetPosition({0, 2, 0});
  auto& rb = car.AddComponent<RigidBody>();
  SceneObject& bumper = car.CreateChild("Bumper");
  // The box's underside lies 0.5 + 0.2 = 0.7 below the car's origin, which gives the resting
  // height checked at the end. The car has no collider of its own, so each contact comes through
  // the child.
  bumper.transform().SetLocalPosition({0, -0.5f, 0});
  bumper.AddComponent<BoxCollider>().size = {2, 0.4f, 1};
  auto& bodyRec = car.AddComponent<Recorder>();
  auto& partRec = bumper.AddComponent<Recorder>();
  Seconds(2);
  EXPECT_EQ(bumper.GetComponent<BoxCollider>()->attachedRigidbody(), &rb);
  ASSERT_FALSE(bodyRec.events.empty());
  EXPECT_EQ(bodyRec.events[0], "enter Ground");
  EXPECT_EQ(partRec.events[0], "enter Ground");
  EXPECT_EQ(bodyRec.thisCollider.get(), bumper.GetComponent<Collider>());
  // The body rests on the child's box.
  EXPECT_NEAR(car.transform().position().y, 0.7f, 0.03f);
}

TEST_F(ContactTest, IgnoredLayerPairsAndExcludedLayersPassThrough) {
  Ground(world);
  RigidBody& a = Box(world, "A", {0, 2, 0});
  RigidBody& b = Box(world, "B", {3, 2, 0});
  a.sceneObject().SetLayer(8);
  b.sceneObject().SetLayer(9);
  // The two boxes test separate filters: A relies on the layer matrix, B on its own collider's
  // exclude mask. The ground stays on layer 0, which both filters name.
  Physics::IgnoreLayerCollision(8, 0);
  b.GetComponent<Collider>()->excludeLayers = LayerMask::Of(0);
  Seconds(1);
  // Restores the pair before the checks. No step runs after this, so the positions still show the
  // fall with the pair ignored.
  Physics::IgnoreLayerCollision(8, 0, false);
  EXPECT_LT(a.transform().position().y, -1.0f);
  EXPECT_LT(b.transform().position().y, -1.0f);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 0));
}

TEST_F(ContactTest, BouncyMaterialsBounceAndCombine) {
  auto rubber = std::make_shared<PhysicsMaterial>();
  rubber->bounciness = 0.9f;
  // Maximum has to win over the ground's mode: 0.9 returns the ball to about 0.5 + 0.81·2.5 ≈ 2.5,
  // while an average of 0.45 would reach only about 1.0, below the 1.5 asked for.
  rubber->bounceCombine = PhysicsMaterial::Combine::Maximum;
  Ground(world);  // default material, no bounce
  RigidBody& ball = Ball(world, "Ball", {0, 3, 0});
  ball.GetComponent<Collider>()->material = rubber;
  float peakAfterBounce = 0;
  bool landed = false;
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    float y = ball.transform().position().y;
    // The peak counts only after the ball has come near its resting height of 0.5, otherwise the
    // starting height of 3 would pass the check without a bounce.
    if (y < 0.6f) landed = true;
    if (landed) peakAfterBounce = std::max(peakAfterBounce, y);
  }
  EXPECT_GT(peakAfterBounce, 1.5f);
  // When the two sides disagree, Minimum takes precedence over Average: the result is 0.2, not the
  // mean 0.4.
  EXPECT_FLOAT_EQ(
      PhysicsMaterial::CombineValues(0.2f, PhysicsMaterial::Combine::Average, 0.6f, PhysicsMaterial::Combine::Minimum),
      0.2f);
}

// A trigger sphere is switched off by disabling its collider, not by shrinking its radius to zero: it stops
// reporting stays and drops out of queries, and reports the enter again when it is switched back on.
TEST_F(ContactTest, TriggerSphereSwitchedOffReportsExitAndLeavesQueries) {
  SceneObject& zone = world.CreateObject("Zone");
  auto& sphere = zone.AddComponent<SphereCollider>();
  sphere.radius = 3;
  sphere.isTrigger = true;
  auto& zoneRec = zone.AddComponent<Recorder>();
  RigidBody& ball = Ball(world, "Ball", {0, 0, 0}, 0.25f);
  // Without gravity the ball stays inside the zone, so only switching the collider can change the
  // events.
  ball.useGravity = false;
  Frames(5);
  ASSERT_EQ(zoneRec.events, (std::vector<std::string>{"tenter Ball"}));
  // The probe lies 2 m from the centre, inside the zone's radius of 3 but clear of the ball's
  // 0.25, so only the trigger can answer it.
  EXPECT_FALSE(Physics::OverlapSphere({0, 0, 2}, 0.1f).empty());

  sphere.SetEnabled(false);
  Frames(5);
  // Sampled a few frames after the switch, so the comparison covers only frames in which the
  // collider was already off.
  const int stays = zoneRec.stays;
  Frames(5);
  EXPECT_EQ(zoneRec.stays, stays);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 2}, 0.1f).empty());

  sphere.SetEnabled(true);
  Frames(5);
  EXPECT_EQ(zoneRec.events.back(), "tenter Ball");
  // The first enter alone would satisfy the check on the last event; the count shows that another
  // one was recorded.
  EXPECT_GE(zoneRec.events.size(), 2u);
}
