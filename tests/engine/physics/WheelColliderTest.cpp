// The tyre of the wheel collider: where its sideways force peaks, how it holds a braked car still on a slope
// at any fixed step, and the rolling resistance of its damping rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PhysicsTestUtil.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

using namespace engine;
using namespace physics_test;
using testing_support::WorldTest;

namespace {
constexpr float kG = 9.81f;
}

class WheelTyreTest : public WorldTest {
 protected:
  std::shared_ptr<PhysicsMaterial> Asphalt() {
    auto m = std::make_shared<PhysicsMaterial>();
    m->dynamicFriction = m->staticFriction = 1;
    return m;
  }
  // Straight ahead at `speed` long enough for the wheels to roll with the car.
  void Roll(TestCar& car, float speed, float seconds, float dt) {
    for (int i = 0; i < static_cast<int>(seconds / dt); ++i) {
      car.body->SetVelocity(car.root->transform().forward() * speed);
      car.body->SetAngularVelocity(Vector3::zero());
      car.Drive(0, 0, 0, 0);
      Frames(1, dt);
    }
  }
};

// Sliding sideways at a slip angle for one step, with the sideways curve the car presets use (extremum at
// slip 0.4): the lateral acceleration rises to a peak between 5 and 8 degrees and falls beyond it, and the
// slip reads in units of 15 degrees.
TEST_F(WheelTyreTest, SidewaysForcePeaksAtARealTyresSlipAngle) {
  const float dt = 0.02f;
  Ground(world, Asphalt());
  TestCar car(world, {0, 0.05f, 0});
  for (WheelCollider* wc : car.wheels) wc->sidewaysFriction = {0.4f, 1, 0.8f, 0.75f, 1};
  car.Drive(0, 0, 0, 0);
  Frames(100, dt);
  std::vector<float> angles = {1, 2, 3, 4, 5, 6, 7, 8, 10, 14, 20};
  std::vector<float> lateral;
  for (float a : angles) {
    Roll(car, 20, 0.5f, dt);
    Vector3 fwd = car.root->transform().forward(), right = car.root->transform().right();
    float rad = a * Mathf::Deg2Rad;
    Vector3 v = (fwd * std::cos(rad) + right * std::sin(rad)) * 20.0f;
    car.body->SetVelocity(v);
    car.body->SetAngularVelocity(Vector3::zero());
    Frames(1, dt);
    Vector3 dv = car.body->velocity() - v;
    Vector3 side = -Vector3::Cross(Vector3::up(), v.normalized());  // against the slide
    lateral.push_back(Vector3::Dot(dv, side) / dt / kG);
    if (a == 6) {
      WheelHit hit;
      ASSERT_TRUE(car.wheels[2]->GetGroundHit(hit));
      EXPECT_NEAR(std::fabs(hit.sidewaysSlip), 0.4f, 0.03f);
    }
  }
  size_t peak = static_cast<size_t>(std::max_element(lateral.begin(), lateral.end()) - lateral.begin());
  EXPECT_GE(angles[peak], 5) << "peak at " << angles[peak] << " degrees";
  EXPECT_LE(angles[peak], 8) << "peak at " << angles[peak] << " degrees";
  EXPECT_GT(lateral[peak], 0.85f);
  EXPECT_LT(lateral[peak], 1.15f);
  EXPECT_LT(lateral.back(), 0.9f * lateral[peak]);  // past the peak the grip falls to the asymptote
  EXPECT_GT(lateral[0], 0.1f);                      // and a small angle already grips
}

// Braked rear wheels on a 10 % slope hold the car within millimetres at every fixed step; without the brake
// the same car rolls away, so the hold is the brake's and not glue.
TEST_F(WheelTyreTest, BrakedWheelsHoldOnASlopeAtEveryFixedStep) {
  const float slope = std::atan(0.1f) * Mathf::Rad2Deg;
  for (float dt : {1.0f / 30, 1.0f / 50, 1.0f / 100}) {
    for (float brake : {1500.0f, 0.0f}) {
      World w;
      SceneObject& g = Ground(w, Asphalt());
      g.transform().SetRotation(Quaternion::Euler(-slope, 0, 0));
      TestCar car(w, {0, 0.05f, 0});
      car.root->transform().SetRotation(Quaternion::Euler(-slope, 0, 0));
      for (int i = 0; i < static_cast<int>(2 / dt); ++i) {
        car.Drive(0, 0, brake, 0);
        w.Step(dt);
      }
      Vector3 start = car.position();
      for (int i = 0; i < static_cast<int>(10 / dt); ++i) {
        car.Drive(0, 0, brake, 0);
        w.Step(dt);
      }
      float travel = (car.position() - start).magnitude();
      if (brake > 0) EXPECT_LT(travel, 0.005f) << "step 1/" << std::lround(1 / dt);
      else
        EXPECT_GT(travel, 1.0f) << "step 1/" << std::lround(1 / dt);
      EXPECT_TRUE(car.position().isFinite());
    }
  }
}

// On the ground the damping rate is a rolling resistance of a hundredth of the load per unit: a coasting
// car slows by about damping x 1 % of g.
TEST_F(WheelTyreTest, DampingRateSlowsACoastingCarByItsShareOfTheWeight) {
  for (float damping : {1.0f, 8.0f}) {
    World w;
    Ground(w, Asphalt());
    TestCar car(w, {0, 0.05f, 0});
    for (WheelCollider* wc : car.wheels) wc->wheelDampingRate = damping;
    for (int i = 0; i < 100; ++i) {
      car.Drive(0, 0, 0, 0);
      w.Step(0.02f);
    }
    car.body->SetVelocity(car.root->transform().forward() * 15.0f);
    for (int i = 0; i < 25; ++i) w.Step(0.02f);  // the wheels spin up to the road
    float v0 = car.ForwardSpeed();
    for (int i = 0; i < 100; ++i) w.Step(0.02f);
    float decel = (v0 - car.ForwardSpeed()) / 2.0f;
    EXPECT_NEAR(decel / kG, damping * 0.01f, damping * 0.003f + 0.002f) << "damping " << damping;
  }
}
