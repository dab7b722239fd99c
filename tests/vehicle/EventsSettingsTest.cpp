/*
 * Checks the order rules of the event lists and the values loaded into the settings and ground
 * tables. The event lists are static and outlive a test, so the ids from Subscribe are kept and
 * handed back to Unsubscribe before the locals captured by the callbacks go away.
 */
#include <gtest/gtest.h>

#include "VekoTestCar.h"
#include "vehicle/Event/VEKO_Events.h"
#include "vehicle/Settings/VEKO_GroundMaterials.h"

using namespace veko_test;

TEST(VehicleEvents, RaiseCallsEachSubscriptionOnTheListAsItWas) {
  engine::LogCapture cap;
  VEKO_Events::Event_OnVehicleChanged();  // nobody listens: nothing happens
  EXPECT_TRUE(cap.lines().empty());

  std::vector<std::string> calls;
  auto cb = [&](const std::string& s) { calls.push_back(s); };
  auto a = VEKO_Events::OnVEKOUIInformer.Subscribe(cb);
  // The same callback subscribed twice gets two ids and is called twice, so removing a leaves b in
  // place.
  auto b = VEKO_Events::OnVEKOUIInformer.Subscribe(cb);
  VEKO_EventList<const std::string&>::Id late = 0;
  // Runs in the middle of a raise and changes the list being raised. The raise in progress must
  // still call a and b, and must leave out the late one.
  auto self = VEKO_Events::OnVEKOUIInformer.Subscribe([&](const std::string&) {
    VEKO_Events::OnVEKOUIInformer.Unsubscribe(a);
    late = VEKO_Events::OnVEKOUIInformer.Subscribe(cb);
  });
  VEKO_Events::Event_OnVEKOUIInformer("x");
  EXPECT_EQ(calls.size(), 2u);  // both copies, and not the one added during the raise
  calls.clear();
  // Has to go before the second raise, or it would subscribe another copy and overwrite late,
  // losing the id needed to remove the first.
  VEKO_Events::OnVEKOUIInformer.Unsubscribe(self);
  VEKO_Events::Event_OnVEKOUIInformer("y");
  EXPECT_EQ(calls.size(), 2u);  // b and the late one
  VEKO_Events::OnVEKOUIInformer.Unsubscribe(b);
  VEKO_Events::OnVEKOUIInformer.Unsubscribe(late);
  EXPECT_EQ(VEKO_Events::OnVEKOUIInformer.Count(), 0u);
}

TEST(VehicleSettings, PresetsAndGroundTableLoadFromData) {
  VekoWorld t;
  VEKO_Settings* s = VEKO_Settings::Instance();
  ASSERT_NE(s, nullptr);
  // An assertion, since entry 1 is read next.
  ASSERT_GE(s->behaviorTypes.size(), 2u);
  EXPECT_TRUE(s->behaviorTypes[1].driftMode);
  // With the override off there is no selected preset, whatever the index. With it on, index 99
  // gives null and a log line instead of a read past the list.
  s->overrideBehavior = false;
  EXPECT_EQ(s->SelectedBehaviorType(), nullptr);
  s->overrideBehavior = true;
  s->behaviorSelectedIndex = 99;
  engine::LogCapture cap;
  EXPECT_EQ(s->SelectedBehaviorType(), nullptr);
  EXPECT_TRUE(cap.Contains("outside"));

  VEKO_GroundMaterials* g = VEKO_GroundMaterials::Instance();
  ASSERT_NE(g, nullptr);
  ASSERT_GE(g->frictions.size(), 3u);
  for (const auto& f : g->frictions) EXPECT_NE(f.groundMaterial, nullptr);
  // An entry made in code, not loaded, starts with a slip of 0.25.
  VEKO_GroundMaterials::GroundMaterialFrictions fresh;
  EXPECT_FLOAT_EQ(fresh.slip, 0.25f);
}
