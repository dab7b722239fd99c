#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/Harness.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/AIController/AIControl.h"
#include "game/AIController/AIDriver.h"
#include "game/AIController/AINode.h"
#include "game/AIController/AIPath.h"
#include "game/AIController/AIVehicle.h"

using engine::Vector3;

namespace {

constexpr int kObstacleLayer = 20;

// A lane driver at the origin heading +z over a ground slab, with lanes 3.5 m apart.
struct DriverRig {
  engine::World world;
  AIDriver* driver = nullptr;
  DriverRig() {
    auto& ground = world.CreateObject("Ground");
    ground.AddComponent<engine::BoxCollider>().size = {200, 1, 400};
    ground.transform().SetPosition({0, -0.5f, 0});
    auto& car = world.CreateObject("Driver");
    car.transform().SetPosition({0, 0.05f, 0});
    car.AddComponent<engine::RigidBody>().useGravity = false;
    driver = &car.AddComponent<AIDriver>();
    driver->obstacleLayer = engine::LayerMask::Of(kObstacleLayer);
    driver->groundLayer = engine::LayerMask::Of(0);
  }
  void Lanes(int count, int current) {
    for (int i = 0; i < count; ++i) {
      auto& m = world.CreateObject("Lane" + std::to_string(i));
      m.transform().SetPosition({3.5f * (i - current), 0.05f, 5});
      driver->laneMarkers.emplace_back(&m.transform());
    }
    driver->SetCurrentLaneIndex(current);
  }
  engine::SceneObject& Block(Vector3 at) {
    auto& o = world.CreateObject("Block");
    o.SetLayer(kObstacleLayer);
    o.AddComponent<engine::BoxCollider>().size = {1, 1, 1};
    o.transform().SetPosition(at);
    return o;
  }
  void Frames(int n) { world.Run(n, 0.02f); }
};

}  // namespace

TEST(AIDriver, PicksTheFreeOrFartherLaneAndStandsWhenBothAreTaken) {
  struct Case {
    const char* name;
    int lane;
    std::vector<int> taken;  ///< lanes whose marker is blocked
    float obstacleX;         ///< of the obstacle in the own lane's row
    int expected;            ///< lane afterwards; -1 for standing still
  };
  const Case cases[] = {
      {"both free, obstacle to the right", 1, {}, 1, 0},
      {"both free, tie goes right", 1, {}, 0, 2},
      {"left taken", 1, {0}, 0, 2},
      {"right taken", 1, {2}, 0, 0},
      {"both taken", 1, {0, 2}, 0, -1},
      {"lane 0: its left is itself", 0, {}, 5, 0},
  };
  for (const Case& k : cases) {
    DriverRig r;
    AIDriver* driver = r.driver;
    r.Lanes(3, k.lane);
    r.Frames(1);
    for (int t : k.taken) r.Block(driver->laneMarkers[t]->position());
    auto& obstacle = r.Block({k.obstacleX, 0.05f, 3});
    r.Frames(1);
    driver->ChooseLaneToChange(&obstacle);
    if (k.expected < 0) {
      EXPECT_TRUE(driver->slowedDown()) << k.name;
      EXPECT_EQ(driver->currentLaneIndex(), k.lane) << k.name;
    } else {
      EXPECT_EQ(driver->currentLaneIndex(), k.expected) << k.name;
      EXPECT_EQ(driver->isChangingLane(), k.expected != k.lane) << k.name;
    }
  }
}

TEST(AIDriver, ABlockedDriverReallyStopsUntilTheWayClears) {
  DriverRig r;
  AIDriver* driver = r.driver;
  r.Lanes(3, 1);
  r.Frames(1);
  r.Block(driver->laneMarkers[0]->position());
  r.Block(driver->laneMarkers[2]->position());
  auto& ahead = r.Block({0, 0.05f, 3});
  r.Frames(5);
  EXPECT_TRUE(driver->slowedDown());
  EXPECT_LT(driver->GetComponent<engine::RigidBody>()->velocity().magnitude(), 0.01f);
  const float z = driver->transform().position().z;
  r.Frames(10);
  EXPECT_NEAR(driver->transform().position().z, z, 0.01f);
  r.world.Destroy(&ahead);
  r.Frames(3);
  EXPECT_FALSE(driver->slowedDown());
  EXPECT_NEAR(driver->GetComponent<engine::RigidBody>()->velocity().z, driver->speed, 0.2f);  // less one step of drag
}

TEST(AIDriver, ALaneIndexPastTheMarkersIsTheLastLane) {
  DriverRig r;
  AIDriver* driver = r.driver;
  r.Lanes(2, 0);
  driver->SetCurrentLaneIndex(2);  // the default, with only two lanes
  r.Frames(2);
  EXPECT_EQ(driver->currentLaneIndex(), 1);
  EXPECT_NEAR(driver->laneMarkers[1]->position().z, driver->transform().position().z + driver->detectionDistance,
              0.01f);
}

TEST(AIDriver, ALaneChangeEndsOnItsTargetWithinItsDuration) {
  DriverRig r;
  AIDriver* driver = r.driver;
  r.Lanes(3, 1);
  r.Frames(1);
  driver->StartLaneChange(2);
  const Vector3 target = driver->laneChangeTarget();
  EXPECT_NEAR(target.x, 3.5f, 1e-3f);
  int frames = 0;
  while (driver->isChangingLane() && frames < 100) {
    r.Frames(1);
    ++frames;
  }
  EXPECT_LE(frames * 0.02f, driver->laneChangeDuration + 0.021f);
  EXPECT_FALSE(driver->isChangingLane());
  EXPECT_EQ(driver->currentLaneIndex(), 2);
  EXPECT_NEAR(driver->transform().position().x, 3.5f, 0.3f);
}

namespace {

// A square path of four nodes 20 m apart, numbered by the path, with the lap markers on the first nodes.
class AIVehicleTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    auto& pathObj = world.CreateObject("Path");
    const Vector3 corners[] = {{0, 0, 20}, {20, 0, 20}, {20, 0, 0}, {0, 0, 0}};
    for (const Vector3& c : corners) pathObj.CreateChild("node").transform().SetPosition(c);
    pathObj.AddComponent<AIPath>().LinkNodes();
    for (int i = 0; i < 4; ++i) nodes.push_back(pathObj.transform().GetChild(i));
    // The loop closes from the last node back to the first.
    nodes[3]->sceneObject().GetComponent<AINode>()->nextNode.Reset(nodes[0]);
    auto& car = world.CreateObject("Vehicle");
    vehicle = &car.AddComponent<AIVehicle>();
    vehicle->nextNode.Reset(nodes[0]);
  }
  void Control(engine::Transform* first, engine::Transform* start) {
    auto& c = world.CreateObject("Control").AddComponent<AIControl>();
    c.firstAINode.Reset(first);
    c.startPoint.Reset(start);
  }
  // Puts the vehicle on node i and lets it sit there for `frames` frames.
  void Visit(int i, int frames = 1) {
    vehicle->transform().SetPosition(nodes[i]->position());
    Frames(frames);
  }
  std::vector<engine::Transform*> nodes;
  AIVehicle* vehicle = nullptr;
};

}  // namespace

TEST_F(AIVehicleTest, ThePathNumbersAndLinksItsNodes) {
  for (int i = 0; i < 4; ++i) EXPECT_EQ(nodes[i]->sceneObject().name(), std::to_string(i + 1));
  AINode* second = nodes[1]->sceneObject().GetComponent<AINode>();
  EXPECT_EQ(second->nextNode.get(), nodes[2]);
  EXPECT_EQ(second->previousNode.get(), nodes[0]);
  EXPECT_EQ(nodes[0]->sceneObject().GetComponent<AINode>()->previousNode.get(), nullptr);
}

TEST_F(AIVehicleTest, SteersTowardTheNextNodeWithItsResponse) {
  struct Case {
    float steerSpeed, expected;
  };
  // The first node sits 90 degrees to the right: the angle is held at 65.
  for (Case k : {Case{3, 65.0f / 60}, Case{0, 0.25f}}) {
    vehicle->transform().SetPositionAndRotation({-20, 0, 20}, engine::Quaternion::identity());
    vehicle->steerSpeed = k.steerSpeed;
    vehicle->AISteer = 0.25f;
    vehicle->AICarControl();
    EXPECT_NEAR(vehicle->AISteer, k.expected, 1e-3f) << k.steerSpeed;
  }
}

TEST_F(AIVehicleTest, CountsOneLapPerPassEvenWhileLingeringOnTheFirstNode) {
  Control(nodes[0], nodes[3]);
  Frames(1);
  for (int lap = 0; lap < 3; ++lap) {
    Visit(0, 30);  // many frames on the lap node
    for (int i = 1; i < 4; ++i) Visit(i, lap == 1 ? 40 : 5);
  }
  Visit(0, 2);
  // The start on the first node is no lap: three passes after it.
  EXPECT_EQ(vehicle->currentLap, 3);
  // The first lap sets the best time; the slower second one leaves it.
  EXPECT_GT(vehicle->playerBestTime, 0);
  EXPECT_LT(vehicle->playerBestTime, vehicle->playerLastTime + 1e-4f);
}

TEST_F(AIVehicleTest, WithoutControlOrANodeReachedNothingBreaks) {
  // No AIControl in the scene and a vehicle far from the path: no laps, nowhere to be put back to.
  vehicle->transform().SetPosition({500, 0, 500});
  Frames(3);
  EXPECT_EQ(vehicle->currentLap, 0);
  EXPECT_NEAR(vehicle->transform().position().x, 500, 1e-3f);
  // Once a node was reached, straying puts the vehicle back on it, a metre up.
  Visit(1);
  vehicle->transform().SetPosition({500, 0, 500});
  Frames(1);
  EXPECT_NEAR(Vector3::Distance(vehicle->transform().position(), nodes[1]->position() + Vector3{0, 1, 0}), 0, 1e-3f);
}
