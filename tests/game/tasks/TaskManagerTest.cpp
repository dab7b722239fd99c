/*
 * Drives the task manager through its public calls and static events, and checks the offered list,
 * the stored values, the money and the log. A test first writes stored values where it needs a
 * past, then starts the manager, which reads them as it comes up, then reports events and claims
 * rewards. The world, the store and the pointer to the running manager are shared through the
 * fixture. Exploration tests also need a gameplay scene, since their clock depends on the scene
 * name and the current mission.
 */
#include <string>
#include <vector>

#include "city/CityTest.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/Missions/NAVO_MissionObjective_Free.h"
#include "city/UI/NewItemPanel.h"
#include "game/Scripts/TaskManager.h"

namespace {

// Copies the texts in list order, so a result stays valid after a claim has changed the list.
std::vector<std::string> Descriptions(const TaskManager& tm) {
  std::vector<std::string> out;
  for (const TaskInfo* t : tm.currentTasks()) out.push_back(t->description);
  return out;
}

}  // namespace

class TaskManagerTest : public city_test::CityTest {
 protected:
  ~TaskManagerTest() override {
    // The instance pointer is static and the manager survives scene loads, so without this cleanup
    // the next test's manager would count as a second one and be removed.
    if (TaskManager* t = TaskManager::instance.get()) world.Destroy(&t->sceneObject());
    TaskManager::instance.Reset();
  }
  engine::KeyValueStore& Store() { return engine::KeyValueStore::Shared(); }
  // Stored values must be written before this call, because the list is built from them at
  // startup. A later call points tm at the new manager.
  TaskManager& Start() {
    tm = &world.CreateObject("TaskManager").AddComponent<TaskManager>();
    return *tm;
  }
  // A task's state takes two keys: its progress under the description itself, and its claim as 0
  // or 1 under the description plus "_claimed".
  void Stored(const std::string& description, int progress, bool claimed) {
    Store().SetInt(description, progress);
    Store().SetInt(description + "_claimed", claimed ? 1 : 0);
  }
  // Positions shift when a claim removes a task, so look the index up again before each claim. The
  // result for a task not on the list, -1, is also an index that ClaimTaskReward rejects.
  int Index(const std::string& description) const {
    const auto d = Descriptions(*tm);
    for (size_t i = 0; i < d.size(); ++i)
      if (d[i] == description) return static_cast<int>(i);
    return -1;
  }
  // A gameplay scene by the name that counts exploration, with a manager whose mission can be switched.
  NAVO_GameplayManager& NightScene(const char* sceneName = TaskManager::kExploreScene) {
    world.LoadSceneFromJson(engine::Json::parse(R"({"objects": []})"), sceneName, 2);
    NAVO_GameplayManager& gm = MakeGameplay();
    freeRoam = &world.CreateObject("FreeRoam").AddComponent<NAVO_MissionObjective_Free>();
    race = &world.CreateObject("Race").AddComponent<NAVO_MissionObjective_Free>();
    // Free roam is the state where the current mission is the default one. Pointing currentMission
    // at race is enough to leave it.
    gm.defaultMission.Reset(freeRoam);
    gm.currentMission.Reset(freeRoam);
    return gm;
  }

  TaskManager* tm = nullptr;
  NAVO_MissionObjective_Free* freeRoam = nullptr;
  NAVO_MissionObjective_Free* race = nullptr;
};

TEST_F(TaskManagerTest, FreshInstallOffersTheSixFirstLevelTasksInGroupOrder) {
  Start();
  // Levels count from 0 while the number in a description is one higher: level 0 offers the "1
  // times" tasks, level 2 the "3 times" ones.
  EXPECT_EQ(tm->currentTaskLevel(), 0);
  EXPECT_EQ(Descriptions(*tm), (std::vector<std::string>{"Explore the world in 1 min", "Entered the TASK 1 times",
                                                         "Unlock cars 1 times", "Repair car 1 times",
                                                         "TASK completed 1 times", "Nitrogen acceleration 1 times"}));
  // Building the list writes no progress; the key appears with the first event that counts.
  EXPECT_FALSE(Store().HasKey("Entered the TASK 1 times"));
  // The city task is set up with the others although it is not offered yet.
  EXPECT_TRUE(log.Contains("Initialized Task Progress: Going to another city 1 times - Progress: 0, Claimed: false"));
  // Progress can be asked for any known task, offered or not. A task that doesn't exist gives -1,
  // so 0 still means "known but not begun".
  EXPECT_EQ(tm->GetTaskProgress("Repair car 4 times"), 0);
  EXPECT_EQ(tm->GetTaskProgress("Repair car 9 times"), -1);
  EXPECT_EQ(tm->GetTaskType("Repair car 4 times"), "Repair car");
  // This is the position of the group, not of the task in the current list: "Repair car" is the
  // fourth group, hence 3 for each of its tasks. The groups run from 0 to 6, and 7 gives an empty
  // name.
  EXPECT_EQ(tm->GetTaskIndex("Repair car 4 times"), 3);
  EXPECT_EQ(tm->GetTaskTypeByIndex(6), "Going to another city");
  EXPECT_EQ(tm->GetTaskTypeByIndex(7), "");
}

TEST_F(TaskManagerTest, EachEventCountsItsOwnGroupAndIsStored) {
  Start();
  struct Case {
    void (*report)();
    const char* key;
    const char* task;
  };
  const Case cases[] = {
      {&TaskManager::TaskEntered, "TaskEntryCount", "Entered the TASK 1 times"},
      {&TaskManager::TaskCompleted, "TaskCompletionCount", "TASK completed 1 times"},
      {&TaskManager::UnLockCarCompleted, "UnlockCarCount", "Unlock cars 1 times"},
      {&TaskManager::RepairCarCompleted, "RepairCarCount", "Repair car 1 times"},
      {&TaskManager::UserNitrogentCompleted, "UserNitrogentCount", "Nitrogen acceleration 1 times"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.task);
    c.report();
    // The default of -1 makes a key that was never written fail differently from a stored 0.
    EXPECT_EQ(Store().GetInt(c.key, -1), 1);
    EXPECT_EQ(tm->GetTaskProgress(c.task), 1);
    EXPECT_EQ(Store().GetInt(c.task, -1), 1);
    EXPECT_TRUE(tm->IsTaskCompleted(c.task));
    // A complete task gains nothing more.
    c.report();
    EXPECT_EQ(tm->GetTaskProgress(c.task), 1);
  }
  EXPECT_EQ(tm->GetTaskProgress("Explore the world in 1 min"), 0);
}

TEST_F(TaskManagerTest, AHigherTaskCountsOnlyEventsThatBringTheLifetimeCountToItsNumber) {
  Store().SetInt("CurrentTaskLevel", 2);
  Store().SetInt("TaskEntryCount", 1);
  Start();
  ASSERT_GE(Index("Entered the TASK 3 times"), 0);
  // The lifetime count starts at 1 and the task needs 3. The first event brings it to 2, which is
  // too low, so progress stays 0; counts 3, 4 and 5 add one step each, and the sixth finds the
  // task full.
  const int expected[] = {0, 1, 2, 3, 3};  // counts 2, 3, 4, 5, 6
  for (int p : expected) {
    tm->OnTaskEntered();
    EXPECT_EQ(tm->GetTaskProgress("Entered the TASK 3 times"), p);
  }
  EXPECT_EQ(Store().GetInt("TaskEntryCount"), 6);
  // Off the list only the lifetime counter moves.
  tm->OnRepairCarCompleted();
  EXPECT_EQ(tm->GetTaskProgress("Repair car 1 times"), 0);
}

TEST_F(TaskManagerTest, ClaimPaysStoresAndDrawsTheNextTaskFromTheFreedGroup) {
  informer = &world.CreateObject("Informer").AddComponent<NAVO_UI_Informer>();
  Start();
  const int money = NAVO::GetMoney();
  TaskManager::TaskEntered();
  tm->ClaimTaskReward(Index("Entered the TASK 1 times"));
  EXPECT_EQ(NAVO::GetMoney(), money + 500);
  EXPECT_EQ(informer->text, "\nRewarded: $ 500!");
  EXPECT_EQ(Store().GetInt("Entered the TASK 1 times_claimed"), 1);
  EXPECT_TRUE(log.Contains("Task reward claimed: Entered the TASK 1 times"));
  // The claimed task leaves and its replacement goes to the end, so the size stays at six and
  // back() is the one just drawn.
  ASSERT_EQ(tm->currentTasks().size(), 6u);
  const std::string drawn = tm->currentTasks().back()->description;
  EXPECT_EQ(tm->GetTaskType(drawn), "Entered the TASK");
  EXPECT_NE(drawn, "Entered the TASK 1 times");
  // The other five tasks of the level are still incomplete, so this claim doesn't raise it.
  EXPECT_EQ(tm->currentTaskLevel(), 0);

  // A restart keeps the claim: the claimed task is never offered again.
  world.Destroy(&tm->sceneObject());
  // Lets the old manager go before a new one starts, since a manager started beside a living one
  // is dropped.
  Frames(1);
  Start();
  EXPECT_EQ(Index("Entered the TASK 1 times"), -1);
  // Loading logs the claim flag as "True", while the line for a task without stored progress
  // writes "false" in lower case.
  EXPECT_TRUE(log.Contains("Loaded Task Progress: Entered the TASK 1 times - Progress: 1, Claimed: True"));
}

TEST_F(TaskManagerTest, ClaimsThatAreNotReadyChangeNothing) {
  Start();
  const int money = NAVO::GetMoney();
  // With six tasks the valid indexes are 0 to 5, so 6 is the first one past the end.
  tm->ClaimTaskReward(6);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Invalid task index: 6. Current tasks count: 6"));
  tm->ClaimTaskReward(-1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Invalid task index: -1. Current tasks count: 6"));
  // A valid index with an unfinished task is only a warning; the errors above are for indexes
  // outside the list.
  tm->ClaimTaskReward(1);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Warning,
                   "Task is not ready for reward claim: Entered the TASK 1 times. Progress: 0/1, Claimed: False"));
  EXPECT_EQ(NAVO::GetMoney(), money);
  EXPECT_EQ(tm->currentTasks().size(), 6u);
}

TEST_F(TaskManagerTest, TheClaimThatCompletesTheLevelOffersTheCityTaskAndRaisesTheLevel) {
  for (const char* t : {"Explore the world in 1 min", "Entered the TASK 1 times", "Unlock cars 1 times",
                        "Repair car 1 times", "TASK completed 1 times"})
    Stored(t, 1, false);
  Start();
  // All six tasks are now complete, but completing them changes neither the level nor the list.
  // That check happens inside a claim, and it asks for completed tasks, not claimed ones: a single
  // claim is enough.
  tm->OnUserNitrogentCompleted();
  EXPECT_EQ(Index("Going to another city 1 times"), -1);
  tm->ClaimTaskReward(0);
  EXPECT_GE(Index("Going to another city 1 times"), 0);
  EXPECT_EQ(tm->currentTaskLevel(), 1);
  EXPECT_EQ(Store().GetInt("CurrentTaskLevel"), 1);
  EXPECT_TRUE(log.Contains("All tasks at level 0 completed. Moving to level 1"));

  // Two arrivals overshoot the requirement; the claim pays the city reward as usual.
  const int money = NAVO::GetMoney();
  TaskManager::CityArrival();
  TaskManager::CityArrival();
  // The city task isn't capped at its requirement of 1, unlike the counted groups, where a second
  // event leaves progress at 1.
  EXPECT_EQ(tm->GetTaskProgress("Going to another city 1 times"), 2);
  tm->ClaimTaskReward(Index("Going to another city 1 times"));
  EXPECT_EQ(NAVO::GetMoney(), money + 2000);
}

TEST_F(TaskManagerTest, ExplorationIsCountedOnlyInTheNightSceneOutsideMissions) {
  {
    // Has the same free-roam setup as the night scene and differs only in name, so a clock still
    // at 0 shows that the name decides.
    NightScene("MainMenu");
    Start();
    Seconds(1);
    EXPECT_EQ(tm->GameTime(), 0);
    world.Destroy(&tm->sceneObject());
    Frames(1);
  }
  NAVO_GameplayManager& gm = NightScene();
  Start();
  Seconds(1);
  EXPECT_NEAR(tm->GameTime(), 1.0f, 0.05f);
  // The clock pauses at its value when a mission starts; it isn't reset.
  gm.currentMission.Reset(race);
  Seconds(1);
  EXPECT_NEAR(tm->GameTime(), 1.0f, 0.05f);
}

TEST_F(TaskManagerTest, AnExplorationTaskFillsOneStepPerFrameOnceItsTimeIsReached) {
  Store().SetInt("CurrentTaskLevel", 1);
  NightScene();
  Start();
  ASSERT_EQ(Index("Explore the world in 2 min"), 0);
  int events = 0;
  // The event is static and the callback refers to a local counter, so the subscription has to be
  // removed before the test ends.
  const auto sub = TaskManager::OnTaskProgressChanged.Add([&] { ++events; });
  // A step of 0.25 s has an exact binary value, so 479 frames add up to 119.75 s, one frame short
  // of the 120 s the task asks for.
  Frames(479, 0.25f);
  EXPECT_GE(events, 479);  // the countdown refreshes every frame while it waits
  ASSERT_FLOAT_EQ(tm->GameTime(), 119.75f);
  EXPECT_EQ(tm->GetTaskProgress("Explore the world in 2 min"), 0);
  // This frame reaches 120 s and gives the first of two steps; the next frame gives the second.
  Frames(1, 0.25f);
  EXPECT_EQ(tm->GetTaskProgress("Explore the world in 2 min"), 1);
  Frames(1, 0.25f);
  EXPECT_EQ(tm->GetTaskProgress("Explore the world in 2 min"), 2);
  EXPECT_TRUE(log.Contains("Task Fully Completed: Explore the world in 2 min. Waiting for reward claim."));
  events = 0;
  Frames(3, 0.25f);
  // A full task no longer refreshes its countdown, so listeners hear nothing while it waits for
  // its claim.
  EXPECT_EQ(events, 0);
  EXPECT_EQ(tm->GetTaskProgress("Explore the world in 2 min"), 2);
  TaskManager::OnTaskProgressChanged.Remove(sub);
}

TEST_F(TaskManagerTest, WithNoCandidateLeftEachClaimShortensTheList) {
  // Every counted task claimed but the six of level 0, which are complete.
  for (const char* g : {"Explore the world in", "Entered the TASK", "Unlock cars", "Repair car", "TASK completed",
                        "Nitrogen acceleration"})
    for (int n = 1; n <= 5; ++n) {
      // Two group names start with "E", so the second letter is needed to tell "Explore" with its
      // " min" from "Entered" with its " times".
      const std::string d = std::string(g) + " " + std::to_string(n) + (g[0] == 'E' && g[1] == 'x' ? " min" : " times");
      Stored(d, n, n > 1);
    }
  Stored("Going to another city 1 times", 1, true);
  Start();
  // The six unclaimed tasks of level 0 are still listed, since a completed task keeps its place
  // until it is claimed.
  ASSERT_EQ(tm->currentTasks().size(), 6u);
  tm->ClaimTaskReward(0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No available tasks to generate."));
  // Even without a replacement the claimed task is removed. The loop below relies on that to end.
  EXPECT_EQ(tm->currentTasks().size(), 5u);
  while (!tm->currentTasks().empty()) tm->ClaimTaskReward(0);
  tm->ClaimTaskReward(0);
  EXPECT_TRUE(log.Contains("Invalid task index: 0. Current tasks count: 0"));
}

TEST_F(TaskManagerTest, PastTheLastLevelOnlyTheCityTaskIsOfferedAndItsClaimDrawsAnother) {
  // The counted groups have tasks for levels 0 to 4, numbered 1 to 5, so level 5 has none of its
  // own.
  Store().SetInt("CurrentTaskLevel", 5);
  Start();
  EXPECT_EQ(Descriptions(*tm), std::vector<std::string>{"Going to another city 1 times"});
  TaskManager::CityArrival();
  tm->ClaimTaskReward(0);
  ASSERT_EQ(tm->currentTasks().size(), 1u);
  EXPECT_NE(tm->GetTaskType(tm->currentTasks()[0]->description), "Going to another city");
  // The claim finds no unfinished counted task at level 5 and moves the level on, past the last
  // one that has tasks.
  EXPECT_EQ(tm->currentTaskLevel(), 6);
}

TEST_F(TaskManagerTest, OneInstanceServesTheRunAndCallersWithoutItAreSafe) {
  // Before the list exists the events are dropped, never a crash.
  TaskManager::TaskEntered();
  TaskManager::CityArrival();
  EXPECT_FALSE(Store().HasKey("TaskEntryCount"));
  TaskManager& first = Start();
  // The extra component is destroyed by the manager itself, so it is held by a Ref, which turns
  // empty, and not by a plain reference.
  engine::Ref<TaskManager> second(&world.CreateObject("Another").AddComponent<TaskManager>());
  Frames(2);
  EXPECT_EQ(TaskManager::instance.get(), &first);
  EXPECT_FALSE(static_cast<bool>(second));
  TaskManager::TaskEntered();
  // Exactly 1 also shows that the dropped manager didn't count the event a second time.
  EXPECT_EQ(Store().GetInt("TaskEntryCount"), 1);
}

TEST_F(TaskManagerTest, DamagedStoredValuesCountFromZero) {
  Store().SetInt("CurrentTaskLevel", -3);
  Store().SetInt("TaskEntryCount", -9);
  Store().SetInt("Unlock cars 1 times", -4);
  Start();
  EXPECT_EQ(tm->currentTaskLevel(), 0);
  EXPECT_EQ(tm->currentTasks().size(), 6u);
  EXPECT_EQ(tm->GetTaskProgress("Unlock cars 1 times"), 0);
  tm->OnTaskEntered();
  // The stored -9 is taken as 0 before the event adds one; adding to the raw value would give -8.
  EXPECT_EQ(Store().GetInt("TaskEntryCount"), 1);
}

TEST_F(TaskManagerTest, TheGameplayManagerReachesTheListKeptFromTheFirstScene) {
  world.LoadSceneFromJson(engine::Json::parse(R"({"objects": []})"), "Loading", 0);
  Start();
  world.LoadSceneFromJson(engine::Json::parse(R"({"objects": []})"), TaskManager::kExploreScene, 2);
  ASSERT_EQ(TaskManager::instance.get(), tm);
  NAVO_GameplayManager& gm = MakeGameplay();
  hud->TaskPanel.Reset(&world.CreateObject("TaskPanel"));
  hud->NewItemPanel.Reset(&world.CreateObject("Reward").AddComponent<NewItemPanel>());
  hud->NewItemPanel->sceneObject().SetActive(false);
  auto& mission = world.CreateObject("Mission").AddComponent<NAVO_MissionObjective_Free>();
  mission.sceneObject().SetActive(false);
  mission.reward = 1000;
  auto& marker = world.CreateObject("Marker").AddComponent<NAVO_Marker>();
  marker.connectedMission.Reset(&mission);
  Seconds(0.3f);

  // Calls the manager directly, so this test needs no collider and no car driving into the marker.
  gm.EnteredMarker(&marker);
  EXPECT_EQ(Store().GetInt("TaskEntryCount"), 1);
  EXPECT_TRUE(tm->IsTaskCompleted("Entered the TASK 1 times"));
  gm.MissionCompleted(true);
  EXPECT_EQ(Store().GetInt("TaskCompletionCount"), 1);
  EXPECT_TRUE(tm->IsTaskCompleted("TASK completed 1 times"));
}
