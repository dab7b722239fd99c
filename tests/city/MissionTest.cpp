/*
 * Drives missions through the gameplay manager: a marker starts its connected mission, and
 * completion, failure or quitting ends it. The effects are read back from the HUD objects, the
 * task list, the key-value store and the recorded attribution events. The fixture builds the scene
 * by hand and lets time pass so that a player exists before a test enters a marker. Tests that
 * watch an event hold a local Subscription that counts how often it is raised.
 */
#include "CityTest.h"
#include "city/Base/NAVO_Events.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/Missions/NAVO_MissionObjectivePosition.h"
#include "city/Missions/NAVO_MissionObjective_Free.h"
#include "city/Player/NAVO_Player.h"
#include "city/UI/NewItemPanel.h"
#include "traffic/Manager/ZELM_SceneManager.h"
#include "traffic/Vehicle/ZELM_CarController.h"

using city_test::Subscription;
using GameState = NAVO_GameStates::GameState;

namespace {

// The task list as the layer above the framework provides it: counts what it is told.
class TaskManager : public engine::Component {
 public:
  CD_COMPONENT(TaskManager, engine::Component)
  int entered = 0;
  int completed = 0;
  void OnTaskEntered() { ++entered; }
  void OnTaskCompleted() { ++completed; }
  // The fixture never hands this component to the manager, so the calls have to arrive through
  // what is registered here and below; the two counters show whether they did.
  CD_METHODS(OnTaskEntered, OnTaskCompleted)
};

}  // namespace

CD_REGISTER(TaskManager)

class MissionTest : public city_test::CityTest {
 protected:
  void SetUp() override {
    gm = &MakeGameplay();
    hud->FailPanel.Reset(&Off("FailPanel"));
    hud->MissisonTip.Reset(&Off("Tip"));
    hud->TaskPanel.Reset(&world.CreateObject("TaskPanel"));
    hud->Btn_RestePoint.Reset(&world.CreateObject("ResetPoint"));
    panel = &Off("Reward").AddComponent<NewItemPanel>();
    hud->NewItemPanel.Reset(panel);
    tasks = &world.CreateObject("Tasks").AddComponent<TaskManager>();
    mission = &Off("Mission").AddComponent<NAVO_MissionObjective_Free>();
    mission->timeLimited = true;
    mission->time = 60;
    mission->reward = 2500;
    mission->misssionStartInfo = "Go!";
    // One object starts off and the other on, so that starting a mission has to flip both and
    // ending it has to flip both back.
    shown = &Off("Cones");
    hidden = &world.CreateObject("Ramp");
    // The null entry comes first in one list and last in the other, so empty slots must be stepped
    // over on either side of a real object.
    mission->gameobjectsToEnable = {nullptr, shown};
    mission->gameobjectsToDisable = {hidden, nullptr};
    marker = &world.CreateObject("Marker").AddComponent<NAVO_Marker>();
    marker->connectedMission.Reset(mission);
    // Gives the manager time to spawn the player, because tests use gm->player straight after
    // SetUp.
    Seconds(0.3f);
  }
  // The object is created first and switched off afterwards, so a component added to the result
  // joins an inactive object.
  engine::SceneObject& Off(const char* name) {
    engine::SceneObject& o = world.CreateObject(name);
    o.SetActive(false);
    return o;
  }

  NAVO_GameplayManager* gm = nullptr;
  NewItemPanel* panel = nullptr;
  TaskManager* tasks = nullptr;
  NAVO_MissionObjective_Free* mission = nullptr;
  engine::SceneObject* shown = nullptr;
  engine::SceneObject* hidden = nullptr;
  NAVO_Marker* marker = nullptr;
};

TEST_F(MissionTest, EnteringAMarkerStartsItsMissionBehindACountdown) {
  auto& traffic = world.CreateObject("Traffic").AddComponent<ZELM_CarController>();
  ZELM_SceneManager::Instance()->allVehicles = {&traffic};
  auto& to = world.CreateObject("Start").AddComponent<NAVO_MissionObjectivePosition>();
  to.transform().SetPosition({-30, 0.6f, 5});
  mission->transportToThisLocation.Reset(&to);
  int changed = 0;
  Subscription sub(NAVO_Events::OnMissionChanged, [&] { ++changed; });
  // Copied before entering, because the mission moves the player to x = -30 while
  // EnterTaskPosition must keep the place the player came from.
  engine::Vector3 before = gm->player->transform().position();
  // A slowed clock from before the mission must be back at 1 as soon as the marker is entered,
  // without a frame in between.
  engine::Time::SetTimeScale(0.1f);

  gm->EnteredMarker(marker);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(gm->OnMission());
  EXPECT_EQ(gm->gameState, GameState::Countdown);
  EXPECT_FLOAT_EQ(gm->timeLimit, 60);
  EXPECT_NEAR((gm->EnterTaskPosition - before).magnitude(), 0, 1e-3f);
  EXPECT_NEAR(gm->player->transform().position().x, -30, 1e-3f);
  EXPECT_TRUE(mission->sceneObject().activeSelf());
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_FALSE(traffic.sceneObject().activeSelf());
  EXPECT_EQ(informer->text, "Go!");
  EXPECT_TRUE(hud->MissisonTip->activeSelf());
  EXPECT_FALSE(hud->TaskPanel->activeSelf());
  EXPECT_FALSE(hud->Btn_RestePoint->activeSelf());
  EXPECT_TRUE(gm->isTaskRunning);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(tasks->entered, 1);
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("Game_EnteringTask"), 1);
  // A single report counts as 2 here because it goes to two services; the other expected counts of
  // 2 read the same way.
  EXPECT_EQ(attribution->Count("Game_Mission_EnterTimes"), 2);
  EXPECT_EQ(attribution->Count("Game_EnteringTask_1"), 2);
  // The countdown state was checked right after the call; this lets enough time pass for it to
  // give way to Started.
  Seconds(0.2f);
  EXPECT_EQ(gm->gameState, GameState::Started);
}

TEST_F(MissionTest, RewardedSuccessShowsThePanelCountsAndCleansUp) {
  int completed = 0;
  Subscription sub(NAVO_Events::OnMissionCompleted, [&] { ++completed; });
  gm->EnteredMarker(marker);
  Seconds(0.3f);
  gm->MissionCompleted(true);
  EXPECT_TRUE(panel->sceneObject().activeSelf());
  EXPECT_EQ(panel->rewardAmount, 2500);
  EXPECT_EQ(tasks->completed, 1);
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("Game_CompletingTask"), 1);
  EXPECT_EQ(attribution->Count("Game_Mission_CompletionTimes"), 2);
  EXPECT_FALSE(gm->OnMission());
  // A limit of -1 means that no time limit is running.
  EXPECT_EQ(gm->timeLimit, -1);
  EXPECT_FALSE(mission->sceneObject().activeSelf());
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_TRUE(hidden->activeSelf());
  EXPECT_EQ(gm->gameState, GameState::Started);
  EXPECT_EQ(completed, 1);
}

TEST_F(MissionTest, UnrewardedSuccessAndFailureShowWhatTheyShould) {
  mission->rewardPlayer = false;
  gm->EnteredMarker(marker);
  gm->MissionCompleted(true);
  EXPECT_FALSE(panel->sceneObject().activeSelf());
  EXPECT_EQ(tasks->completed, 0);
  // Asks for the key and not for its number, so that even a stored 0 would count as a write.
  EXPECT_FALSE(engine::KeyValueStore::Shared().HasKey("Game_CompletingTask"));
  EXPECT_FALSE(gm->OnMission());

  // The call takes no marker, so the manager has to remember the last one after its mission has
  // ended.
  gm->RestartMarker();
  EXPECT_EQ(gm->currentMission.get(), mission);
  gm->MissionCompleted(false);
  EXPECT_TRUE(hud->FailPanel->activeSelf());
  EXPECT_EQ(attribution->Count("Game_Mission_Fail"), 2);
}

TEST_F(MissionTest, CompletionAndQuitOutsideAMissionDoNothing) {
  int completed = 0;
  Subscription sub(NAVO_Events::OnMissionCompleted, [&] { ++completed; });
  const size_t before = attribution->events.size();  // the HUD's first-visit event
  gm->MissionCompleted(false);
  gm->MissionCompleted(true);
  gm->OverTask();
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(hud->FailPanel->activeSelf());
  EXPECT_FALSE(engine::KeyValueStore::Shared().HasKey("Game_QuittingTask"));
  // Comparing the total catches a report under any name, not just the mission ones.
  EXPECT_EQ(attribution->events.size(), before);
}

TEST_F(MissionTest, QuittingCountsAsAQuitOnly) {
  gm->EnteredMarker(marker);
  gm->OverTask();
  EXPECT_FALSE(gm->OnMission());
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("Game_QuittingTask"), 1);
  // Quitting has its own counter, so the completion key must not even be created.
  EXPECT_FALSE(engine::KeyValueStore::Shared().HasKey("Game_CompletingTask"));
  EXPECT_FALSE(panel->sceneObject().activeSelf());
}

TEST_F(MissionTest, EnteringWhileAMissionRunsGivesTheRunningOneUpFirst) {
  auto& other = Off("Other").AddComponent<NAVO_MissionObjective_Free>();
  auto& otherMarker = world.CreateObject("OtherMarker").AddComponent<NAVO_Marker>();
  otherMarker.connectedMission.Reset(&other);
  int completed = 0;
  Subscription sub(NAVO_Events::OnMissionCompleted, [&] { ++completed; });
  gm->EnteredMarker(marker);
  gm->EnteredMarker(&otherMarker);
  // The event is also raised for a mission that is given up, so a listener cannot take it as a
  // sign of success.
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(mission->sceneObject().activeSelf());
  EXPECT_TRUE(hidden->activeSelf());
  EXPECT_EQ(gm->currentMission.get(), &other);
  // The second mission sets no time limit, so the 60 seconds of the first must not carry over.
  EXPECT_EQ(gm->timeLimit, -1);
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("Game_QuittingTask"), 1);
}

TEST_F(MissionTest, AddTimeLengthensOnlyARunningLimit) {
  // With no mission running the limit has to stay at -1 instead of becoming 4, and no toast may
  // appear.
  gm->AddTime(5);
  EXPECT_EQ(gm->timeLimit, -1);
  EXPECT_EQ(informer->text, "");
  gm->EnteredMarker(marker);
  struct Case {
    int seconds;
    const char* toast;
  };
  float limit = gm->timeLimit;
  // The limit goes from 60 to 65, 66, 66 and 64, so a negative amount shortens it. The plural is
  // used above 1 only, which is why 0 and -2 read "second". No frame runs between the calls, so
  // nothing but AddTime can move the limit.
  for (Case c : {Case{5, "Added 5 seconds!"}, Case{1, "Added 1 second!"}, Case{0, "Added 0 second!"},
                 Case{-2, "Added -2 second!"}}) {
    gm->AddTime(c.seconds);
    limit += static_cast<float>(c.seconds);
    EXPECT_FLOAT_EQ(gm->timeLimit, limit);
    EXPECT_EQ(informer->text, c.toast);
  }
}

TEST_F(MissionTest, MilestonesAreReportedAtOneTwoThreeFiveAndTen) {
  int counter = 0;
  // Eleven calls go one step past the last milestone: the count goes on to 11 in memory and in the
  // store, but no report named with 11 may follow. The counter is passed by reference, so the
  // local variable receives each new value.
  for (int i = 0; i < 11; ++i) NAVO_GameplayManager::EnterTaskCount(counter, "Game_EnteringTask", "Game_EnteringTask");
  EXPECT_EQ(counter, 11);
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("Game_EnteringTask"), 11);
  for (int n : {1, 2, 3, 5, 10}) EXPECT_EQ(attribution->Count("Game_EnteringTask_" + std::to_string(n)), 2) << n;
  for (int n : {4, 6, 11}) EXPECT_EQ(attribution->Count("Game_EnteringTask_" + std::to_string(n)), 0) << n;
}

TEST_F(MissionTest, CountersContinueFromTheStoreInTheNextScene) {
  // Has to be stored before the next manager is created, because that manager picks the count up
  // without a frame having run. One more entry then turns 4 into 5, which is a milestone.
  engine::KeyValueStore::Shared().SetInt("Game_EnteringTask", 4);
  auto& next = world.CreateObject("NextManager").AddComponent<NAVO_GameplayManager>();
  EXPECT_EQ(next.enteringTaskCount, 4);
  next.EnterTaskCount(next.enteringTaskCount, "Game_EnteringTask", "Game_EnteringTask");
  EXPECT_EQ(attribution->Count("Game_EnteringTask_5"), 2);
}

TEST_F(MissionTest, MarkerWithoutAMissionOnlyLogsAnError) {
  marker->connectedMission.Reset();
  gm->EnteredMarker(marker);
  EXPECT_FALSE(gm->OnMission());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Mission objective is missing on the marker named : Marker"));
  EXPECT_EQ(tasks->entered, 0);
}

TEST_F(MissionTest, TutorialMissionStartsFromTheSpawnPointWithALongLimitAndIsNotCounted) {
  // The routine takes no argument and finds the tutorial mission through this HUD field.
  hud->newbieMarker.Reset(marker);
  gm->StartRoutine(gm->WaitSpawnPlayerEnterMission());
  Frames(2);
  EXPECT_TRUE(gm->OnMission());
  // The tutorial limit replaces the mission's own 60 seconds.
  EXPECT_FLOAT_EQ(gm->timeLimit, 7200);
  EXPECT_NEAR((gm->EnterTaskPosition - gm->spawnPoint->transform().position()).magnitude(), 0, 1e-4f);
  EXPECT_EQ(tasks->entered, 0);
  EXPECT_FALSE(engine::KeyValueStore::Shared().HasKey("Game_EnteringTask"));
  // Only the counter and the task list are passed over; the general enter report still goes out.
  EXPECT_EQ(attribution->Count("Game_Mission_EnterTimes"), 2);
}
