// Handling of the three car templates on a flat or tilted asphalt pad, driven at the hub: cornering grip,
// step-steer response, holding on a slope, climbing, top speed, acceleration, braking and settling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ScenarioPad.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "vehicle/Event/VEKO_Events.h"
#include "vehicle/Manager/VEKO_SkidmarksManager.h"
#include "vehicle/Others/VEKO_Skidmarks.h"
#include "vehicle/Others/VEKO_Damage.h"
#include "vehicle/Vehicle/VEKO_Axle.h"
#include "vehicle/Vehicle/VEKO_Engine.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"

using engine::Vector3;
using veko_test::PadOptions;
using veko_test::ScenarioPad;

namespace {

// Figures go to the test log so a run shows what was measured, not only pass or fail.
void Figure(const std::string& car, const char* what, float value) {
  std::printf("figure %s %s %.3f\n", car.c_str(), what, value);
  ::testing::Test::RecordProperty(car + "." + what, std::to_string(value));
}

float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// Throttle and brake that hold a speed, km/h.
void Cruise(ScenarioPad& pad, float targetKmh, float steer) {
  float err = targetKmh - pad.ForwardKmh();
  pad.Set(Clamp(0.15f * err + 0.25f, 0, 1), err < -3 ? Clamp(-0.05f * err, 0, 1) : 0, steer, 0);
}

// Full throttle from rest to 100 km/h; seconds, or -1 when it is not reached in `limit` seconds.
float ZeroTo100(ScenarioPad& pad, float limit = 25) {
  pad.Set(1, 0, 0, 0);
  for (float s = 0; s < limit; s += pad.step()) {
    pad.Step();
    if (pad.Kmh() >= 100) return s;
  }
  return -1;
}

class EachTemplate : public ::testing::TestWithParam<std::string> {};

}  // namespace

// On a 40 m circle with the speed raised slowly: the lateral acceleration the car reaches while it still
// holds the radius.
TEST_P(EachTemplate, CorneringGripOnA40MetreCircle) {
  const float R = 40;
  ScenarioPad pad(GetParam(), {});
  ASSERT_NE(pad.car, nullptr);
  pad.Seconds(1.5f);
  const Vector3 centre = pad.position() + pad.car->transform().right() * R;  // a right-hand circle
  VEKO_Axle* front = pad.car->FrontAxle();
  ASSERT_NE(front, nullptr);
  const float wheelbase = 2.5f;
  float target = 20, integral = 0, best = 0, smoothed = 0;
  bool lost = false;
  for (float s = 0; s < 60 && !lost; s += pad.step()) {
    Vector3 p = pad.position();
    Vector3 radial = p - centre;
    radial.y = 0;
    float e = radial.magnitude() - R;  // positive: running wide
    // Pure pursuit of a point 10 m ahead on the circle, with an integral on the radius error.
    float phi = std::atan2(radial.x, radial.z);
    float ahead = phi + 10 / R;  // clockwise seen from above
    Vector3 goal = centre + Vector3{std::sin(ahead), 0, std::cos(ahead)} * R;
    Vector3 local = pad.car->transform().InverseTransformPoint(goal);
    float alpha = std::atan2(local.x, local.z);
    float delta = std::atan(2 * wheelbase * std::sin(alpha) / 10) * engine::Mathf::Rad2Deg;
    if (s > 6) integral += e * pad.step() * 0.4f;
    float steer = Clamp(delta / front->maxSteerAngle + integral / front->maxSteerAngle, -1, 1);
    if (s > 6) target = std::min(target + 1.2f * pad.step(), 120.0f);
    Cruise(pad, target, steer);
    pad.Step();
    float v = pad.body().velocity().magnitude();
    float lateral = v * std::fabs(pad.YawRate()) / 9.81f;
    smoothed += (lateral - smoothed) * std::min(1.0f, pad.step() / 0.5f);
    if (s > 8) {
      if (std::fabs(e) < 1.5f) best = std::max(best, smoothed);
      else if (s > 10)
        lost = true;
    }
  }
  Figure(GetParam(), "cornering_g", best);
  EXPECT_GE(best, 0.8f) << GetParam();
  EXPECT_LE(best, 1.0f) << GetParam();
}

// A held turn at part throttle keeps its sideways acceleration (at the grip limit the yaw rate falls as the
// speed still rises), and the car then stops and reverses. The circle is wider than a narrow test ground.
TEST_P(EachTemplate, SteadyTurnHoldsAndReverseWorks) {
  ScenarioPad pad(GetParam(), {});
  ASSERT_NE(pad.car, nullptr);
  pad.Seconds(2);
  pad.Set(0.4f, 0, 0.5f, 0);
  pad.Seconds(12);
  float yawRate = pad.body().angularVelocity().y;
  EXPECT_GT(yawRate, 0.1f);  // turning right
  EXPECT_GT(pad.car->transform().up().y, 0.9f);
  float lateral = yawRate * pad.Kmh() / 3.6f;
  pad.Seconds(2);
  EXPECT_NEAR(pad.body().angularVelocity().y * pad.Kmh() / 3.6f, lateral, 0.15f * lateral);

  pad.Set(0, 1, 0, 0);
  pad.Seconds(5);
  pad.car->Gearbox()->ShiftReverse();
  pad.Seconds(1);
  pad.Set(0.5f, 0, 0, 0);
  pad.Seconds(3);
  EXPECT_TRUE(pad.car->reversingNow);
  EXPECT_LT(pad.car->speed, -3);
}

// A steering step at 80 km/h: yaw rate to 90 % of its settled value, and its overshoot.
TEST_P(EachTemplate, StepSteerAt80BuildsYawQuicklyWithoutOvershoot) {
  for (float stepInput : {0.02f, 0.06f, 0.12f}) {
    ScenarioPad pad(GetParam(), {});
    ASSERT_NE(pad.car, nullptr);
    pad.Seconds(1.5f);
    for (float s = 0; s < 30 && pad.ForwardKmh() < 79; s += pad.step()) {
      pad.Set(1, 0, 0, 0);
      pad.Step();
    }
    for (int i = 0; i < static_cast<int>(3 / pad.step()); ++i) {
      Cruise(pad, 80, 0);
      pad.Step();
    }
    float throttle = Clamp(0.15f * (80 - pad.ForwardKmh()) + 0.25f, 0, 1);
    pad.Set(throttle, 0, stepInput, 0);
    std::vector<float> yaw;
    for (int i = 0; i < static_cast<int>(3 / pad.step()); ++i) {
      pad.Step();
      yaw.push_back(std::fabs(pad.YawRate()));
    }
    size_t last = static_cast<size_t>(1 / pad.step());
    float settled = 0;
    for (size_t i = yaw.size() - last; i < yaw.size(); ++i) settled += yaw[i];
    settled /= static_cast<float>(last);
    float rise = -1, peak = 0;
    for (size_t i = 0; i < yaw.size(); ++i) {
      if (rise < 0 && yaw[i] >= 0.9f * settled) rise = static_cast<float>(i + 1) * pad.step();
      peak = std::max(peak, yaw[i]);
    }
    float overshoot = settled > 0 ? peak / settled - 1 : 0;
    float g = pad.body().velocity().magnitude() * settled / 9.81f;
    std::string tag = GetParam() + (stepInput < 0.05f ? ".small" : stepInput < 0.1f ? ".large" : ".limit");
    Figure(tag, "steady_g", g);
    Figure(tag, "rise90_s", rise);
    Figure(tag, "overshoot", overshoot);
    EXPECT_GT(settled, 0.02f) << tag;
    EXPECT_GE(rise, 0.2f) << tag;
    EXPECT_LE(rise, 0.5f) << tag;
    EXPECT_LT(overshoot, 0.3f) << tag;
  }
}

// Held by its handbrake on a 10 % slope, facing up or down: the car stays put whatever the fixed step.
TEST_P(EachTemplate, HandbrakeHoldsOnA10PercentSlope) {
  for (float step : {1.0f / 30, 1.0f / 50, 1.0f / 100}) {
    for (bool downhill : {false, true}) {
      PadOptions o;
      o.step = step;
      o.slopePercent = downhill ? -10.0f : 10.0f;
      ScenarioPad pad(GetParam(), o);
      ASSERT_NE(pad.car, nullptr);
      pad.Set(0, 0, 0, 1);
      pad.Seconds(3);
      Vector3 p0 = pad.position();
      pad.Seconds(10);
      float travel = Vector3::Distance(pad.position(), p0);
      std::string tag = GetParam() + (downhill ? ".down." : ".up.") + std::to_string(static_cast<int>(1 / step));
      Figure(tag, "handbrake_creep_m", travel);
      EXPECT_LT(travel, 0.02f) << tag;
    }
  }
}

// From rest on a 20 % slope, brake released into full throttle: the car climbs away.
TEST_P(EachTemplate, PullsAwayUpA20PercentSlope) {
  PadOptions o;
  o.slopePercent = 20;
  ScenarioPad pad(GetParam(), o);
  ASSERT_NE(pad.car, nullptr);
  pad.Set(0, 1, 0, 0);
  pad.Seconds(2);
  Vector3 p0 = pad.position();
  pad.Set(1, 0, 0, 0);
  pad.Seconds(8);
  float climbed = Vector3::Dot(pad.position() - p0, pad.car->transform().forward());
  Figure(GetParam(), "slope20_climb_m_8s", climbed);
  Figure(GetParam(), "slope20_kmh_8s", pad.ForwardKmh());
  EXPECT_GT(climbed, 10) << GetParam();
  EXPECT_GT(pad.ForwardKmh(), 15) << GetParam();
}

// A minute at full throttle: a plausible top speed for the car, and every gear pulls to the next shift.
TEST_P(EachTemplate, TopSpeedAfterAMinuteAndEveryGearPulls) {
  ScenarioPad pad(GetParam(), {});
  ASSERT_NE(pad.car, nullptr);
  pad.Seconds(1.5f);
  VEKO_Gearbox* gearbox = pad.car->Gearbox();
  ASSERT_NE(gearbox, nullptr);
  pad.Set(1, 0, 0, 0);
  std::vector<float> peakRpm(gearbox->gearRatios.size(), 0);
  float at50 = 0;
  for (float s = 0; s < 60; s += pad.step()) {
    pad.Step();
    int g = pad.car->currentGear;
    if (g >= 0 && g < static_cast<int>(peakRpm.size()) && !pad.car->shiftingNow)
      peakRpm[static_cast<size_t>(g)] = std::max(peakRpm[static_cast<size_t>(g)], pad.car->engineRPM);
    if (s < 50) at50 = pad.Kmh();
  }
  float top = pad.Kmh();
  Figure(GetParam(), "top_kmh_60s", top);
  Figure(GetParam(), "gain_50_to_60_kmh", top - at50);
  Figure(GetParam(), "gear_at_60s", static_cast<float>(pad.car->currentGear + 1));
  const std::string& name = GetParam();
  float lo = name == "VEKO_Hatchback" ? 170.0f : name == "VEKO_SportsCoupe" ? 240.0f : 190.0f;
  float hi = name == "VEKO_Hatchback" ? 190.0f : name == "VEKO_SportsCoupe" ? 280.0f : 220.0f;
  EXPECT_GE(top, lo) << name;
  EXPECT_LE(top, hi) << name;
  EXPECT_GE(top - at50, -0.5f) << name << ": speed falls in top gear";
  // Every gear below the one the car ended in was left at its shift speed.
  for (int g = 0; g < pad.car->currentGear; ++g) {
    Figure(name + ".gear" + std::to_string(g + 1), "peak_rpm", peakRpm[static_cast<size_t>(g)]);
    EXPECT_GE(peakRpm[static_cast<size_t>(g)], 0.95f * gearbox->shiftUpRPM) << name << " gear " << g + 1;
  }
}

// 0-100 km/h within 6-12 s and the same within 2 % at fixed steps of 1/30, 1/50 and 1/100 s; then
// 100-0 km/h within 33-45 m.
TEST_P(EachTemplate, AcceleratesAndBrakesAlikeAtEveryFixedStep) {
  std::vector<float> times;
  for (float step : {1.0f / 30, 1.0f / 50, 1.0f / 100}) {
    PadOptions o;
    o.step = step;
    ScenarioPad pad(GetParam(), o);
    ASSERT_NE(pad.car, nullptr);
    pad.Seconds(1.5f);
    float t100 = ZeroTo100(pad);
    std::string tag = GetParam() + "." + std::to_string(static_cast<int>(std::lround(1 / step)));
    Figure(tag, "zero_to_100_s", t100);
    EXPECT_GE(t100, 6) << tag;
    EXPECT_LE(t100, 12) << tag;
    times.push_back(t100);

    pad.Set(0, 1, 0, 0);
    Vector3 start = pad.position();
    for (float s = 0; s < 10 && pad.Kmh() > 0.5f; s += step) pad.Step();
    float distance = Vector3::Distance(pad.position(), start);
    Figure(tag, "hundred_to_0_m", distance);
    EXPECT_GE(distance, 33) << tag;
    EXPECT_LE(distance, 45) << tag;
  }
  auto [lo, hi] = std::minmax_element(times.begin(), times.end());
  Figure(GetParam(), "zero_to_100_spread", (*hi - *lo) / *lo);
  EXPECT_LE((*hi - *lo) / *lo, 0.02f) << GetParam();
}

// Dropped from 1 m: lands, stops bouncing within two seconds and stays upright and still.
TEST_P(EachTemplate, SettlesAfterAOneMetreDrop) {
  PadOptions o;
  o.spawnHeight = 1.6f;
  ScenarioPad pad(GetParam(), o);
  ASSERT_NE(pad.car, nullptr);
  pad.Set(0, 0, 0, 1);
  float settledAt = -1;
  for (float s = 0; s < 5; s += pad.step()) {
    pad.Step();
    bool still = std::fabs(pad.body().velocity().y) < 0.05f && pad.body().angularVelocity().magnitude() < 0.05f;
    if (!still) settledAt = -1;
    else if (settledAt < 0)
      settledAt = s;
  }
  Figure(GetParam(), "drop_settled_s", settledAt);
  EXPECT_GE(settledAt, 0) << GetParam();
  EXPECT_LT(settledAt, 2.5f) << GetParam();
  EXPECT_GT(pad.car->transform().up().y, 0.99f);
  EXPECT_TRUE(pad.position().isFinite());
}

// Driven into a wall: the car hub hands the collision on to the vehicle events and to its damage part, with
// the contact at the wall's face and the impact's impulse.
TEST_P(EachTemplate, HittingAWallReachesTheEventsAndTheDamagePart) {
  ScenarioPad pad(GetParam(), {});
  ASSERT_NE(pad.car, nullptr);
  auto& wall = pad.t.world.CreateObject("Wall");
  wall.transform().SetPosition({0, 1, 30});
  wall.AddComponent<engine::BoxCollider>().size = {8, 2, 1};
  int hits = 0;
  float impulse = 0;
  VEKO_CarController* car = pad.car;
  auto id = VEKO_Events::OnVEKOCollision.Subscribe([&](VEKO_CarController* c, const engine::Collision& hit) {
    if (c != car) return;
    ++hits;
    impulse = std::max(impulse, hit.impulse.magnitude());
  });
  pad.Seconds(1.5f);
  pad.Set(1, 0, 0, 0);
  for (float s = 0; s < 10 && hits == 0; s += pad.step()) pad.Step();
  pad.Set(0, 1, 0, 0);
  pad.Seconds(0.5f);
  VEKO_Events::OnVEKOCollision.Unsubscribe(id);
  EXPECT_GT(hits, 0) << GetParam();
  EXPECT_GT(impulse, 100) << GetParam();
  VEKO_Damage* damage = pad.car->Damage();
  ASSERT_NE(damage, nullptr);
  EXPECT_FALSE(damage->repaired);
  EXPECT_TRUE(damage->deformed) << GetParam();
  EXPECT_NEAR(damage->contactPoint.point.z, 29.5f, 0.3f) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Templates, EachTemplate, ::testing::Values("VEKO_Hatchback", "VEKO_SportsCoupe", "VEKO_SUV"));

// A full-throttle launch spins the driven wheels briefly; after that the tyres grip (a hard launch runs short
// of the peak of the tyre's curve all through first gear) and lay no more skid marks.
TEST_P(EachTemplate, FullThrottleLaunchMarksTheRoadOnlyBriefly) {
  ScenarioPad pad(GetParam(), {});
  ASSERT_NE(pad.car, nullptr);
  pad.Seconds(1.5f);
  VEKO_SkidmarksManager* skids = VEKO_SkidmarksManager::Instance();
  ASSERT_TRUE(skids);
  auto Sections = [&] {
    int n = 0;
    for (auto& g : skids->groundSkidmarks)
      if (g) n += g->markCount;
    return n;
  };
  pad.Set(1, 0, 0, 0);
  pad.Seconds(1.5f);
  const int atLaunch = Sections();
  pad.Seconds(4.5f);
  Figure(GetParam(), "launch_skid_sections", static_cast<float>(Sections()));
  EXPECT_GT(pad.Kmh(), 60) << GetParam();
  EXPECT_LE(atLaunch, 12) << GetParam();  // a metre or two of marks per driven wheel at most
  EXPECT_EQ(Sections(), atLaunch) << GetParam();
}
