// The three car templates driven as a player drives them: keys fed to the engine's input devices, read by
// the input manager and processed by the car's input part (speed rules, automatic reverse, counter-steer,
// limiter and steering curve).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "ScenarioPad.h"
#include "engine/input/Keyboard.h"
#include "vehicle/Vehicle/VEKO_Axle.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"

using engine::KeyCode;
using engine::Vector3;
using veko_test::PadOptions;
using veko_test::ScenarioPad;

namespace {

void Figure(const std::string& car, const char* what, float value) {
  std::printf("figure %s %s %.3f\n", car.c_str(), what, value);
  ::testing::Test::RecordProperty(car + "." + what, std::to_string(value));
}

PadOptions Player(int behavior = 0) {
  PadOptions o;
  o.playerInputs = true;
  o.behavior = behavior;
  return o;
}

// Holds the throttle key until the car is past `kmh`; false when it never gets there.
bool DriveUpTo(ScenarioPad& pad, float kmh, float limit = 30) {
  engine::Input::FeedKey(KeyCode::W, true);
  for (float s = 0; s < limit; s += pad.step()) {
    pad.Step();
    if (pad.ForwardKmh() >= kmh) return true;
  }
  return false;
}

// Largest mean sideways slip of the rear wheels over `seconds`.
float RearSlide(ScenarioPad& pad, float seconds) {
  float most = 0;
  VEKO_Axle* rear = pad.car->RearAxle();
  for (float s = 0; s < seconds; s += pad.step()) {
    pad.Step();
    if (!rear) continue;
    float slip = 0.5f * (std::fabs(rear->leftWheelCollider->wheelSlipAmountSideways) +
                         std::fabs(rear->rightWheelCollider->wheelSlipAmountSideways));
    most = std::max(most, slip);
  }
  return most;
}

class PlayerDrives : public ::testing::TestWithParam<std::string> {};

}  // namespace

// W from rest: the car pulls away through the gears; let go, S brings it to a stop, and S held at a
// standstill engages reverse on its own and backs the car up (the brake key becomes the throttle).
TEST_P(PlayerDrives, ThrottleKeyDrivesOffAndHeldBrakeKeyReverses) {
  ScenarioPad pad(GetParam(), Player());
  ASSERT_NE(pad.car, nullptr);
  pad.Seconds(1.5f);
  float t0 = pad.t.world.time().time;
  ASSERT_TRUE(DriveUpTo(pad, 100)) << GetParam();
  Figure(GetParam(), "key_zero_to_100_s", pad.t.world.time().time - t0);
  EXPECT_GE(pad.car->currentGear, 1);
  engine::Input::FeedKey(KeyCode::W, false);
  engine::Input::FeedKey(KeyCode::S, true);
  for (float s = 0; s < 15 && !pad.car->reversingNow; s += pad.step()) pad.Step();
  EXPECT_TRUE(pad.car->reversingNow) << GetParam();
  pad.Seconds(4);
  EXPECT_LT(pad.car->speed, -5) << GetParam();
  EXPECT_GT(pad.car->transform().up().y, 0.95f);
}

// A steering key held at 80 km/h: the car turns the way it is steered, within its grip, without spinning
// and without the yaw rate overshooting much; letting go straightens it out again.
TEST_P(PlayerDrives, SteeringKeyAt80TurnsWithoutSpinning) {
  ScenarioPad pad(GetParam(), Player());
  ASSERT_NE(pad.car, nullptr);
  pad.Seconds(1.5f);
  ASSERT_TRUE(DriveUpTo(pad, 80));
  engine::Input::FeedKey(KeyCode::A, true);  // the speed rules cut the throttle while steering above 60
  float peakYaw = 0, peakG = 0;
  for (float s = 0; s < 2; s += pad.step()) {
    pad.Step();
    float yaw = pad.YawRate();
    peakYaw = std::min(peakYaw, yaw);  // left is negative
    peakG = std::max(peakG, pad.body().velocity().magnitude() * std::fabs(yaw) / 9.81f);
  }
  float heldYaw = pad.YawRate();
  float heldG = pad.body().velocity().magnitude() * std::fabs(heldYaw) / 9.81f;
  Figure(GetParam(), "key_steer_peak_g", peakG);
  Figure(GetParam(), "key_steer_held_g", heldG);
  Figure(GetParam(), "key_steer_yaw_overshoot", heldYaw < 0 ? peakYaw / heldYaw - 1 : -1);
  EXPECT_LT(heldYaw, -0.1f) << GetParam();
  EXPECT_LT(heldG, 1.05f) << GetParam();
  EXPECT_LT(peakG, 1.25f) << GetParam();
  EXPECT_LT(peakYaw / heldYaw - 1, 0.3f) << GetParam();
  // Not spinning: the car still points roughly where it goes.
  Vector3 v = pad.body().velocity();
  float slideDeg = std::acos(std::clamp(Vector3::Dot(v.normalized(), pad.car->transform().forward()), -1.0f, 1.0f)) *
                   engine::Mathf::Rad2Deg;
  Figure(GetParam(), "key_steer_body_slip_deg", slideDeg);
  EXPECT_LT(slideDeg, 15) << GetParam();
  engine::Input::FeedKey(KeyCode::A, false);
  pad.Seconds(2);
  EXPECT_LT(std::fabs(pad.YawRate()), 0.05f) << GetParam();
}

// In the drift preset, steering with the handbrake pulled slides the rear far more than the same steering
// without it.
TEST_P(PlayerDrives, HandbrakeKeyInDriftPresetSlidesTheRear) {
  float slide[2] = {0, 0};
  for (int handbrake = 0; handbrake < 2; ++handbrake) {
    ScenarioPad pad(GetParam(), Player(1));
    ASSERT_NE(pad.car, nullptr);
    pad.Seconds(1.5f);
    ASSERT_TRUE(DriveUpTo(pad, 60));
    engine::Input::FeedKey(KeyCode::W, false);
    engine::Input::FeedKey(KeyCode::D, true);
    if (handbrake) engine::Input::FeedKey(KeyCode::Space, true);
    slide[handbrake] = RearSlide(pad, 1.5f);
  }
  Figure(GetParam(), "rear_slip_without_handbrake", slide[0]);
  Figure(GetParam(), "rear_slip_with_handbrake", slide[1]);
  // Slip in units of 15 degrees: the drift preset's light rear lets it step out a little on its own.
  EXPECT_LT(slide[0], 1.2f) << GetParam();
  EXPECT_GT(slide[1], 2.0f) << GetParam();
  EXPECT_GT(slide[1], 2 * slide[0]) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Templates, PlayerDrives, ::testing::Values("VEKO_Hatchback", "VEKO_SportsCoupe", "VEKO_SUV"));
