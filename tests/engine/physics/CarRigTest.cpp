/*
 * Drives a TestCar on flat ground with fixed inputs and compares the measured acceleration time,
 * stopping distance, cornering grip and standstill drift with set ranges, plus a check that
 * extreme input keeps the numbers finite. Each test lays the ground, builds a car just above it
 * and calls Settle before measuring, so the drop onto the springs doesn't count. Driving loops set
 * the inputs and then step one frame of kDt, so speeds read after a step already include those
 * inputs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsTestUtil.h"
#include "engine/physics/Physics.h"

using namespace engine;
using namespace physics_test;
using testing_support::WorldTest;

namespace {
constexpr float kDt = 0.02f;
constexpr float kG = 9.81f;

float Kmh(float ms) { return ms * 3.6f; }
}  // namespace

class CarRigTest : public WorldTest {
 protected:
  CarRigTest() {
    asphalt = std::make_shared<PhysicsMaterial>();
    asphalt->dynamicFriction = asphalt->staticFriction = 1;
  }
  // Lets the car drop onto its springs and come to rest.
  void Settle(TestCar& car) {
    car.Drive(0, 0, 0, 0);
    Seconds(2);
  }
  // Circles with a fixed steering angle at a slowly rising speed; returns the best lateral g held for 1 s.
  float SkidpadG(TestCar& car, float steer) {
    // Starts at the first target speed, so the throttle only has to follow the ramp: 0.4 m/s more
    // each second, from 8 to about 24 m/s over the 40 s.
    car.body->SetVelocity(car.root->transform().forward() * 8.0f);
    float target = 8, best = 0, window = 0;
    int samples = 0;
    for (int i = 0; i < static_cast<int>(40 / kDt); ++i) {
      target += 0.4f * kDt;
      float v = car.ForwardSpeed();
      // Full throttle from 2 m/s below target, none at or above it. The brakes stay off, as
      // braking would use up grip and lower the reading.
      float throttle = std::clamp((target - v) * 0.5f, 0.0f, 1.0f);
      car.Drive(throttle, 0, 0, steer);
      Vector3 before = car.body->velocity();
      Frames(1, kDt);
      Vector3 after = car.body->velocity();
      // Centripetal part of the measured acceleration.
      Vector3 a = (after - before) / kDt, dir = after.normalized();
      // Removing the part along the direction of travel leaves out speeding up and slowing down.
      float lateral = (a - dir * Vector3::Dot(a, dir)).magnitude();
      window += lateral;
      // 50 samples of 0.02 s make one second. Averaging over them keeps a single-frame spike from
      // counting as grip.
      if (++samples == 50) {
        best = std::max(best, window / samples / kG);
        window = 0;
        samples = 0;
      }
    }
    return best;
  }
  std::shared_ptr<PhysicsMaterial> asphalt;
};

TEST_F(CarRigTest, AcceleratesFromZeroToHundredInSixToTenSeconds) {
  Ground(world, asphalt);
  TestCar car(world, {0, 0.05f, 0});
  Settle(car);
  float t = 0;
  // The 20 s cap ends the loop for a car that never reaches 100 km/h; t then breaks the upper
  // bound.
  while (Kmh(car.ForwardSpeed()) < 100 && t < 20) {
    car.Drive(1, 0, 0, 0);
    Frames(1, kDt);
    t += kDt;
  }
  EXPECT_GE(t, 6.0f);
  EXPECT_LE(t, 10.0f);
}

TEST_F(CarRigTest, BrakesFromHundredToZeroInThirtyThreeToFortyFiveMetres) {
  Ground(world, asphalt);
  TestCar car(world, {0, 0.05f, 0});
  Settle(car);
  car.body->SetVelocity({0, 0, 100 / 3.6f});
  for (WheelCollider* w : car.wheels) w->motorTorque = 0;
  // Spin the wheels up to road speed first so braking starts from rolling.
  car.Drive(0, 0, 0, 0);
  Frames(5, kDt);
  while (Kmh(car.ForwardSpeed()) > 100) Frames(1, kDt);
  // Taken only once the speed is down to 100 km/h, so the coasting before it adds nothing to the
  // distance.
  Vector3 start = car.position();
  float t = 0;
  while (car.ForwardSpeed() > 0.05f && t < 20) {
    car.Drive(0, 1550, 500, 0);  // just below the lock-up torque of each axle under load transfer
    Frames(1, kDt);
    t += kDt;
  }
  float d = (car.position() - start).magnitude();
  EXPECT_GE(d, 33.0f);
  EXPECT_LE(d, 45.0f);
}

TEST_F(CarRigTest, CorneringGripIsBetweenPointEightAndOneG) {
  Ground(world, asphalt);
  TestCar car(world, {0, 0.05f, 0});
  Settle(car);
  float g = SkidpadG(car, 8);
  EXPECT_GE(g, 0.8f);
  EXPECT_LE(g, 1.0f);
}

TEST_F(CarRigTest, SlipperyGroundMaterialHoldsLessLateralGrip) {
  auto ice = std::make_shared<PhysicsMaterial>();
  Ground(world, ice);
  TestCar car(world, {0, 0.05f, 0});
  car.slipperyMaterial = ice;
  car.slipperyStiffness = 0.4f;
  Settle(car);
  float g = SkidpadG(car, 8);
  // Well under the 0.8 g that the same steering must reach on asphalt.
  EXPECT_LT(g, 0.6f);
}

TEST_F(CarRigTest, StandsStillForAMinuteWithoutCreepOrJitter) {
  Ground(world, asphalt);
  for (float brake : {0.0f, 800.0f}) {
    TestCar car(world, {brake * 0.01f, 0.05f, 0});
    Settle(car);
    Vector3 start = car.position();
    float maxSpeed = 0;
    for (int i = 0; i < static_cast<int>(60 / kDt); ++i) {
      car.Drive(0, brake, brake, 0);
      Frames(1, kDt);
      // The first 51 frames are left out of the peak speed, but creep counts from the start. Peak
      // speed also catches rocking that ends where it began.
      if (i > 50) maxSpeed = std::max(maxSpeed, car.body->velocity().magnitude());
    }
    float creep = (car.position() - start).magnitude();
    EXPECT_LT(creep, 0.01f) << "brake " << brake;
    EXPECT_LT(maxSpeed, 0.01f) << "brake " << brake;
    // Both passes share one world, so the first car goes before the next is built.
    world.DestroyImmediate(car.root);
  }
}

TEST_F(CarRigTest, FullLockAtTwoHundredStaysFinite) {
  Ground(world, asphalt);
  TestCar car(world, {0, 0.05f, 0});
  Settle(car);
  car.body->SetVelocity({0, 0, 200 / 3.6f});
  bool finite = true;
  for (int i = 0; i < static_cast<int>(10 / kDt); ++i) {
    car.Drive(1, 0, 0, 40);
    Frames(1, kDt);
    // Once false it stays false, so one bad frame fails the test even if later values recover.
    finite = finite && car.position().isFinite() && car.body->velocity().isFinite() &&
             car.body->angularVelocity().isFinite();
    for (WheelCollider* w : car.wheels) {
      Vector3 p;
      Quaternion q;
      w->GetWorldPose(p, q);
      WheelHit hit;
      w->GetGroundHit(hit);
      finite = finite && std::isfinite(w->rpm()) && p.isFinite() && std::isfinite(hit.forwardSlip) &&
               std::isfinite(hit.sidewaysSlip) && std::isfinite(hit.force);
    }
  }
  EXPECT_TRUE(finite);
  EXPECT_FALSE(log.Contains("not finite"));
  EXPECT_FALSE(log.Contains("not usable"));
}
