#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PhysicsTestUtil.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;
using namespace physics_test;
using testing_support::WorldTest;

namespace {

class EnterCounter : public Component {
 public:
  CD_COMPONENT(EnterCounter, Component)
  std::vector<std::string> entered;
  void OnCollisionEnter(const Collision& c) override { entered.push_back(c.sceneObject->name()); }
};

}  // namespace

class PhysicsWorldTest : public WorldTest {};

TEST_F(PhysicsWorldTest, TwoWorldsKeepTheirOwnGravityAndLayerMatrix) {
  World other;  // newest, so the current world for the static helpers
  PhysicsWorld& mine = world.GetOrAddSystem<PhysicsWorld>();
  PhysicsWorld& theirs = other.GetOrAddSystem<PhysicsWorld>();
  Physics::SetGravity({0, -2, 0});
  Physics::IgnoreLayerCollision(8, 0);
  EXPECT_EQ(theirs.gravity(), (Vector3{0, -2, 0}));
  EXPECT_TRUE(theirs.GetIgnoreLayerCollision(0, 8));
  EXPECT_EQ(mine.gravity(), (Vector3{0, -9.81f, 0}));
  EXPECT_FALSE(mine.GetIgnoreLayerCollision(8, 0));

  // The same scene in both: a ball on layer 8 over the ground, and a free-falling one far away.
  struct Scene {
    RigidBody* onLayer8;
    RigidBody* falling;
  };
  auto build = [](World& w) {
    Ground(w);
    Scene s{&Ball(w, "Layered", {0, 0.8f, 0}), &Ball(w, "Falling", {500, 100, 0})};
    s.onLayer8->sceneObject().SetLayer(8);
    return s;
  };
  Scene a = build(world), b = build(other);
  world.Run(50, 0.02f);
  other.Run(50, 0.02f);
  // One second of fall: ½·g·t².
  EXPECT_NEAR(100 - a.falling->transform().position().y, 0.5f * 9.81f, 0.3f);
  EXPECT_NEAR(100 - b.falling->transform().position().y, 0.5f * 2.0f, 0.1f);
  EXPECT_NEAR(a.onLayer8->transform().position().y, 0.5f, 0.05f);  // rests on the ground
  EXPECT_LT(b.onLayer8->transform().position().y, 0.2f);           // passes through it
  // Wheels preload their springs with the gravity of the world that steps them, so the car settles at its
  // design height; the other world's gravity would leave it centimetres off. Stepped directly, while the
  // other world is still the current one.
  TestCar car(world, {20, 0.05f, 0});
  for (int i = 0; i < 100; ++i) mine.FixedStep(0.02f);
  EXPECT_NEAR(car.body->transform().position().y, 0.0f, 0.02f);
}

TEST_F(PhysicsWorldTest, AnOldContactIdNeverResolvesAfterItsSlotIsReused) {
  PhysicsWorld& physics = world.GetOrAddSystem<PhysicsWorld>();
  SceneObject& ground = Ground(world);
  Collider* current = ground.GetComponent<Collider>();
  const uint64_t first = physics.contactId(*current);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(physics.ResolveContactId(first), current);
  // Far more reuses than a 10-bit generation survives, so any short counter would wrap onto `first`.
  for (int i = 0; i < 1500; ++i) {
    uint64_t before = physics.contactId(*current);
    world.DestroyImmediate(current);
    EXPECT_EQ(physics.ResolveContactId(before), nullptr);
    auto& box = ground.AddComponent<BoxCollider>();
    box.size = {2000, 1, 2000};
    current = &box;
    uint64_t now = physics.contactId(box);
    ASSERT_EQ(now & 0xFFFFFFFFu, first & 0xFFFFFFFFu) << "the slot is reused";
    ASSERT_NE(now, before);
    ASSERT_EQ(physics.ResolveContactId(first), nullptr) << "after " << i + 1 << " reuses";
    ASSERT_EQ(physics.ResolveContactId(before), nullptr);
    ASSERT_EQ(physics.ResolveContactId(now), &box);
  }
  // Contacts with the collider now in the slot are still reported.
  RigidBody& ball = Ball(world, "Ball", {0, 2, 0});
  auto& counter = ball.sceneObject().AddComponent<EnterCounter>();
  Seconds(1.5f);
  EXPECT_EQ(counter.entered, (std::vector<std::string>{"Ground"}));
  EXPECT_EQ(physics.colliderCount(), 2);
}

// A body switched on or off below a held body takes its colliders from it or gives them back, and a body
// elsewhere is untouched.
TEST_F(PhysicsWorldTest, ABodySwitchedOnOrOffMovesOnlyTheCollidersBelowIt) {
  SceneObject& holder = world.CreateObject("Holder");
  holder.transform().SetPosition({0, 5, 0});
  holder.AddComponent<BoxCollider>();
  holder.AddComponent<RigidBody>().isKinematic = true;
  SceneObject& part = holder.CreateChild("Part");
  part.transform().SetLocalPosition({3, 0, 0});
  part.AddComponent<BoxCollider>();
  RigidBody& partBody = part.AddComponent<RigidBody>();
  RigidBody& elsewhere = Ball(world, "Elsewhere", {50, 100, 0});

  auto fallOf = [&](SceneObject& o, int steps) {
    float y = o.transform().position().y;
    world.Run(steps, 0.02f);
    return y - o.transform().position().y;
  };
  EXPECT_GT(fallOf(part, 10), 0.1f);  // its own body: it falls
  partBody.SetEnabled(false);  // welded to the held body: it stays
  world.Run(1, 0.02f);
  EXPECT_LT(fallOf(part, 10), 1e-4f);
  partBody.SetEnabled(true);
  world.Run(1, 0.02f);
  EXPECT_GT(fallOf(part, 10), 0.1f);
  EXPECT_GT(fallOf(elsewhere.sceneObject(), 10), 0.1f);
}

// A part that takes a body of its own mid-frame (a panel knocked off a car) leaves its old body's compound at
// once: a query before the next step must not reach the part's old, freed shape through the old body.
TEST_F(PhysicsWorldTest, APartThatTakesItsOwnBodyMidFrameLeavesTheOldCompoundAtOnce) {
  SceneObject& car = world.CreateObject("Car");
  car.transform().SetPosition({0, 5, 0});
  car.AddComponent<BoxCollider>();
  car.AddComponent<RigidBody>().isKinematic = true;
  SceneObject& panel = car.CreateChild("Panel");
  panel.transform().SetLocalPosition({0, 0, 3});
  BoxCollider& panelBox = panel.AddComponent<BoxCollider>();
  world.Run(2, 0.02f);

  panel.AddComponent<RigidBody>();  // no step after it: the queries below run in the same frame
  for (int round = 0; round < 2; ++round) {
    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 5, -10}, {0, 0, 1}, 30);
    int carHits = 0, panelHits = 0;
    for (const RaycastHit& h : hits) {
      ASSERT_TRUE(h.collider.get() != nullptr);
      carHits += h.collider.get() == car.GetComponent<BoxCollider>();
      panelHits += h.collider.get() == &panelBox;
    }
    EXPECT_EQ(carHits, 1);
    EXPECT_LE(panelHits, 1) << "the panel was found through its old body too";
    world.Run(1, 0.02f);  // after the step the panel is found through its own body
  }
  bool panelHit = false;
  for (const RaycastHit& h : Physics::RaycastAll({0, 5, -10}, {0, 0, 1}, 30))
    if (h.collider.get() == &panelBox) panelHit = h.rigidbody() == panel.GetComponent<RigidBody>();
  EXPECT_TRUE(panelHit);
}
