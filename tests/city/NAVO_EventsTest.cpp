/*
 * Raises the events of the static NAVO_Events hub and checks both of their results: the line
 * written to the log and the calls made to subscribed handlers. A raise goes through an Event_
 * function, while handlers are attached to the matching On member, and the tests work from both
 * ends. Those members are static and outlive a single test, so each handler that captures locals
 * has to be detached before those locals die.
 */
#include <functional>

#include "CityTest.h"
#include "city/Base/NAVO_Events.h"
#include "city/Player/NAVO_Player.h"

using city_test::Subscription;

class NAVO_EventsTest : public city_test::CityTest {};

TEST_F(NAVO_EventsTest, EveryRaiseWritesItsLineAlsoWithoutSubscribers) {
  NAVO_Player& p = world.CreateObject("Racer").AddComponent<NAVO_Player>();
  struct Case {
    std::function<void()> raise;
    const char* line;
  };
  // The lambdas hold each raise back until the loop runs it. Calling the functions while the table
  // is built would write every line before the first check.
  const Case cases[] = {
      {[] { NAVO_Events::Event_OnMoneyChanged(); }, "Player money changed."},
      {[] { NAVO_Events::Event_OnMoneyDiamond(); }, "Player Diamond changed."},
      {[] { NAVO_Events::Event_OnVehicleChangedMM(); }, "Player vehicle changed in the main menu."},
      {[] { NAVO_Events::Event_GameStateChanged(NAVO_GameStates::GameState::Countdown); },
       "Game state has been changed to: Countdown."},
      {[] { NAVO_Events::Event_OnMissionStarted(); }, "Mission has been started."},
      {[] { NAVO_Events::Event_OnMissionCountdownStarted(); }, "Mission has been countdowned."},
      {[] { NAVO_Events::Event_OnMissionChanged(); }, "Mission has been changed."},
      {[] { NAVO_Events::Event_OnMissionCompleted(); }, "Mission has been completed."},
      {[&] { NAVO_Events::Event_OnLocalPlayerSpawned(&p); }, "Player named Racer spawned."},
      {[&] { NAVO_Events::Event_OnLocalPlayerWrecked(&p); }, "Player named Racer wrecked."},
      {[&] { NAVO_Events::Event_OnLocalPlayerBusted(&p); }, "Player named Racer busted."},
      {[&] { NAVO_Events::Event_OnLocalPlayerReleased(&p); }, "Player named Racer released."},
      {[] { NAVO_Events::Event_OnCollision(12); }, "Player collided."},
      {[] { NAVO_Events::Event_OnQualityChanged(); }, "Quality has been changed."},
      {[] { NAVO_Events::Event_OnAudioChanged(); }, "Audio has been changed."},
      {[] { NAVO_Events::Event_OnPaused(); }, "Paused the game."},
      {[] { NAVO_Events::Event_OnResumed(); }, "Resumed the game."},
      {[] { NAVO_Events::Event_OnMainMenu(); }, "Returned to the main menu."},
  };
  for (const Case& c : cases) {
    // Starting from an empty log ties the count to this raise alone, so 1 rules out a missing line
    // as well as a doubled one.
    log.Clear();
    c.raise();
    EXPECT_EQ(log.Count(c.line), 1) << c.line;
  }
}

TEST_F(NAVO_EventsTest, HandlersRunInOrderAndEachSubscriptionCountsOnce) {
  std::vector<int> calls;
  auto first = NAVO_Events::OnMissionCompleted.Subscribe([&] { calls.push_back(1); });
  auto second = NAVO_Events::OnMissionCompleted.Subscribe([&] { calls.push_back(2); });
  // Has the same body as the first handler but its own token. One raise therefore gives 1, 2, 1,
  // and removing this token must leave the first handler in place.
  auto again = NAVO_Events::OnMissionCompleted.Subscribe([&] { calls.push_back(1); });
  NAVO_Events::Event_OnMissionCompleted();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
  NAVO_Events::OnMissionCompleted.Unsubscribe(again);
  NAVO_Events::OnMissionCompleted.Unsubscribe(9999);  // never added: nothing changes
  calls.clear();
  NAVO_Events::Event_OnMissionCompleted();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  // The handlers write to a local vector by reference, so both must be gone from the static event
  // before the test returns.
  NAVO_Events::OnMissionCompleted.Unsubscribe(first);
  NAVO_Events::OnMissionCompleted.Unsubscribe(second);
  EXPECT_EQ(NAVO_Events::OnMissionCompleted.Count(), 0u);
}

TEST_F(NAVO_EventsTest, PlayerEventsNameTheCarAsItIsCalledAtTheRaise) {
  NAVO_Player& p = world.CreateObject("Before").AddComponent<NAVO_Player>();
  std::string seen;
  Subscription sub(NAVO_Events::OnLocalPlayerBusted, [&](NAVO_Player* player) { seen = player->name(); });
  // The rename falls between subscribing and raising, so a name stored at either earlier moment
  // would show up as "Before".
  p.sceneObject().SetName("After");
  NAVO_Events::Event_OnLocalPlayerBusted(&p);
  EXPECT_EQ(seen, "After");
  EXPECT_TRUE(log.Contains("Player named After busted."));
}
