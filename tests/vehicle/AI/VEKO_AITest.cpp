/*
 * Tests the VEKO_AI driver by placing a car, its route, targets or obstacles and reading the
 * throttle, brake, handbrake and steering it chooses. Some tests set the car's speed by hand and
 * call Navigation or FixedRaycasts directly, which gives exact numbers for one decision. Others
 * step the world, because triggers, the stuck timer and the path agent need time to pass. Tests
 * that call Navigation directly first run a frame, so the driver is up before it is asked to
 * decide. Positive steering is to the right, and ray angles use the same sign.
 */
#include <gtest/gtest.h>

#include "../VekoTestCar.h"
#include "engine/core/Layers.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "vehicle/AI/VEKO_AI.h"
#include "vehicle/AI/VEKO_AIBrakeZone.h"
#include "vehicle/AI/VEKO_AIBrakeZonesContainer.h"
#include "vehicle/AI/VEKO_AIWaypointsContainer.h"
#include "vehicle/Inputs/VEKO_Input.h"

using namespace veko_test;
using engine::Vector3;

namespace {

// A hub with a body, an input part and the AI add-on; the route is built per test.
struct AICar {
  // Owns everything the pointers below refer to, so they are valid only as long as this world is.
  // It is declared first and therefore destroyed last.
  VekoWorld t;
  VEKO_CarController* car = nullptr;
  VEKO_Input* input = nullptr;
  VEKO_AI* ai = nullptr;
  VEKO_AIWaypointsContainer* route = nullptr;

  // The AI part hangs below the add-ons part, which hangs below the hub, while the input part sits
  // directly on the hub. The route stays null until Route is called, which is how some tests get a
  // driver without one.
  AICar() {
    car = &MakeHub(t.world);
    input = &AddPart<VEKO_Input>(car->sceneObject(), "Input");
    auto& addons = AddPart<VEKO_OtherAddons>(car->sceneObject(), "Addons");
    ai = &AddPart<VEKO_AI>(addons.sceneObject(), "AI");
  }
  // Waypoints along +z every `spacing` metres, with the given target speed.
  void Route(int count, float spacing, float targetSpeed = 100) {
    // The first waypoint lies one spacing ahead of the origin, not on it. With spacing 0 they all
    // lie at the origin, which suits tests that move them afterwards.
    auto& obj = t.world.CreateObject("Route");
    for (int i = 0; i < count; ++i) {
      auto& w = obj.CreateChild("WP" + std::to_string(i)).AddComponent<VEKO_Waypoint>();
      w.transform().SetPosition({0, 0, spacing * (i + 1)});
      w.targetSpeed = targetSpeed;
    }
    // The container is added after its children: callers read route->waypoints straight after this
    // call, before any frame has run.
    route = &obj.AddComponent<VEKO_AIWaypointsContainer>();
    ai->waypointsContainer.Reset(route);
  }
  void Place(Vector3 p) { car->transform().SetPosition(p); }
};

}  // namespace

// The order is centre, inner right, outer right, outer left, inner left. The angles are whole
// degrees with the fraction dropped: 20 / 3 gives 6, and 10.5 becomes 10, whose third gives 3.
TEST(VEKO_AI, RayAnglesFollowTheOuterAngle) {
  struct Case {
    float angle;
    std::array<float, 5> expected;
  };
  for (const Case& c :
       {Case{30, {0, 10, 30, -30, -10}}, Case{20, {0, 6, 20, -20, -6}}, Case{10.5f, {0, 3, 10, -10, -3}}})
    EXPECT_EQ(VEKO_AI::RayAngles(c.angle), c.expected) << c.angle;
}

TEST(VEKO_AI, EnablingHandsTheCarToTheDriverAndDisablingGivesItBack) {
  AICar c;
  c.t.Frames(1);
  EXPECT_TRUE(c.car->externalControl);
  EXPECT_TRUE(c.input->overridePlayerInputs);
  ASSERT_NE(c.ai->detector(), nullptr);
  EXPECT_TRUE(c.ai->detector()->isTrigger);
  EXPECT_EQ(c.ai->sceneObject().layer(), engine::LayerMask::NameToLayer("Ignore Raycast"));
  ASSERT_NE(c.ai->navigator(), nullptr);
  EXPECT_EQ(c.ai->navigator()->name(), "Navigator");
  // Both flags have to go back together; with either left set, the player would not get full
  // control of the car again.
  c.ai->SetEnabled(false);
  EXPECT_FALSE(c.car->externalControl);
  EXPECT_FALSE(c.input->overridePlayerInputs);
}

// The near distance grows with speed, 40 m at 60 km/h, so 49.5 km/h gives 33 m and a waypoint at
// 30 m counts. Within it the target of 50 rules: half a km/h under gives throttle 0.5, and 10 over
// gives a full brake.
TEST(VEKO_AI, WaypointsAreNearInProportionToSpeedAndRegulateToTheirTargetSpeed) {
  struct Case {
    float speed, distance;
    float throttle, brake, handbrake;
  };
  // Straight ahead, so no steering term; 60 km/h treats a waypoint as near from 40 m.
  const Case cases[] = {
      {60, 39, 0, 1, 0},        // near, 10 over the target: full brake
      {60, 41, 1, 0, 0},        // not yet near: full throttle
      {0, 25, 1, 0, 0},         // standing: nothing is near
      {49.5f, 30, 0.5f, 0, 0},  // near, half a km/h under: part throttle
  };
  for (const Case& k : cases) {
    AICar c;
    // Spacing 0 keeps the waypoint exactly under the car during the first frame, where it does not
    // count as passed. It is moved to the tested distance only after that.
    c.Route(1, 0, 50);
    c.t.Frames(1);
    c.ai->Reload();
    c.route->waypoints[0]->transform().SetPosition({0, 0, k.distance});
    c.car->speed = k.speed;
    // Without smoothing, the steering comes from this one call and not from a blend with earlier
    // values.
    c.ai->smoothedSteer = false;
    c.ai->Navigation();
    EXPECT_NEAR(c.ai->throttleInput, k.throttle, 1e-4f) << k.speed << " " << k.distance;
    EXPECT_NEAR(c.ai->brakeInput, k.brake, 1e-4f) << k.speed << " " << k.distance;
    EXPECT_NEAR(c.ai->handbrakeInput, k.handbrake, 1e-4f) << k.speed << " " << k.distance;
  }
}

TEST(VEKO_AI, SpeedLimitCutsTheThrottleOverTheLastTenPercent) {
  struct Case {
    float speed, throttle;
  };
  // The limit is left at its default, which these rows show to be 100. Throttle fades from 90 to
  // 100: at 95 it is (100 - 95) / 10 = 0.5. The waypoint 500 m away is too far to be near even at
  // 120 km/h, so its target speed plays no part.
  for (Case k : {Case{80, 1}, Case{90, 1}, Case{95, 0.5f}, Case{100, 0}, Case{120, 0}}) {
    AICar c;
    c.Route(1, 500);
    c.t.Frames(1);
    c.ai->limitSpeed = true;
    c.car->speed = k.speed;
    c.ai->Navigation();
    EXPECT_NEAR(c.ai->throttleInput, k.throttle, 1e-4f) << k.speed;
  }
}

TEST(VEKO_AI, PassingEveryWaypointTwiceCountsTwoLapsAndStopsAtTheStopLap) {
  AICar c;
  c.Route(3, 100);
  c.t.Frames(1);
  c.ai->stopAfterLap = true;
  c.ai->stopLap = 2;
  for (int pass = 0; pass < 6; ++pass) {
    // The index is read anew on each pass because Navigation moves it on, and back to 0 after the
    // last waypoint. Six passes over three waypoints make the two laps.
    const int i = c.ai->currentWaypointIndex;
    // Five metres short is close enough to pass even for a standing car, whose near distance is 0,
    // so passing does not depend on speed.
    c.Place(c.route->waypoints[i]->transform().position() + Vector3{0, 0, -5});
    c.ai->Navigation();
  }
  EXPECT_EQ(c.ai->lap, 2);
  EXPECT_EQ(c.ai->totalWaypointsPassed, 6);
  // Once the stop lap is reached, a further call counts nothing more and holds the car.
  c.ai->Navigation();
  EXPECT_EQ(c.ai->totalWaypointsPassed, 6);
  EXPECT_EQ(c.ai->handbrakeInput, 1);
  EXPECT_EQ(c.ai->throttleInput, 0);
}

// Both waypoints lie at the car's own position. A distance of exactly 0 is not taken as an
// arrival, so neither the index nor the count moves.
TEST(VEKO_AI, AWaypointExactlyUnderTheCarIsNotPassed) {
  AICar c;
  c.Route(2, 0);
  c.t.Frames(1);
  c.ai->Navigation();
  EXPECT_EQ(c.ai->currentWaypointIndex, 0);
  EXPECT_EQ(c.ai->totalWaypointsPassed, 0);
}

TEST(VEKO_AI, MissingOrEmptyRouteStopsTheCarWithAnError) {
  AICar c;
  c.t.Frames(1);
  c.ai->Navigation();
  EXPECT_EQ(c.ai->handbrakeInput, 1);
  // The driver must not have made up a container of its own to fill the gap.
  EXPECT_TRUE(c.t.world.FindObjectOfType<VEKO_AIWaypointsContainer>(true) == nullptr);
  auto& empty = c.t.world.CreateObject("Empty").AddComponent<VEKO_AIWaypointsContainer>();
  c.ai->waypointsContainer.Reset(&empty);
  c.ai->Navigation();
  EXPECT_EQ(c.ai->handbrakeInput, 1);
}

// The stop distance is 30 m, and at exactly 30 the brake term is still 0. At 27.5 m it is 5 * (1 -
// 0.9167) = 0.4167, and any braking takes the throttle to 0.
TEST(VEKO_AI, FollowTargetBrakesInsideTheStopDistance) {
  struct Case {
    float distance, throttle, brake;
  };
  // At a standstill: 30 m or more is full throttle; at 27.5 m the brake term wins.
  for (Case k : {Case{40, 1, 0}, Case{30, 1, 0}, Case{27.5f, 0, 5 * (1 - 27.5f / 30)}}) {
    AICar c;
    c.t.Frames(1);
    auto& target = c.t.world.CreateObject("Target");
    target.transform().SetPosition({0, 0, k.distance});
    c.ai->navigationMode = VEKO_AI::NavigationMode::FollowTarget;
    c.ai->targetChase.Reset(&target.transform());
    c.car->speed = 0;
    c.ai->Navigation();
    EXPECT_NEAR(c.ai->throttleInput, k.throttle, 1e-4f) << k.distance;
    EXPECT_NEAR(c.ai->brakeInput, k.brake, 1e-3f) << k.distance;
  }
}

TEST(VEKO_AI, ChaseWithoutTargetHoldsTheHandbrake) {
  AICar c;
  c.t.Frames(1);
  c.ai->navigationMode = VEKO_AI::NavigationMode::ChaseTarget;
  c.ai->Navigation();
  EXPECT_EQ(c.ai->handbrakeInput, 1);
  // The detector's radius follows the start-chase distance, which is left at its default here.
  EXPECT_FLOAT_EQ(c.ai->detector()->radius, 300);
}

// The route's waypoint is 500 m off, so the zone alone explains the braking at 60. At 50 the car
// is no longer too fast for the zone and gets full throttle again.
TEST(VEKO_AI, BrakeZoneHoldsTheCarAtItsTargetSpeed) {
  AICar c;
  c.Route(1, 500);
  // The hub gets a collider so that it can touch the zone's trigger.
  c.car->sceneObject().AddComponent<engine::BoxCollider>();
  c.t.Frames(1);
  auto& zoneObj = c.t.world.CreateObject("Zone");
  auto& box = zoneObj.AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  box.size = {20, 10, 20};
  auto& zone = zoneObj.AddComponent<VEKO_AIBrakeZone>();
  auto& zones = c.t.world.CreateObject("Zones").AddComponent<VEKO_AIBrakeZonesContainer>();
  zones.brakeZones = {&zone};
  // Called by hand once the list is filled; the layer is checked right after it, before another
  // frame runs.
  zones.Awake();
  EXPECT_EQ(zoneObj.layer(), engine::LayerMask::NameToLayer("Ignore Raycast"));
  // Entering a trigger is reported by the physics step, so the driver learns of the zone through
  // frames and not through Navigation.
  c.t.Frames(2);
  EXPECT_EQ(c.ai->brakeZone.get(), &zone);
  for (auto [speed, throttle, brake] : {std::tuple{60.0f, 0.0f, 1.0f}, std::tuple{50.0f, 1.0f, 0.0f}}) {
    c.car->speed = speed;
    c.ai->Navigation();
    EXPECT_EQ(c.ai->throttleInput, throttle) << speed;
    EXPECT_EQ(c.ai->brakeInput, brake) << speed;
  }
  // The box reaches 10 m from the origin, so z = 100 is well outside, and leaving must clear the
  // zone.
  c.Place({0, 0, 100});
  c.t.Frames(3);
  EXPECT_EQ(c.ai->brakeZone.get(), nullptr);
}

TEST(VEKO_AI, StuckCarBacksOutAfterTwoSecondsUntilFour) {
  AICar c;
  c.Route(1, 500);
  c.t.Frames(1);
  // 3 km/h in metres per second, slow enough to count as stuck while the driver wants to move on.
  c.car->Rigid()->SetVelocity({0, 0, 3 / 3.6f});
  c.t.world.Run(95, 0.02f);  // 1.9 s
  EXPECT_FALSE(c.ai->reversingNow);
  // Ten more steps bring the run to 2.1 s, just past the two-second mark. The hundred further down
  // bring it to 4.1 s, past the end of the reversing. The margins are small, so a change to the
  // step length needs new counts.
  c.t.world.Run(10, 0.02f);
  EXPECT_TRUE(c.ai->reversingNow);
  // Backing out is asked for through the brake input with no throttle.
  EXPECT_EQ(c.ai->brakeInput, 1);
  EXPECT_EQ(c.ai->throttleInput, 0);
  c.t.world.Run(100, 0.02f);
  EXPECT_FALSE(c.ai->reversingNow);
}

TEST(VEKO_AI, ClosestEnemyTakesTheEarlierOnTiesAndPathLengthNeedsTwoCorners) {
  AICar c;
  auto& a = c.t.world.CreateObject("A");
  auto& b = c.t.world.CreateObject("B");
  auto& d = c.t.world.CreateObject("D");
  a.transform().SetPosition({5, 0, 0});
  b.transform().SetPosition({0, 0, 3});
  d.transform().SetPosition({-3, 0, 0});
  std::vector<engine::Ref<engine::Transform>> list = {&a.transform(), &b.transform(), &d.transform()};
  // The distances are 5, 3 and 3; b and d tie, and b wins because it comes first in the list.
  EXPECT_EQ(c.ai->GetClosestEnemy(list), &b.transform());
  EXPECT_EQ(c.ai->GetClosestEnemy({}), nullptr);
  const Vector3 corners[] = {{0, 0, 0}, {3, 0, 4}, {3, 0, 10}};
  // The legs are 5 (3 across, 4 along) and 6, together 11. Without a found path, or with a single
  // corner, there is no leg to add and the length is 0.
  EXPECT_FLOAT_EQ(VEKO_AI::GetPathLength(true, corners), 11);
  EXPECT_EQ(VEKO_AI::GetPathLength(false, corners), 0);
  EXPECT_EQ(VEKO_AI::GetPathLength(true, std::span(corners, 1)), 0);
}

// Fixture for the obstacle rays. The car stands at the origin facing +z with its waypoint far
// ahead, so what a test reads comes from the boxes it places. A test puts boxes down with Obstacle
// and then calls Cast.
class VEKO_AIRays : public ::testing::Test {
 protected:
  void SetUp() override {
    c.Route(1, 500);
    c.t.Frames(1);
  }
  // A 1 m box whose near face is `distance` from the driver along the ray at `angle` degrees.
  engine::SceneObject& Obstacle(float angle, float distance, engine::SceneObject* parent = nullptr) {
    auto& o = parent ? parent->CreateChild("Own") : c.t.world.CreateObject("Obstacle");
    // The box is turned with the ray, so its near face is square to it. The centre therefore lies
    // half a box, 0.5 m, beyond the wanted distance.
    const engine::Quaternion turn = engine::Quaternion::AngleAxis(angle, Vector3::up());
    o.transform().SetPositionAndRotation(turn * Vector3{0, 0, distance + 0.5f}, turn);
    o.AddComponent<engine::BoxCollider>();
    return o;
  }
  void Cast() {
    // The frame comes first so that the physics knows the boxes just placed or removed; the
    // explicit cast then gives the result that is read.
    c.t.Frames(1);
    c.ai->FixedRaycasts();
  }
  AICar c;
};

TEST_F(VEKO_AIRays, ObstacleOnTheRightSteersLeftByNearness) {
  Obstacle(30, 2.5f);
  Cast();
  // A hit counts 1 - distance / 10, here 0.75, with the sign pointing away from the obstacle.
  EXPECT_NEAR(c.ai->raycastSteer(), -0.75f, 1e-3f);
  EXPECT_TRUE(c.ai->obstacleDetected());
  EXPECT_TRUE(c.ai->ignoreWaypointNow);
}

TEST_F(VEKO_AIRays, ObstacleDeadAheadIsSeenButAddsNoSteering) {
  Obstacle(0, 5);
  Cast();
  EXPECT_TRUE(c.ai->obstacleDetected());
  EXPECT_EQ(c.ai->raycastSteer(), 0);
  // The waypoint is still followed here, since a hit on the centre ray gives no direction to
  // dodge.
  EXPECT_FALSE(c.ai->ignoreWaypointNow);
}

TEST_F(VEKO_AIRays, TheCarsOwnCollidersAreNeverObstaclesNorHideOnes) {
  Obstacle(-10, 1, &c.car->sceneObject());
  Obstacle(0, 1, &c.car->sceneObject());
  Cast();
  EXPECT_FALSE(c.ai->obstacleDetected());
  EXPECT_EQ(c.ai->obstacle.get(), nullptr);
  // The car's own box at 1 m stays in front on the same ray, so the cast has to look past it to
  // find this one.
  auto& behind = Obstacle(-10, 6);
  Cast();
  EXPECT_TRUE(c.ai->obstacleDetected());
  EXPECT_EQ(c.ai->obstacle.get(), &behind);
  EXPECT_NEAR(c.ai->raycastSteer(), 1 - 6.0f / 10, 1e-3f);
}

TEST_F(VEKO_AIRays, InChaseTheTargetIsNoObstacleAndInOffNothingIs) {
  auto& target = Obstacle(30, 2.5f);
  c.ai->navigationMode = VEKO_AI::NavigationMode::ChaseTarget;
  c.ai->targetChase.Reset(&target.transform());
  c.ai->startChaseDistance = 0;  // keep the trigger from collecting while the rays run
  Cast();
  EXPECT_FALSE(c.ai->obstacleDetected());
  c.ai->navigationMode = VEKO_AI::NavigationMode::Off;
  // The former target's box is still in place and no longer excused as the target, so it is the
  // mode alone that keeps it from counting.
  c.ai->targetChase.Reset(nullptr);
  Cast();
  EXPECT_FALSE(c.ai->obstacleDetected());
}

TEST(VEKO_AI, FollowingWithoutAPlannablePathIsNotArrival) {
  AICar c;
  c.t.Frames(1);
  c.ai->navigationMode = VEKO_AI::NavigationMode::FollowTarget;
  // No mesh is set in this world, so the agent cannot plan. The result below rests on this state,
  // hence the hard check.
  ASSERT_EQ(c.ai->navigatorAgent()->pathStatus(), engine::NavMeshPathStatus::PathInvalid);
  c.t.world.Run(110, 0.02f);  // 2.2 s standing with no path: stuck, not parked at the target
  EXPECT_TRUE(c.ai->reversingNow);
}

TEST(VEKO_AI, AgentSteersTowardAWaypointOffToTheSide) {
  AICar c;
  c.Route(1, 0);
  // At 45 degrees to the right, and moved before the first frame so that the agent plans toward
  // this place from the start.
  c.route->waypoints[0]->transform().SetPosition({30, 0, 30});
  c.t.Frames(1);
  c.ai->smoothedSteer = false;
  c.ai->Navigation();
  EXPECT_GT(c.ai->steerInput, 0.5f);
  c.route->waypoints[0]->transform().SetPosition({-30, 0, 30});
  c.ai->Navigation();  // the agent's velocity is the one planned the step before
  c.ai->Navigation();
  EXPECT_LT(c.ai->steerInput, -0.5f);
}

TEST(VEKO_AI, TheDetectorCollectsTaggedTargetsAndDropsThemBeyondTheChaseDistance) {
  AICar c;
  // Mode and distance are set before the first frame, so the detector starts with them.
  c.ai->navigationMode = VEKO_AI::NavigationMode::ChaseTarget;
  c.ai->startChaseDistance = 50;
  auto& player = c.t.world.CreateObject("Player");
  player.SetTag("Player");
  player.AddComponent<engine::BoxCollider>();
  player.transform().SetPosition({0, 0, 20});
  auto& other = c.t.world.CreateObject("Untagged");
  other.AddComponent<engine::BoxCollider>();
  other.transform().SetPosition({0, 0, 10});
  c.t.Frames(3);
  // The untagged box is nearer, at 10 m against 20, and must still be left out.
  ASSERT_EQ(c.ai->targetsInZone.size(), 1u);
  EXPECT_EQ(c.ai->targetChase.get(), &player.transform());
  // 60 m is beyond the chase distance of 50. The target has to go from the list as well as from
  // targetChase, or it would be picked again.
  player.transform().SetPosition({0, 0, 60});
  c.t.Frames(2);
  EXPECT_EQ(c.ai->targetChase.get(), nullptr);
  EXPECT_TRUE(c.ai->targetsInZone.empty());
}

TEST_F(VEKO_AIRays, SteeringByRayTable) {
  struct Ray {
    float angle, distance;
  };
  struct Case {
    std::vector<Ray> obstacles;
    float steer;
    bool ignoreWaypoint;
  };
  // The signed hits are added and held within -1 and 1: 5 m on the right gives -0.5 and 3 m gives
  // -0.7, together -1.2, held at -1. The waypoint is ignored according to the sum: 0.5 still
  // leaves it in force, 0.7 does not, and two outer hits that cancel do not either.
  const Case cases[] = {
      {{{10, 5}}, -0.5f, false},              // inner right ray, half way: a gentle left
      {{{-30, 3}}, 0.7f, true},               // outer left ray, near: firm right
      {{{30, 2.5f}, {-30, 2.5f}}, 0, false},  // both sides alike cancel out
      {{{10, 5}, {30, 3}}, -1, true},         // the sum is held at full lock
      {{{0, 5}, {-10, 8}}, 0.2f, false},      // the centre ray adds nothing
  };
  for (const Case& k : cases) {
    std::vector<engine::SceneObject*> placed;
    for (const Ray& o : k.obstacles) placed.push_back(&Obstacle(o.angle, o.distance));
    Cast();
    EXPECT_NEAR(c.ai->raycastSteer(), k.steer, 1e-3f) << k.obstacles.size() << " " << k.obstacles[0].angle;
    EXPECT_EQ(c.ai->ignoreWaypointNow, k.ignoreWaypoint) << k.obstacles[0].angle;
    EXPECT_TRUE(c.ai->obstacleDetected());
    // The rows share one world, so each row's boxes must be gone before the next row casts.
    for (engine::SceneObject* o : placed) c.t.world.DestroyImmediate(o);
  }
}

TEST(VEKO_AI, OnANavigationMeshTheDriverFollowsTheRoadRoundABuilding) {
  // An L of road: north from the car, then east; a block fills the inside of the bend. The waypoint lies
  // past the bend, so the straight line to it crosses the block.
  AICar c;
  constexpr int kRoad = 13;
  // The layer table is shared beyond this test's world, so the definition made here has to be
  // undone at the end.
  engine::Layers::Define(kRoad, "CityRoad");
  auto road = [&](Vector3 centre, Vector3 size) {
    auto& o = c.t.world.CreateObject("Road");
    o.SetLayer(kRoad);
    o.transform().SetPosition(centre);
    o.AddComponent<engine::BoxCollider>().size = size;
  };
  // The slabs' tops lie at y = 0. They overlap from x = -5 to 5 and z = 80 to 90, which joins them
  // at the bend.
  road({0, -0.1f, 40}, {10, 0.2f, 100});
  road({40, -0.1f, 85}, {90, 0.2f, 10});
  auto& block = c.t.world.CreateObject("Block");
  block.transform().SetPosition({40, 10, 40});
  block.AddComponent<engine::BoxCollider>().size = {70, 20, 70};
  engine::NavMeshBuildSettings s;
  // Only the road layer is baked. The block is not part of the mesh, and the ground inside the
  // bend is simply not there to walk on.
  s.layers = engine::LayerMask::Of(kRoad);
  engine::NavMeshSystem::Of(c.t.world).SetMesh(
      engine::NavMeshData::Bake(engine::NavMeshSystem::CollectGeometry(c.t.world, s.layers), s));
  c.Route(1, 0);
  c.route->waypoints[0]->transform().SetPosition({80, 0, 85});
  c.t.Frames(1);
  c.ai->smoothedSteer = false;
  // With the rays off, the block cannot add steering of its own, so the steering read below comes
  // from the path.
  c.ai->useRaycasts = false;
  c.ai->Navigation();
  const engine::NavMeshPath path = c.ai->navigatorAgent()->path();
  EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
  EXPECT_GE(path.corners.size(), 3u);  // start, the bend, the waypoint
  EXPECT_LT(std::fabs(c.ai->steerInput), 0.2f);  // up the road, not at the block

  // Past the bend it turns east.
  c.Place({0, 0, 84});
  // A frame lets the agent take up the new place before the driver is asked again.
  c.t.Frames(1);
  c.ai->Navigation();
  EXPECT_GT(c.ai->steerInput, 0.5f);
  // The checks above are EXPECTs, which do not leave the test, so this reset is reached even when
  // one of them fails.
  engine::Layers::ResetToDefaults();
}
