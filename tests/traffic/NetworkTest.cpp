/*
 * Checks the lane-network helpers of ZELM and the scene manager's registry on small hand-made
 * scenes. A test builds the lanes, cars or zones it needs in the fixture's world, calls a helper
 * and reads back the links, angles, names or log lines it left. A lane's waypoint list, the next
 * and previous links and the index in each name have to agree after an edit, so they are checked
 * side by side. Lane names count up from Lane_0 within a test, so creating one more lane early on
 * changes the log text expected later.
 */
#include "TrafficTest.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "traffic/Spawner/ZELM_DontSpawnAround.h"

namespace traffic_test {
namespace {

using NetworkTest = TrafficTest;

// The approach speed falls evenly with the turn: 50 * (1 - angle / 180) fits the three rows, so a
// right angle halves it and a turn straight back gives 0. Half a degree of error is worth about
// 0.14 in speed, which the 0.2 tolerance covers.
TEST_F(NetworkTest, ApproachSpeedFollowsTheTurnAngle) {
  struct Case {
    // An offset from the second waypoint, not a position: {20, 0, 0} puts the third waypoint at
    // (20, 0, 10), due east of the second.
    Vector3 next;
    float angle, speed;
  } cases[] = {{{0, 0, 20}, 0, 50}, {{20, 0, 0}, 90, 25}, {{0, 0, -10}, 180, 0}};
  for (const Case& c : cases) {
    // The second waypoint faces away from the first (north); the third lies in the case's direction.
    ZELM_Lane& lane = ZELM::CreateNewLaneWithWaypoints({{0, 0, 0}, {0, 0, 10}, Vector3{0, 0, 10} + c.next}, 1.5f, 50);
    ZELM_Waypoint& w = *lane.waypoints[1];
    EXPECT_NEAR(w.angleToNextWaypoint, c.angle, 0.5f);
    EXPECT_NEAR(w.desiredSpeedForNextWaypoint, c.speed, 0.2f);
    // The last has nowhere to go: distance and angle 0, the full target speed.
    ZELM_Waypoint& last = *lane.waypoints[2];
    EXPECT_EQ(last.distanceToNextWaypoint, 0);
    EXPECT_EQ(last.angleToNextWaypoint, 0);
    EXPECT_EQ(last.desiredSpeedForNextWaypoint, 50);
    EXPECT_TRUE(lane.waypoints[0]->firstWaypoint);
    EXPECT_TRUE(last.lastWaypoint);
  }
}

TEST_F(NetworkTest, FirstRebuildOrientsTheFirstWaypointAndSlopesKeepTheirPitch) {
  // A lane that climbs north: every waypoint faces up the slope, none pitched over backwards.
  ZELM_Lane& lane = ZELM::CreateNewLaneWithWaypoints({{0, 0, 0}, {0, 2, 20}, {0, 4, 40}}, 1.5f, 50);
  for (auto& w : lane.waypoints) {
    // A rise of 2 over 20 gives a forward of about (0, 0.0995, 0.995), which passes both limits. A
    // first waypoint left level would have y = 0 and fail the next check.
    EXPECT_GT(w->transform().forward().z, 0.99f) << w->name();
    EXPECT_GT(w->transform().forward().y, 0.05f) << w->name();
    EXPECT_EQ(w->angleToNextWaypoint, w->nextWaypoint ? w->angleToNextWaypoint : 0);
  }
  EXPECT_LT(lane.waypoints[0]->angleToNextWaypoint, 0.5f);
  EXPECT_EQ(lane.waypoints[1]->name(), "Waypoint1");
  // A single waypoint: first, not last.
  ZELM_Lane& one = ZELM::CreateNewLaneWithWaypoints({{5, 0, 5}}, 1.5f, 50);
  EXPECT_TRUE(one.waypoints[0]->firstWaypoint);
  EXPECT_FALSE(one.waypoints[0]->lastWaypoint);
}

TEST_F(NetworkTest, RegistryKeepsCarsOnceZonesAsOftenAsAnnouncedAndOneSpawner) {
  ZELM_SceneManager* m = ZELM_SceneManager::Instance();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name(), "ZELM_SceneManager");
  ZELM_CarController& car = Car("ZELM_Sedan", {0, 0, 0});
  // Announcing the same car again must not add a second entry, so the list is compared with
  // exactly 1.
  m->ZELM_CarController_OnTrafficSpawned(&car);
  EXPECT_EQ(m->allVehicles.size(), 1u);
  car.sceneObject().SetActive(false);
  EXPECT_TRUE(m->allVehicles.empty());

  SceneObject& z = world.CreateObject("Zone");
  auto& zone = z.AddComponent<ZELM_DontSpawnAround>();
  // Adding the component has already listed the zone once, so this call makes a second entry for
  // the same zone. Switching it off then takes out one entry and leaves the other.
  m->ZELM_DontSpawnAround_OnDontSpawnAroundSpawned(&zone);
  EXPECT_EQ(m->dontSpawnArounds.size(), 2u);
  zone.SetEnabled(false);
  EXPECT_EQ(m->dontSpawnArounds.size(), 1u);

  SceneObject& s1 = world.CreateObject("Spawner1");
  s1.AddComponent<ZELM_TrafficSpawner>();
  // The first spawner gets a frame to itself so that it is in place before the second arrives. The
  // newer one then takes the slot, and the older one's whole object leaves the world.
  Frames(1);
  SceneObject& s2 = world.CreateObject("Spawner2");
  auto& second = s2.AddComponent<ZELM_TrafficSpawner>();
  Frames(2);
  EXPECT_EQ(m->spawner.get(), &second);
  EXPECT_EQ(world.Find("Spawner1"), nullptr);
}

TEST_F(NetworkTest, EditingHelpersClampProjectAndCheckTypes) {
  // 5 is cut to 1 and -5 is raised to 0. The next call swaps the two corners and must give the
  // same result, so callers need not sort them.
  EXPECT_EQ(ZELM::ClampVector({5, -5, 0}, {0, 0, 0}, {1, 1, 1}), Vector3(1, 0, 0));
  EXPECT_EQ(ZELM::ClampVector({5, -5, 0}, {1, 1, 1}, {0, 0, 0}), Vector3(1, 0, 0));
  // The direction is 2 long, so its length has to be divided out: dot 6, over 4, times 2 gives x =
  // 3. That lies beyond the tip of the direction, so the line is not cut to a segment.
  EXPECT_EQ(ZELM::NearestPointOnLine({0, 0, 0}, {2, 0, 0}, {3, 4, 0}), Vector3(3, 0, 0));
  // A zero direction describes no line, and the origin comes back unchanged instead of a NaN.
  EXPECT_EQ(ZELM::NearestPointOnLine({1, 2, 3}, {0, 0, 0}, {3, 4, 0}), Vector3(1, 2, 3));
  ZELM_Lane& lane = ZELM::CreateNewLane();
  lane.supportedPolice = false;
  EXPECT_FALSE(ZELM::EqualVehicleType(ZELM_VehicleTypes::VehicleType::Police, lane));
  EXPECT_TRUE(ZELM::EqualVehicleType(ZELM_VehicleTypes::VehicleType::Bus, lane));
  // A value that stands for none of the lane's supported types is refused, not let through by
  // default.
  EXPECT_FALSE(ZELM::EqualVehicleType(static_cast<ZELM_VehicleTypes::VehicleType>(42), lane));
  SceneObject& o = world.CreateObject("Car");
  // The pair 0, 0 asks for flat sound and 5, 50 for a fully spatial one; the blend is derived from
  // these arguments.
  AudioSource& flat = ZELM::NewAudioSource(o, {}, "Flat", 0, 0, 1, nullptr, false, false);
  AudioSource& spatial = ZELM::NewAudioSource(o, {0, 1, 0}, "Spatial", 5, 50, 1, nullptr, true, false);
  EXPECT_EQ(flat.spatialBlend, 0);
  EXPECT_EQ(spatial.spatialBlend, 1);
  EXPECT_EQ(o.childCount(), 1u);  // both under one "All Audio Sources"
}

TEST_F(NetworkTest, WaypointsAreCreatedInsertedAndSplitWithTheChainInChildOrder) {
  // On an empty lane the next waypoint starts the lane.
  ZELM_Lane& lane = ZELM::CreateNewLane();
  ZELM_Waypoint& a = ZELM::CreateNextWaypoint(lane, {0, 0, 0}, 1.5f, 50);
  ZELM_Waypoint& b = ZELM::CreateNextWaypoint(lane, {10, 0, 0}, 1.5f, 50);
  ASSERT_EQ(lane.waypoints.size(), 2u);
  EXPECT_EQ(a.nextWaypoint.get(), &b);
  EXPECT_EQ(b.previousWaypoint.get(), &a);
  // The waypoint is lifted by half of the 1.5 passed in, so a point given at y = 0 ends at 0.75.
  EXPECT_NEAR(a.transform().position().y, 0.75f, 1e-4f);

  // Splitting a 10 m gap at a 2 m minimum: three new waypoints 2.5 m apart, chain and children agree.
  EXPECT_FALSE(ZELM::AddWaypointsBetween(a, b, 0));
  EXPECT_FALSE(ZELM::AddWaypointsBetween(a, b, -1));
  // The two refused calls above must have added nothing, or the count of 5 (2 old and 3 new) would
  // not hold.
  ASSERT_TRUE(ZELM::AddWaypointsBetween(a, b, 2));
  ASSERT_EQ(lane.waypoints.size(), 5u);
  for (size_t k = 0; k + 1 < lane.waypoints.size(); ++k) {
    EXPECT_EQ(lane.waypoints[k]->nextWaypoint.get(), lane.waypoints[k + 1].get());
    EXPECT_NEAR(lane.waypoints[k]->distanceToNextWaypoint, 2.5f, 1e-3f);
  }

  // Inserting relinks both neighbours.
  SceneObject& o = lane.sceneObject().CreateChild("New");
  o.transform().SetPosition({1, 0.75f, 0});
  auto& w = o.AddComponent<ZELM_Waypoint>();
  // Index 1 puts the new waypoint between a at x = 0 and the split point at x = 2.5. Four links
  // change: a to w and back, and w to its follower and back.
  ZELM::InsertWaypoint(lane, w, 1);
  EXPECT_EQ(lane.waypoints[1].get(), &w);
  EXPECT_EQ(a.nextWaypoint.get(), &w);
  EXPECT_EQ(w.previousWaypoint.get(), &a);
  EXPECT_EQ(w.nextWaypoint.get(), lane.waypoints[2].get());
  EXPECT_EQ(lane.waypoints[2]->previousWaypoint.get(), &w);
  EXPECT_TRUE(log.Contains("Inserted a new waypoint on lane Lane_0."));

  // Height alone never splits.
  ZELM_Lane& tall = ZELM::CreateNewLaneWithWaypoints({{0, 0, 0}, {0, 30, 0}}, 1.5f, 50);
  ZELM::AddWaypointsBetween(*tall.waypoints[0], *tall.waypoints[1], 2);
  EXPECT_EQ(tall.waypoints.size(), 2u);
}

TEST_F(NetworkTest, CircuitsCloseBreakAndReverse) {
  ZELM_Lane& one = ZELM::CreateNewLaneWithWaypoints({{0, 0, 0}}, 1.5f, 50);
  // A lone waypoint counts as first and never as last, so closing has no end to join and must not
  // link the waypoint to itself.
  EXPECT_EQ(ZELM::FindLastWaypointOfLane(one), nullptr);
  ZELM::CloseCircuit(one);
  EXPECT_FALSE(one.waypoints[0]->nextWaypoint);
  ZELM_Lane& empty = ZELM::CreateNewLane();
  ZELM::BreakCircuit(empty);
  // The text is compared letter for letter, with its two spaces. The lane is Lane_1 because the
  // single-waypoint lane above took Lane_0.
  EXPECT_TRUE(log.Contains("Breaked circuit of lane  Lane_1."));

  ZELM_Lane& lane = ZELM::CreateNewLaneWithWaypoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, 1.5f, 50);
  ZELM_Waypoint* w0 = lane.waypoints[0].get();
  ZELM_Waypoint* w2 = lane.waypoints[2].get();
  ZELM::CloseCircuit(lane);
  EXPECT_EQ(w2->nextWaypoint.get(), w0);
  ZELM::ReverseCircuit(lane);
  EXPECT_EQ(lane.waypoints[0].get(), w2);
  // Names follow the new order, so the waypoint objects are kept and renumbered.
  EXPECT_EQ(w2->name(), "Waypoint0");
  EXPECT_EQ(w0->name(), "Waypoint2");
  EXPECT_EQ(w2->nextWaypoint->nextWaypoint.get(), w0);
  EXPECT_FALSE(w0->nextWaypoint);  // a reversed circuit comes out open
}

TEST_F(NetworkTest, WheelCollidersAreMadeOnceFromTheModels) {
  SceneObject& o = world.CreateObject("Kart");
  auto& car = o.AddComponent<ZELM_CarController>();
  for (float x : {-1.0f, 1.0f}) {
    SceneObject& m = o.CreateChild(x < 0 ? "WheelL" : "WheelR");
    m.transform().SetLocalPosition({x, 0.3f, 0});
    m.transform().SetLocalScale({0.2f, 0.6f, 0.6f});
    m.AddComponent<MeshFilter>();
    m.AddComponent<MeshRenderer>();
    car.wheels.push_back({});
    car.wheels.back().wheelModel = &m.transform();
  }
  ASSERT_TRUE(ZELM::CreateWheelColliders(car));
  // The second call must leave the same result as the first: one holder, two colliders, and wheels
  // that still refer to live colliders.
  ASSERT_TRUE(ZELM::CreateWheelColliders(car));
  int holders = 0;
  for (const auto& c : o.children()) holders += c->name() == "Wheel Colliders";
  EXPECT_EQ(holders, 1);
  EXPECT_EQ(o.GetComponentsInChildren<WheelCollider>().size(), 2u);
  for (auto& w : car.wheels) EXPECT_TRUE(w.wheelCollider);

  // A wheel without a model makes the whole call fail, even though the first two wheels are
  // complete.
  car.wheels.push_back({});
  EXPECT_FALSE(ZELM::CreateWheelColliders(car));
  EXPECT_TRUE(log.Contains("You haven't choosen your wheel models properly"));
}

}  // namespace
}  // namespace traffic_test
