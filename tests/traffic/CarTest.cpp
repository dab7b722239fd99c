#include <cmath>

#include "TrafficTest.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LensFlareComponent.h"
#include "engine/render/Light.h"

namespace traffic_test {
namespace {

using VehicleType = ZELM_VehicleTypes::VehicleType;

class CarTest : public TrafficTest {
 protected:
  // A straight lane north with a junction link at its middle waypoint onto a lane going east.
  void TwoLanes() {
    Ground({0, -0.1f, 50}, {200, 0.2f, 200}, Layer("CityRoad"));
    main_ = &ZELM::CreateNewLaneWithWaypoints({{0, 0, 0}, {0, 0, 20}, {0, 0, 40}, {0, 0, 60}}, 1.5f, 50);
    side_ = &ZELM::CreateNewLaneWithWaypoints({{5, 0, 40}, {25, 0, 40}, {45, 0, 40}}, 1.5f, 50);
    main_->waypoints[2]->interConnectionWaypoint = side_->waypoints[0].get();
    main_->waypoints[3]->interConnectionWaypoint = side_->waypoints[0].get();  // lane end
    ZELM_SceneManager::Instance()->UpdateEverything();
  }
  ZELM_Lane* main_ = nullptr;
  ZELM_Lane* side_ = nullptr;
};

TEST_F(CarTest, JunctionLinksAreTakenAboutOnceInThreeAndNeverOntoAForbiddenLane) {
  TwoLanes();
  ZELM_CarController& car = Car("ZELM_Sedan", {0, 0, 0});
  car.random().InitState(7);
  int taken = 0;
  for (int i = 0; i < 300; ++i) {
    car.currentWaypoint = main_->waypoints[1].get();
    car.nextWaypoint = main_->waypoints[2].get();
    car.PassWaypoint();
    if (car.interconnecting) {
      ++taken;
      EXPECT_EQ(car.nextWaypoint.get(), side_->waypoints[0].get());
    }
  }
  EXPECT_NEAR(taken / 300.0, 1 / 3.0, 0.07);

  // The side lane forbids sedans: the car keeps to its lane and is not left turning.
  side_->supportedSedan = false;
  for (int i = 0; i < 60; ++i) {
    car.currentWaypoint = main_->waypoints[1].get();
    car.nextWaypoint = main_->waypoints[2].get();
    car.PassWaypoint();
    EXPECT_FALSE(car.interconnecting);
    EXPECT_EQ(car.nextWaypoint.get(), main_->waypoints[3].get());
  }
  // At the lane's end the link passes the same check: no next waypoint at all.
  car.currentWaypoint = main_->waypoints[2].get();
  car.nextWaypoint = main_->waypoints[3].get();
  car.PassWaypoint();
  EXPECT_FALSE(car.nextWaypoint);
  // Allowed, the lane's end always turns, and the turn sets the approach speed.
  side_->supportedSedan = true;
  car.currentWaypoint = main_->waypoints[2].get();
  car.nextWaypoint = main_->waypoints[3].get();
  car.PassWaypoint();
  EXPECT_EQ(car.nextWaypoint.get(), side_->waypoints[0].get());
  EXPECT_TRUE(car.interconnecting);
  car.pastWaypoint = main_->waypoints[2].get();
  car.Navigation();
  const ZELM_Waypoint& end = *main_->waypoints[3];
  EXPECT_LT(end.desiredSpeedForInterConnectionWaypoint, end.desiredSpeedForNextWaypoint);
  EXPECT_LE(car.desiredSpeed, end.desiredSpeedForInterConnectionWaypoint * 1.25f + 0.01f);
}

TEST_F(CarTest, ThrottleAndBrakeRules) {
  TwoLanes();
  ZELM_CarController& car = Car("ZELM_Sedan", {0, 0, 0});
  car.currentWaypoint = main_->waypoints[1].get();
  struct Case {
    const char* what;
    float speed, desired, steer;
    float throttle, brake;
  } cases[] = {
      {"desired speed 0: no throttle", 0, 0, 0, 0, 0},
      {"standing and steering hard still pulls away", 0, 30, 1, 1, 0},
      {"creeping below 15 km/h", 10, 10.5f, 0, 0.1f, 0},
      {"above creep speed the steering brakes", 40, 50, 1, 0, 0.2f},
      {"faster than desired", 60, 50, 0, 0, 1},
  };
  for (const Case& c : cases) {
    car.currentSpeed = c.speed;
    car.desiredSpeed = c.desired;
    car.steerInput = c.steer;
    car.brakeInputRaw = 0;
    car.raycastHitDistance = 0;
    car.gearShiftingNow = false;
    car.Throttle();
    car.Brake();
    EXPECT_NEAR(car.throttleInputRaw, c.throttle, 0.01f) << c.what;
    EXPECT_NEAR(car.brakeInputRaw, c.brake, 0.01f) << c.what;
  }
  // Without a waypoint the car stands braking.
  car.currentWaypoint = nullptr;
  car.Brake();
  EXPECT_EQ(car.brakeInputRaw, 1);
}

TEST_F(CarTest, TargetSpeedTableAndEligibleGear) {
  ZELM_CarController& car = Car("ZELM_Sedan", {0, 0, 0});
  car.maximumSpeed = 160;
  car.gearRatios = {4.35f, 2.5f, 1.66f, 1.23f, 1.0f, 0.85f};
  const std::vector<float> t = car.FindTargetSpeed();
  const float expected[] = {21.33f, 42.67f, 64, 85.33f, 106.67f, 128};
  for (size_t k = 0; k < 6; ++k) EXPECT_NEAR(t[k], expected[k], 0.01f);
  car.currentSpeed = 50;
  EXPECT_EQ(car.FindEligibleGear(), 2);
  car.currentSpeed = 150;
  EXPECT_EQ(car.FindEligibleGear(), 0);
}

TEST_F(CarTest, DrivesTheLaneAndStopsForAWaitingWaypoint) {
  TwoLanes();
  main_->waypoints[1]->wait = 2;
  side_->supportedSedan = false;
  ZELM_CarController& car = Car("ZELM_Sedan", {0, 0.5f, 0});
  car.SetWaypoint(main_->waypoints[1].get());
  float stoppedAt = -1, movedAgainAt = -1;
  for (int f = 0; f < 600; ++f) {
    Frames(1);
    if (stoppedAt < 0 && car.stopNow) stoppedAt = static_cast<float>(f) * 0.02f;
    if (stoppedAt >= 0 && movedAgainAt < 0 && !car.stopNow) movedAgainAt = static_cast<float>(f) * 0.02f;
  }
  ASSERT_GE(stoppedAt, 0) << "never reached the waiting waypoint";
  EXPECT_NEAR(movedAgainAt - stoppedAt, 2, 0.1f);
  EXPECT_GT(car.transform().position().z, 40) << "did not drive on along the lane";
  EXPECT_LT(std::fabs(car.transform().position().x), 2.5f);
}

// A car moved by hand between physics steps (time stopped, so no step runs): the navigator aims from where
// the car now stands, in the world, whichever way the car was turned.
TEST_F(CarTest, TheNavigatorAimsFromWhereTheCarWasPutBetweenSteps) {
  TwoLanes();
  ZELM_CarController& car = Car("ZELM_Sedan", {0, 0.5f, 0});
  car.SetWaypoint(main_->waypoints[1].get());
  Frames(50);
  ASSERT_TRUE(car.navigator);
  auto heading = [&] {
    const Vector3 f = car.navigator->forward();
    return std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
  };
  EXPECT_LT(std::fabs(heading()), 10) << "looks down the lane";
  world.time().timeScale = 0;
  Transform& t = car.transform();
  t.SetPosition(t.position() + Vector3{-15, 0, 0});
  Frames(2);
  const float back = heading();
  EXPECT_GT(back, 20) << "beside the lane it still looks straight ahead";
  t.SetRotation(Quaternion::Euler(0, 90, 0));
  Frames(2);
  EXPECT_NEAR(heading(), back, 0.01f) << "the turn of the car carried the navigator with it";
}

TEST_F(CarTest, BackOutRunsOnceAtATime) {
  TwoLanes();
  ZELM_CarController& car = Car("ZELM_Sedan", {0, 0.5f, 0});
  car.SetWaypoint(main_->waypoints[1].get());
  car.canTakeover = true;
  car.stoppedTime = car.timeNeededToTakeover;
  car.Takeover();
  ASSERT_TRUE(car.reversing());
  EXPECT_EQ(car.direction, -1);
  EXPECT_TRUE(car.ignoreInputs);
  Frames(25);  // half way: still the same manoeuvre
  EXPECT_TRUE(car.reversing());
  Frames(30);
  EXPECT_FALSE(car.reversing());
  EXPECT_EQ(car.direction, 1);
  EXPECT_FALSE(car.ignoreInputs);
}

TEST_F(CarTest, ACarPullsAwayFromABackOutTurningFurtherOffWhatStoppedIt) {
  // Straight back into the lane it would stand at the same obstacle again (a long car never gets round).
  TwoLanes();
  ZELM_CarController& car = Car("ZELM_Sedan", {0, 0.5f, 0});
  car.SetWaypoint(main_->waypoints[1].get());
  Frames(2);
  car.Reverse();
  for (int f = 0; f < 100 && car.reversing(); ++f) Frames(1);
  ASSERT_FALSE(car.reversing());
  auto heading = [&] {
    const Vector3 f = car.transform().forward();
    return std::atan2(f.x, f.z) * 57.29578f;
  };
  const float backedOut = heading();
  ASSERT_LT(backedOut, -1) << "backing out on full lock left the nose where it was";
  Frames(45);  // most of the passing second: the backward roll is spent, the car pulls away
  EXPECT_TRUE(car.passingObstacle);
  EXPECT_LT(car.steerInput, -0.5f);
  EXPECT_LT(heading(), backedOut - 1) << "turned back towards the lane it backed out of";
}

TEST_F(CarTest, CarsWaitingForEachOtherDoNotLockButAQueueBehindARealReasonWaits) {
  // Two cars nose to nose in a junction, each standing because the other "has a reason": the circle must
  // be broken by one of them backing out. A third car queued behind one that waits at a waypoint has a
  // real reason and stays put.
  Ground({0, -0.1f, 50}, {200, 0.2f, 200}, Layer("CityRoad"));
  ZELM_Lane& north = ZELM::CreateNewLaneWithWaypoints({{0, 0, 0}, {0, 0, 20}, {0, 0, 40}, {0, 0, 60}}, 1.5f, 50);
  ZELM_Lane& south = ZELM::CreateNewLaneWithWaypoints({{0, 0, 60}, {0, 0, 40}, {0, 0, 20}, {0, 0, 0}}, 1.5f, 50);
  ZELM_Lane& queue = ZELM::CreateNewLaneWithWaypoints({{60, 0, 0}, {60, 0, 20}, {60, 0, 40}}, 1.5f, 50);
  ZELM_SceneManager::Instance()->UpdateEverything();
  ZELM_CarController& a = Car("ZELM_Sedan", {0, 0.5f, 21});
  ZELM_CarController& b = Car("ZELM_Sedan", {0, 0.5f, 26.5f}, 180);
  a.SetWaypoint(north.waypoints[2].get());
  b.SetWaypoint(south.waypoints[2].get());
  ZELM_CarController& front = Car("ZELM_Sedan", {60, 0.5f, 28});
  ZELM_CarController& behind = Car("ZELM_Sedan", {60, 0.5f, 22.5f});
  front.SetWaypoint(queue.waypoints[2].get());
  behind.SetWaypoint(queue.waypoints[2].get());
  for (ZELM_CarController* c : {&a, &b, &front, &behind}) c->maximumSpeed = 0;  // nobody drives off
  front.waitingAtWaypoint = 1;
  Frames(2);
  ASSERT_EQ(a.raycastedVehicle.get(), &b);
  ASSERT_EQ(b.raycastedVehicle.get(), &a);
  ASSERT_EQ(behind.raycastedVehicle.get(), &front);
  a.stoppedForReason = b.stoppedForReason = true;
  bool aBacked = false, bBacked = false, behindBacked = false;
  for (int f = 0; f < 20 * 50; ++f) {
    front.waitingAtWaypoint = 1;
    Frames(1);
    aBacked |= a.reversing();
    bBacked |= b.reversing();
    behindBacked |= behind.reversing();
  }
  EXPECT_TRUE(aBacked || bBacked) << "the two cars locked each other";
  EXPECT_FALSE(behindBacked) << "backed out of a queue that had a reason";
  EXPECT_TRUE(behind.stoppedForReason);
}

TEST_F(CarTest, ACarBackedOutPastItsWaypointRejoinsALaneAheadThatAllowsIt) {
  Ground({0, -0.1f, 50}, {200, 0.2f, 200}, Layer("CityRoad"));
  ZELM_Lane& lane = ZELM::CreateNewLaneWithWaypoints({{0, 0, 0}, {0, 0, 20}, {0, 0, 40}, {0, 0, 60}, {0, 0, 80}}, 1.5f, 50);
  // Nearer, but closed to sedans.
  ZELM_Lane& buses = ZELM::CreateNewLaneWithWaypoints({{4, 0, 52}, {4, 0, 72}, {4, 0, 92}}, 1.5f, 50);
  buses.supportedSedan = false;
  ZELM_SceneManager::Instance()->UpdateEverything();
  ZELM_CarController& car = Car("ZELM_Sedan", {0, 0.5f, 50});
  car.SetWaypoint(lane.waypoints[1].get());  // 30 m behind it
  Frames(2);
  car.Reverse();
  Frames(60);
  ASSERT_FALSE(car.reversing());
  ASSERT_NE(car.currentWaypoint.get(), nullptr);
  EXPECT_EQ(car.currentWaypoint.get(), lane.waypoints[3].get());
  EXPECT_EQ(car.nextWaypoint.get(), lane.waypoints[4].get());
}

TEST_F(CarTest, SideAvoidanceIgnoresTriggersAndAWallItKeepsSeeingStillEndsInABackOut) {
  struct Case {
    const char* what;
    bool trigger;
  };
  TwoLanes();
  for (const Case& k : {Case{"stop box beside the lane", true}, Case{"wall across the lane", false}}) {
    SCOPED_TRACE(k.what);
    ZELM_CarController& car = Car("ZELM_Sedan", {0, 0.5f, 0});
    car.SetWaypoint(main_->waypoints[1].get());
    // The trigger lies beside the lane; the wall stands across it, in reach of the side rays.
    SceneObject& side = world.CreateObject("Side");
    side.transform().SetPosition(k.trigger ? Vector3{1.6f, 0.5f, 4} : Vector3{0, 0.5f, 3.8f});
    auto& box = side.AddComponent<BoxCollider>();
    box.size = k.trigger ? Vector3{0.4f, 2, 6} : Vector3{4, 2, 0.4f};
    box.isTrigger = k.trigger;
    if (k.trigger) side.SetLayer(Layer("ZELM_TrafficLight"));
    // Beside the trigger the car is held by a post in front that only its front rays reach.
    SceneObject& post = world.CreateObject("Post");
    post.transform().SetPosition({0, 0.5f, 3.8f});
    post.AddComponent<BoxCollider>().size = {1.6f, 2, 0.4f};
    post.SetActive(k.trigger);
    Frames(2);
    car.overtakingTimer = 1;  // avoiding something
    bool backedOut = false, passingAtEnd = false;
    for (int f = 0; f < 8 * 50; ++f) {
      Frames(1);
      backedOut |= car.reversing();
      passingAtEnd = car.passingObstacle;
    }
    if (k.trigger) {
      EXPECT_FALSE(passingAtEnd) << "kept steering round a trigger";
    } else {
      EXPECT_TRUE(backedOut) << "side avoidance held a standing car for good";
    }
    world.Destroy(&car.sceneObject());
    world.Destroy(&side);
    world.Destroy(&post);
    Frames(1);
  }
}

TEST_F(CarTest, LightsFollowBrakesNightAndIndicatorsAndFlaresStayFinite) {
  ZELM_CarController& car = Car("ZELM_Sedan", {0, 0.5f, 0});
  Camera& cam = MainCamera({0, 0.75f, 10});
  car.isNight = true;
  Frames(30);
  auto intensity = [&](ZELM_CarController::LightType t) {
    for (auto& l : car.lights)
      if (l.lightType == t) return l.light->intensity;
    return -1.0f;
  };
  // No waypoint: the car brakes fully; at night the headlights are on.
  EXPECT_NEAR(intensity(ZELM_CarController::LightType::Brake), 1, 0.05f);
  EXPECT_NEAR(intensity(ZELM_CarController::LightType::Headlight), 1, 0.05f);
  for (auto& l : car.lights)
    if (l.lightType == ZELM_CarController::LightType::Headlight) {
      ASSERT_TRUE(l.flare);
      EXPECT_TRUE(std::isfinite(l.flare->intensity));
      EXPECT_GE(l.flare->intensity, 0);
    }
  // The camera right at a headlight, then behind the car: no division by zero, no negative glow.
  for (Vector3 at : {car.lights[0].light->transform().position(), Vector3{0, 0.75f, -30}}) {
    cam.transform().SetPosition(at);
    Frames(2);
    for (auto& l : car.lights)
      if (l.flare) {
        EXPECT_TRUE(std::isfinite(l.flare->intensity));
        EXPECT_GE(l.flare->intensity, 0);
      }
  }
  // Without braking at night the brake lights glow at 0.2.
  car.ignoreInputs = true;
  car.brakeInput = 0;
  Frames(30);
  EXPECT_NEAR(intensity(ZELM_CarController::LightType::Brake), 0.2f, 0.03f);
}

}  // namespace
}  // namespace traffic_test

namespace traffic_test {
namespace {

// The wheel models sit where their colliders put the wheel: hub on the suspension, spun about the axle and
// steered, whether they are written in the wheel's own frame or (a model moved elsewhere) in the world's.
TEST_F(TrafficTest, WheelModelsFollowTheirCollidersRollingTurningAndStanding) {
  Ground({0, -0.5f, 0}, {400, 1, 400}, 0);
  ZELM_CarController& car = Car("ZELM_Sedan", {0, 0.5f, 0});
  car.ignoreInputs = true;
  auto expectPosed = [&](const char* what) {
    for (const auto& w : car.wheels) {
      Vector3 p;
      Quaternion q;
      w.wheelCollider->GetWorldPose(p, q);
      EXPECT_LT(Vector3::Distance(w.wheelModel->position(), p), 1e-4f) << what << " " << w.wheelModel->name();
      EXPECT_GT(std::fabs(Quaternion::Dot(w.wheelModel->rotation(), q)), 1 - 1e-5f)
          << what << " " << w.wheelCollider->name();
    }
  };
  struct Phase {
    const char* what;
    float throttle, brake, steer;
    int frames;
    bool spinning;
  } phases[] = {
      {"rolling", 0.6f, 0, 0, 60, true},
      {"turning", 0.6f, 0, 0.7f, 30, true},
      {"braking", 0, 1, -0.4f, 30, false},
      {"standing", 0, 1, -0.4f, 100, false},
  };
  for (const Phase& ph : phases) {
    car.throttleInput = ph.throttle;
    car.brakeInput = ph.brake;
    car.steerInput = ph.steer;
    for (int i = 0; i < ph.frames; i += 10) {
      Frames(10);
      expectPosed(ph.what);
    }
    EXPECT_EQ(std::fabs(car.wheels[0].wheelCollider->rpm()) > 10, ph.spinning) << ph.what;
  }

  // Something else moved a standing model: the next frame puts it back.
  Transform& model = *car.wheels[0].wheelModel;
  model.SetLocalPosition({0, 2, 0});
  model.SetLocalRotation(Quaternion::identity());
  Frames(1);
  expectPosed("after a foreign write");

  // A wheel scaled while the car stands: its model takes the world pose from the next frame on.
  Transform& wheel = car.wheels[1].wheelCollider->transform();
  wheel.SetLocalScale({2, 2, 2});
  Frames(1);
  expectPosed("under a scaled wheel");
  wheel.SetLocalScale({1, 1, 1});
  Frames(1);
  expectPosed("scaled back");
  // The same for a scale above the wheel.
  Transform& holder = *wheel.parent();
  holder.SetLocalScale({1, 1.5f, 1});
  Frames(1);
  expectPosed("under a scaled holder");
  holder.SetLocalScale({1, 1, 1});
  Frames(1);
  expectPosed("holder scaled back");

  // A model hung on the body instead of its wheel takes the world pose.
  model.SetParent(&car.transform());
  car.throttleInput = 0.6f;
  car.brakeInput = 0;
  Frames(20);
  expectPosed("hung on the body");
}

// Engine numbers a template may get wrong never turn into non-finite wheel torques.
TEST_F(TrafficTest, DegenerateEngineNumbersKeepTheCarFinite) {
  Ground({0, -0.5f, 0}, {200, 1, 200}, 0);
  ZELM_CarController& car = Car("ZELM_Sedan", {0, 0.5f, 0});
  car.minEngineRPM = 0;
  car.maxEngineRPM = 0;
  car.differentialRatio = 0;
  car.gearRatios.clear();
  car.currentGear = 7;
  car.ignoreInputs = true;
  car.throttleInput = 1;
  Frames(50);
  for (auto& w : car.wheels) EXPECT_TRUE(std::isfinite(w.wheelCollider->motorTorque));
  EXPECT_TRUE(std::isfinite(car.currentEngineRPM));
  EXPECT_TRUE(car.transform().position().isFinite());
}

}  // namespace
}  // namespace traffic_test
