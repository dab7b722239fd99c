#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../VekoTestCar.h"
#include "engine/core/Transform.h"
#include "vehicle/Event/VEKO_Events.h"
#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Vehicle/VEKO_Engine.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"

using namespace veko_test;

namespace {

constexpr float kFrame = 1.0f / 60;

// One template spawned on the test ground as the player car, driven by input records set in code.
struct Drive {
  VekoWorld t;
  VEKO_CarController* car = nullptr;
  int spawned = 0;
  uint64_t spawnId = 0;

  explicit Drive(const std::string& templateName) {
    spawnId = VEKO_Events::OnVEKOSpawned.Subscribe([this](VEKO_CarController*) { ++spawned; });
    t.world.LoadSceneFromJson(Scene(), "TestGround", -1);
    VEKO_SceneManager::Instance();
    auto tmpl = engine::Assets::Template("vehicles/" + templateName);
    EXPECT_TRUE(tmpl) << templateName;
    if (tmpl) car = VEKO::SpawnVEK(*tmpl, {0, 0.6f, 0}, engine::Quaternion::identity(), true, true, true);
    Set(0, 0, 0, 0);
  }
  ~Drive() { VEKO_Events::OnVEKOSpawned.Unsubscribe(spawnId); }
  static engine::Json Scene() {
    engine::Json j;
    engine::Assets::ReadJsonFile(AssetsRoot() + "/scenes/TestGround.json", j);
    return j;
  }
  void Set(float throttle, float brake, float steer, float handbrake) {
    VEKO_Input* in = car ? car->Inputs() : nullptr;
    if (!in) return;
    in->overrideExternalInputs = true;  // the values reach the hub as given
    in->OverrideInputs(VEKO_Inputs(throttle, brake, steer, handbrake, 0, 0, {}));
  }
  void Seconds(float s) { t.world.Run(static_cast<int>(std::lround(s / kFrame)), kFrame); }
  float Kmh() { return car->Rigid()->velocity().magnitude() * 3.6f; }
  // Full throttle from rest until 100 km/h; seconds taken, or -1.
  float Accelerate(float limit = 20) {
    Set(1, 0, 0, 0);
    for (float s = 0; s < limit; s += kFrame) {
      t.world.Step(kFrame);
      if (Kmh() >= 100) return s;
    }
    return -1;
  }
};

class EachCar : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(EachCar, StartsIdlesAndRestsWithoutCreeping) {
  Drive d(GetParam());
  ASSERT_NE(d.car, nullptr);
  EXPECT_GE(d.spawned, 1);
  d.Seconds(4);
  EXPECT_TRUE(d.car->engineRunning);
  EXPECT_NEAR(d.car->engineRPM, 850, 200);
  engine::Vector3 p0 = d.car->transform().position();
  d.Seconds(2);
  EXPECT_LT(engine::Vector3::Distance(d.car->transform().position(), p0), 0.05f);
  EXPECT_TRUE(d.car->transform().position().isFinite());
  EXPECT_TRUE(d.car->IsGrounded());
}

TEST_P(EachCar, FullThrottleShiftsUpAndReaches100) {
  Drive d(GetParam());
  ASSERT_NE(d.car, nullptr);
  d.Seconds(2);
  float t100 = d.Accelerate();
  EXPECT_GT(t100, 5) << GetParam();
  EXPECT_LT(t100, 12) << GetParam();
  EXPECT_GE(d.car->currentGear, 2);
}

TEST_P(EachCar, BrakesFrom100Within33To45Metres) {
  Drive d(GetParam());
  ASSERT_NE(d.car, nullptr);
  d.Seconds(2);
  ASSERT_GT(d.Accelerate(25), 0);
  d.Set(0, 1, 0, 0);
  engine::Vector3 start = d.car->transform().position();
  d.Seconds(0.02f);
  for (int i = 0; i < 60 * 10 && d.Kmh() > 0.5f; ++i) d.t.world.Step(kFrame);
  float distance = engine::Vector3::Distance(d.car->transform().position(), start);
  EXPECT_GT(distance, 33) << GetParam();
  EXPECT_LT(distance, 45) << GetParam();
}

// A lift and a small steer at 70 km/h in the drift preset: with the handbrake pulled the rear slides
// clearly further than without it (sideways slip in units of 15 degrees).
TEST_P(EachCar, HandbrakeInDriftPresetSlidesTheRear) {
  float slide[2] = {0, 0};
  for (int handbrake = 0; handbrake < 2; ++handbrake) {
    Drive d(GetParam());
    ASSERT_NE(d.car, nullptr);
    VEKO::SetBehavior(1);  // the drift preset
    d.Seconds(2);
    d.Set(1, 0, 0, 0);
    for (int i = 0; i < 60 * 20 && d.Kmh() < 70; ++i) d.t.world.Step(kFrame);
    d.Set(0, 0, 0.03f, static_cast<float>(handbrake));  // four times that above 60 km/h
    for (int i = 0; i < 90; ++i) {
      d.t.world.Step(kFrame);
      if (VEKO_Axle* rear = d.car->RearAxle())
        slide[handbrake] = std::max(slide[handbrake], std::fabs(rear->leftWheelCollider->wheelSlipAmountSideways));
    }
  }
  // The drift preset lets the rear step out on a lift anyway; the handbrake must add a clear slide to that.
  EXPECT_GT(slide[1], 1.0f) << GetParam() << ": " << slide[1] << " against " << slide[0];
  EXPECT_GT(slide[1], slide[0] + 0.5f) << GetParam() << ": " << slide[1] << " against " << slide[0];
}

INSTANTIATE_TEST_SUITE_P(Templates, EachCar, ::testing::Values("VEKO_Hatchback", "VEKO_SportsCoupe", "VEKO_SUV"));
