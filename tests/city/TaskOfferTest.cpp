/*
 * Tests the two timed mission offers, one for a marker the car enters and one drawn at random,
 * through acceptance, refusal and being hidden. An open offer runs the game at a tenth of its
 * speed, so ten Seconds here make one counted second, and every way of ending an offer must bring
 * the scale back to 1. The fixture links each marker to its own inactive mission and replaces
 * interstitial adverts with a counter.
 */
#include <memory>
#include <set>
#include "CityTest.h"
#include "city/Managers/NAVO_MarkerManager.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/Missions/NAVO_MissionObjective_Free.h"
#include "city/UI/NAVO_Adverts.h"
#include "city/UI/RandomTaskInfo.h"
#include "city/UI/TaskInfoPanel.h"

#include "engine/math/Random.h"

namespace {

// The advert wrapper as the layer above the framework hands it in: counts the interstitials asked for.
struct CountingAdverts {
  // The hook captures this, so the object must stay at one address while installed; the fixture
  // therefore holds it by pointer. The callback passed in is dropped, so nothing may wait for the
  // advert to finish.
  CountingAdverts() {
    NAVO_Adverts::interstitialHook() = [this](std::function<void()>) { ++interstitials; };
  }
  // The hook outlives the test, and left in place it would call into a destroyed counter.
  ~CountingAdverts() { NAVO_Adverts::interstitialHook() = nullptr; }
  int interstitials = 0;
};

}  // namespace

class TaskOfferTest : public city_test::CityTest {
 protected:
  void SetUp() override {
    gm = &MakeGameplay();
    hud->TaskPanel.Reset(&world.CreateObject("TaskPanel"));
    ads = std::make_unique<CountingAdverts>();
    markers = &world.CreateObject("Markers").AddComponent<NAVO_MarkerManager>();
    // Five more markers than the random offer may draw from, so that its limit of 20 can be seen.
    // They stand 10 apart, from x = -100 to x = -340.
    for (int i = 0; i < 25; ++i) {
      auto& mission = world.CreateObject("Mission" + std::to_string(i)).AddComponent<NAVO_MissionObjective_Free>();
      mission.sceneObject().SetActive(false);
      NAVO_Marker& m = markers->sceneObject().CreateChild("Marker" + std::to_string(i)).AddComponent<NAVO_Marker>();
      m.connectedMission.Reset(&mission);
      m.transform().SetPosition({-100.0f - 10.0f * i, 1, 0});
    }
    // Must follow the loop, because Marker(i) reads the list this call fills.
    markers->GetAllMarkers();
    offer = &Panel<TaskInfoPanel>("TaskInfoPanel");
    random = &Panel<RandomTaskInfo>("AskAcceptInfo");
    Seconds(0.3f);
  }
  template <class T>
  T& Panel(const char* name) {
    engine::SceneObject& o = world.CreateObject(name);
    // Inactive before the component is added, so the panel is not enabled while its countdown text
    // is still unset.
    o.SetActive(false);
    T& p = o.AddComponent<T>();
    p.countdownText.Reset(&o.CreateChild("Countdown").AddComponent<engine::Text>());
    return p;
  }
  NAVO_Marker* Marker(int i) { return markers->allMarkers[static_cast<size_t>(i)].get(); }
  // What a marker does when the player's car enters it.
  void EnterMarker(NAVO_Marker* m) {
    offer->sceneObject().SetActive(true);
    offer->SetTaskData(m);
    engine::Time::SetTimeScale(0.1f);
  }

  NAVO_GameplayManager* gm = nullptr;
  std::unique_ptr<CountingAdverts> ads;
  NAVO_MarkerManager* markers = nullptr;
  TaskInfoPanel* offer = nullptr;
  RandomTaskInfo* random = nullptr;
};

TEST_F(TaskOfferTest, TheMarkerOfferCountsThreeTwoOneAndThenEntersTheMission) {
  EnterMarker(Marker(3));
  const char* texts[] = {"AUTOMATICALLY ACCEPT QUEST IN 3 SECONDS", "AUTOMATICALLY ACCEPT QUEST IN 2 SECONDS",
                         "AUTOMATICALLY ACCEPT QUEST IN 1 SECONDS"};
  for (const char* t : texts) {
    EXPECT_EQ(offer->countdownText->text, t);
    EXPECT_FALSE(gm->OnMission());
    Seconds(10);  // one second of game time at a tenth of the speed
  }
  // Thirty seconds have passed, which is exactly three counted ones; the small extra lets the
  // frame that ends the count run.
  Seconds(0.2f);
  EXPECT_TRUE(gm->OnMission());
  EXPECT_EQ(gm->currentMission.get(), Marker(3)->connectedMission.get());
  EXPECT_FALSE(offer->sceneObject().activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(TaskOfferTest, ARepeatedOfferRunsOneCountdownFromTheStart) {
  EnterMarker(Marker(1));
  // This uses up 1.5 of the first offer's 3 counts, so that count would end 15 seconds after the
  // second offer starts. At 20 seconds the second offer has counted 2 and must read 1.
  Seconds(15);
  EnterMarker(Marker(2));
  EXPECT_EQ(offer->countdownText->text, "AUTOMATICALLY ACCEPT QUEST IN 3 SECONDS");
  Seconds(20);  // the first count would have ended here
  EXPECT_FALSE(gm->OnMission());
  EXPECT_EQ(offer->countdownText->text, "AUTOMATICALLY ACCEPT QUEST IN 1 SECONDS");
  Seconds(10.2f);
  EXPECT_EQ(gm->currentMission.get(), Marker(2)->connectedMission.get());
  // The replaced offer adds nothing: one mission entered, reported to two services, gives 2.
  EXPECT_EQ(attribution->Count("Game_Mission_EnterTimes"), 2);  // once per service
}

TEST_F(TaskOfferTest, AcceptingEntersAtOnceAndStopsTheCount) {
  EnterMarker(Marker(0));
  Seconds(5);
  offer->OnClickAccept();
  EXPECT_TRUE(gm->OnMission());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  // Leaving the mission makes a leftover countdown visible, since it would enter the mission again
  // within the 40 seconds below.
  gm->OverTask();
  Seconds(40);
  EXPECT_FALSE(gm->OnMission());
}

TEST_F(TaskOfferTest, DecliningTheMarkerOfferShowsAnAdvertAboutHalfTheTime) {
  // A fixed seed makes the draws repeat from run to run, so the bounds below, 67 to 132 adverts in
  // 200 refusals, give a steady result.
  engine::Random::Shared().InitState(7);
  const int tries = 200;
  for (int i = 0; i < tries; ++i) {
    EnterMarker(Marker(0));
    offer->OnClickCloseAccept();
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 1);
    ASSERT_FALSE(offer->offeredMarker);
  }
  EXPECT_GT(ads->interstitials, tries / 3);
  EXPECT_LT(ads->interstitials, tries * 2 / 3);
  EXPECT_EQ(attribution->Count("Game_Mission_Rejection"), 2 * tries);
  EXPECT_FALSE(gm->OnMission());
}

TEST_F(TaskOfferTest, AnOfferHiddenFromOutsideLeavesTheGameAtFullSpeed) {
  EnterMarker(Marker(0));
  // No button is pressed here: switching the panel off must itself restore the speed and end the
  // count.
  offer->sceneObject().SetActive(false);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  random->sceneObject().SetActive(true);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
  random->sceneObject().SetActive(false);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  // At full speed this is far longer than either countdown, so one that survived would have
  // entered a mission.
  Seconds(60);
  EXPECT_FALSE(gm->OnMission());
}

TEST_F(TaskOfferTest, TheRandomOfferDrawsFromTheFirstTwentyMarkersAndCountsFive) {
  std::set<NAVO_Marker*> drawn;
  // With 20 markers to pick from, 200 draws give each about ten turns, enough to expect all of
  // them in the set.
  for (int i = 0; i < 200; ++i) {
    random->sceneObject().SetActive(true);
    drawn.insert(random->offeredMarker.get());
    random->OnClickCloseAccept();
  }
  EXPECT_EQ(drawn.size(), 20u);
  for (int i = 20; i < 25; ++i) EXPECT_EQ(drawn.count(Marker(i)), 0u);
  EXPECT_EQ(ads->interstitials, 0);  // declining this offer never shows an advert

  random->sceneObject().SetActive(true);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
  // Kept before the count starts, because the panel need not still hold the marker once the offer
  // has ended.
  NAVO_Marker* m = random->offeredMarker.get();
  for (int n = 5; n >= 1; --n) {
    EXPECT_EQ(random->countdownText->text, "AUTOMATICALLY ACCEPT QUEST IN " + std::to_string(n) + " SECONDS");
    Seconds(10);
  }
  Seconds(0.2f);
  EXPECT_EQ(gm->currentMission.get(), m->connectedMission.get());
  EXPECT_FALSE(random->sceneObject().activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(TaskOfferTest, WithoutMarkersThereIsNoRandomOffer) {
  // With nothing to draw, the panel has to switch itself off during activation and leave the speed
  // at 1.
  markers->allMarkers.clear();
  random->sceneObject().SetActive(true);
  EXPECT_FALSE(random->sceneObject().activeSelf());
  EXPECT_FALSE(random->offeredMarker);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  Seconds(60);
  EXPECT_FALSE(gm->OnMission());
}
