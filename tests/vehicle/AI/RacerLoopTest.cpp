#include <gtest/gtest.h>

#include <cmath>

#include "../scenarios/ScenarioPad.h"
#include "vehicle/AI/VEKO_AI.h"
#include "vehicle/AI/VEKO_AIWaypointsContainer.h"

using veko_test::PadOptions;
using veko_test::ScenarioPad;

// A real car on the asphalt pad, driven by its AI add-on around a ring of eight waypoints.
TEST(VEKO_AIRacer, DrivesTheLoopAndStopsForGoodAfterLapTwo) {
  PadOptions options;
  options.playerInputs = true;  // the input part stays on: the driver feeds it
  ScenarioPad pad("VEKO_SportsCoupe", options);
  ASSERT_NE(pad.car, nullptr);
  auto& route = pad.t.world.CreateObject("Route");
  constexpr float kRadius = 60;
  for (int i = 0; i < 8; ++i) {
    const float a = engine::Mathf::Deg2Rad * (45.0f * (i + 1));
    auto& w = route.CreateChild("WP" + std::to_string(i)).AddComponent<VEKO_Waypoint>();
    // Counter-clockwise seen from above, starting ahead of the car, centred on its left.
    w.transform().SetPosition({-kRadius + kRadius * std::cos(a), 0.5f, kRadius * std::sin(a)});
    w.targetSpeed = 45;
  }
  auto& container = route.AddComponent<VEKO_AIWaypointsContainer>();
  auto* addons = pad.car->OtherAddonsManager();
  ASSERT_NE(addons, nullptr);
  auto& ai = veko_test::AddPart<VEKO_AI>(addons->sceneObject(), "AI");
  ai.waypointsContainer.Reset(&container);
  ai.stopAfterLap = true;
  ai.stopLap = 2;

  float seconds = 0;
  while (ai.lap < 2 && seconds < 150) {
    pad.Seconds(1);
    seconds += 1;
    ASSERT_TRUE(std::isfinite(pad.position().x));
  }
  ASSERT_EQ(ai.lap, 2) << "after " << seconds << " s, " << ai.totalWaypointsPassed << " waypoints";
  EXPECT_EQ(ai.totalWaypointsPassed, 16);
  pad.Seconds(8);
  EXPECT_LT(pad.Kmh(), 1.0f);
  EXPECT_EQ(ai.lap, 2);
  EXPECT_EQ(ai.handbrakeInput, 1);
  // Never far off the ring it was given.
  const engine::Vector3 p = pad.position();
  EXPECT_LT(std::hypot(p.x + kRadius, p.z), kRadius + 40);
}
