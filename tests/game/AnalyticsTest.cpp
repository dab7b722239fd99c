/*
 * Checks how FirebaseInit passes events to the social, analytics and attribution services while
 * the first two become ready at different times. Tests create the wrapper, move the clock past one
 * or both ready times and compare the events recorded for each service. The first-open event
 * depends on state in the key-value store, so Restart rebuilds the world and reloads that store
 * from disk to imitate a new launch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesTest.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Scripts/FirebaseInit.h"

using game_tests::ServicesTest;
using Names = std::vector<std::string>;

namespace {

// The social client is ready after 0.5 s, the analytics check only after 3 s.
class FirebaseInitTest : public ServicesTest {
 protected:
  // Times is static because it runs before the base class is constructed, when no member of the
  // fixture may be used yet.
  FirebaseInitTest() : ServicesTest(Times()) {}
  static game_tests::ServiceTimes Times() {
    game_tests::ServiceTimes t;
    t.socialInitSeconds = 0.5;
    t.analyticsCheckSeconds = 3;
    return t;
  }
  FirebaseInit& Create() { return world->CreateObject("Analytics").AddComponent<FirebaseInit>(); }
  // A new run of the app after a kill: the store keeps only what was saved.
  void Restart() {
    // The old world goes first, so its objects are destroyed before the shared store is reset.
    // Pointing the store at the same file then brings back only saved values.
    world.reset();
    engine::KeyValueStore::ResetShared();
    engine::KeyValueStore::SetSharedPath(std::filesystem::path(data.path()) / "prefs.json");
    world = std::make_unique<engine::World>();
  }
};

}  // namespace

TEST_F(FirebaseInitTest, FirstOpenReachesBothServicesThoughTheyBecomeReadyAtDifferentTimes) {
  FirebaseInit& f = Create();
  // One second lies between the two ready times, so only the social service can have the event
  // yet.
  Run(1);
  EXPECT_TRUE(f.socialReady);
  EXPECT_FALSE(f.analyticsReady);
  EXPECT_EQ(EventsTo("social"), Names{"Game_First_Open"});
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("Game_First_Open"), 1);
  Run(2);
  EXPECT_TRUE(f.analyticsReady);
  EXPECT_EQ(EventsTo("analytics"), Names{"Game_First_Open"});
  EXPECT_EQ(EventsTo("social"), Names{"Game_First_Open"});
  // Unlike the custom logging calls, the first-open event is not passed on to attribution.
  EXPECT_TRUE(EventsTo("attribution").empty());
  EXPECT_FALSE(log.Contains("is not initialized"));
}

TEST_F(FirebaseInitTest, FirstOpenIsSentOncePerInstallEvenAcrossAKill) {
  Create();
  Run(1);  // only the social service got it before the app was killed
  Restart();
  Create();
  Run(3.5);
  EXPECT_EQ(Count(EventsTo("social"), "Game_First_Open"), 1);
  // Only analytics is still owed the event after the restart. What each service has received must
  // therefore be saved separately, as one shared flag could not tell them apart.
  EXPECT_EQ(Count(EventsTo("analytics"), "Game_First_Open"), 1);
  Restart();
  Create();
  Run(3.5);
  // The records span all three launches, so a count of 1 means that no later launch sent the event
  // again.
  EXPECT_EQ(Count(EventsTo("social"), "Game_First_Open"), 1);
  EXPECT_EQ(Count(EventsTo("analytics"), "Game_First_Open"), 1);
}

TEST_F(FirebaseInitTest, AnInstallThatAlreadyOpenedSendsNothing) {
  // The flag on its own, with no note of an unfinished send, marks an install that owes nothing to
  // either service.
  engine::KeyValueStore::Shared().SetInt("Game_First_Open", 1);
  Create();
  Run(3.5);
  EXPECT_TRUE(EventsTo("social").empty());
  EXPECT_TRUE(EventsTo("analytics").empty());
}

TEST_F(FirebaseInitTest, EventsBeforeReadinessAreDroppedButStillReachAttribution) {
  FirebaseInit& f = Create();
  // No frame has run yet, so neither service can be ready.
  f.LogCustomFacebookEvent("Game_Mission_Exit");
  f.LogCustomFirebaseEvent("Game_Mission_Exit");
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Warning, "Social is not initialized. Event not logged: Game_Mission_Exit"));
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Warning, "Analytics is not initialized. Event not logged: Game_Mission_Exit"));
  Run(3.5);
  // Two, because each call reports to attribution itself even when its own service drops the
  // event.
  EXPECT_EQ(Count(EventsTo("attribution"), "Game_Mission_Exit"), 2);
  // Checked after both services are ready: early events are dropped for good, not queued and sent
  // later.
  EXPECT_EQ(Count(EventsTo("social"), "Game_Mission_Exit"), 0);
  EXPECT_EQ(Count(EventsTo("analytics"), "Game_Mission_Exit"), 0);
}

TEST_F(FirebaseInitTest, EachLoggingOperationReachesItsServiceAndAttribution) {
  FirebaseInit& f = Create();
  Run(3.5);
  f.LogCustomFirebaseEvent("Game_Mission_Retry");
  f.LogCustomFacebookEvent("Game_UseNitrogenTimes");
  EXPECT_EQ(Count(EventsTo("analytics"), "Game_Mission_Retry"), 1);
  EXPECT_EQ(Count(EventsTo("social"), "Game_Mission_Retry"), 0);
  EXPECT_EQ(Count(EventsTo("social"), "Game_UseNitrogenTimes"), 1);
  EXPECT_EQ(Count(EventsTo("analytics"), "Game_UseNitrogenTimes"), 0);
  // Comparing the whole list checks order as well as content: one entry per call and nothing left
  // over from startup.
  EXPECT_EQ(EventsTo("attribution"), (Names{"Game_Mission_Retry", "Game_UseNitrogenTimes"}));
}

TEST_F(FirebaseInitTest, MissingDependenciesKeepAnalyticsOff) {
  // Set before the wrapper exists, so that its dependency check already finds this status.
  analytics->SetDependencyStatus(engine::AnalyticsClient::DependencyStatus::UnavailableUpdateRequired);
  FirebaseInit& f = Create();
  Run(3.5);
  EXPECT_FALSE(f.analyticsReady);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UnavailableUpdateRequired"));
  f.LogCustomFirebaseEvent("Game_Mission_Fail");
  EXPECT_TRUE(EventsTo("analytics").empty());
  EXPECT_TRUE(log.Contains("Analytics is not initialized. Event not logged: Game_Mission_Fail"));
}

TEST_F(FirebaseInitTest, APauseReportsTheForegroundMinutesToTheSocialServiceOnly) {
  FirebaseInit& f = Create();
  Run(1);
  f.OnApplicationPause(false);
  // The resume above starts the measured time; 90 s at 60 s a minute gives the 1.5 minutes
  // reported at the pause.
  clock.Advance(90);
  f.OnApplicationPause(true);
  EXPECT_TRUE(log.Contains("Game_Base_LoginTime: 1.5 minutes"));
  bool found = false;
  for (const auto& r : Records())
    if (r.value("event", "") == "Game_Base_LoginTime") {
      EXPECT_EQ(r["service"], "social");
      EXPECT_FLOAT_EQ(r["valueToSum"].get<float>(), 1.5f);
      found = true;
    }
  // Without this flag the loop would pass even if no such event had been recorded.
  EXPECT_TRUE(found);
}

TEST_F(FirebaseInitTest, InstanceFindsOrCreatesTheSingleWrapper) {
  FirebaseInit* created = FirebaseInit::Instance();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->sceneObject().name(), "FirebaseIntt");
  EXPECT_EQ(FirebaseInit::Instance(), created);
  world->CreateObject("Duplicate").AddComponent<FirebaseInit>();
  // The duplicate removes itself by the end of a frame, so the lookup has to wait for one.
  Tick();
  EXPECT_EQ(world->Find("Duplicate"), nullptr);
  EXPECT_EQ(FirebaseInit::Instance(), created);
  world->Destroy(&created->sceneObject());
  Tick();
  FirebaseInit* next = FirebaseInit::Instance();
  ASSERT_NE(next, nullptr);
  // Readiness belongs to the wrapper object, so a replacement has to wait for its services again.
  EXPECT_FALSE(next->analyticsReady);  // a new wrapper starts over
}
