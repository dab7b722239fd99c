#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../scenarios/ScenarioPad.h"
#include "vehicle/AI/VEKO_AI.h"
#include "vehicle/AI/VEKO_AIWaypointsContainer.h"

using veko_test::PadOptions;
using veko_test::ScenarioPad;

// A real car on the asphalt pad, driven by its AI add-on around a ring of eight waypoints.
TEST(VEKO_AIOnThePad, DrivesTheLoopAndStopsForGoodAfterLapTwo) {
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

// The same car in ChaseTarget: it collects a tagged target through its detector and drives up to it.
TEST(VEKO_AIOnThePad, ChasesATaggedTargetUpToIt) {
  PadOptions options;
  options.playerInputs = true;
  ScenarioPad pad("VEKO_SportsCoupe", options);
  ASSERT_NE(pad.car, nullptr);
  auto& target = pad.t.world.CreateObject("Target");
  target.SetTag("Player");
  target.AddComponent<engine::BoxCollider>().size = {2, 1.5f, 4};
  target.transform().SetPosition({40, 0.75f, 70});
  auto& ai = veko_test::AddPart<VEKO_AI>(pad.car->OtherAddonsManager()->sceneObject(), "AI");
  ai.navigationMode = VEKO_AI::NavigationMode::ChaseTarget;
  ai.startChaseDistance = 150;
  float closest = 1e9f;
  for (int s = 0; s < 30 && closest > 8; ++s) {
    pad.Seconds(0.5f);
    closest = std::min(closest, engine::Vector3::Distance(pad.position(), target.transform().position()));
  }
  EXPECT_EQ(ai.targetChase.get(), &target.transform());
  EXPECT_LT(closest, 8.0f);
}
