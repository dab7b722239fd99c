/*
 * Checks the rows that show the first two tasks of the list, first on a panel built by hand and
 * then on the shipped layouts. Task progress flows from the stored values and events through the
 * task manager to the rows, and a press on a row's claim button goes back to the manager, which
 * pays and changes the list. Rows follow such changes at once, so the tests run frames only for
 * startup, for the exploration clock and for destroyed objects to go. The fixture reads the
 * widgets by their place in a row.
 */
#include <memory>
#include <string>

#include "city/CityTest.h"
#include "city/Missions/NAVO_MissionObjective_Free.h"
#include "city/UI/RandomTaskInfo.h"
#include "city/UI/TaskInfoPanel.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/TaskManager.h"
#include "game/Scripts/TaskUI.h"

class TaskUITest : public city_test::CityTest {
 protected:
  ~TaskUITest() override {
    // Clears the static instance and its object, which a fresh world alone would not do for the
    // next test.
    if (TaskManager* t = TaskManager::instance.get()) world.Destroy(&t->sceneObject());
    TaskManager::instance.Reset();
  }
  engine::KeyValueStore& Store() { return engine::KeyValueStore::Shared(); }
  void NightScene() {
    world.LoadSceneFromJson(engine::Json::parse(R"({"objects": []})"), TaskManager::kExploreScene, 2);
    NAVO_GameplayManager& gm = MakeGameplay();
    auto& freeRoam = world.CreateObject("FreeRoam").AddComponent<NAVO_MissionObjective_Free>();
    gm.defaultMission.Reset(&freeRoam);
    gm.currentMission.Reset(&freeRoam);
  }
  TaskManager& StartTasks() {
    tm = &world.CreateObject("TaskManager").AddComponent<TaskManager>();
    return *tm;
  }
  // Builds the least a TaskUI needs. The panel and both sprite pairs must be set before the frame
  // is run, because the rows are made from them; with no task list yet that frame makes no row.
  TaskUI& StartRows() {
    engine::SceneObject& hudObject = world.CreateObject("TaskUI");
    ui = &hudObject.AddComponent<TaskUI>();
    ui->taskPanel.Reset(&hudObject.CreateChild("Panel"));
    ui->Bgs = {std::make_shared<engine::Sprite>(), std::make_shared<engine::Sprite>()};
    ui->GetSprites = {std::make_shared<engine::Sprite>(), std::make_shared<engine::Sprite>()};
    Frames(1);
    return *ui;
  }
  engine::SceneObject& Row(size_t i) { return *ui->taskRows.at(i).get(); }
  // Within a row, child 0 holds the description and child 1 the progress or countdown.
  std::string Text(size_t row, size_t child) { return Row(row).child(child)->GetComponent<engine::Text>()->text; }
  engine::Button& Claim(size_t row) { return *Row(row).GetComponentInChildren<engine::Button>(true); }
  std::string Reward(size_t row) { return Claim(row).GetComponentInChildren<engine::Text>(true)->text; }
  // For comparing identity only: sprite 0 of GetSprites marks a locked claim, sprite 1 a ready
  // one.
  const engine::Sprite* ClaimSprite(size_t row) { return Claim(row).GetComponent<engine::Image>()->sprite.get(); }

  TaskManager* tm = nullptr;
  TaskUI* ui = nullptr;
};

TEST_F(TaskUITest, TwoRowsShowTheFirstTasksWithProgressRewardAndALockedClaim) {
  Store().SetInt("CurrentTaskLevel", 2);
  Store().SetInt("Entered the TASK 3 times", 1);
  StartTasks();
  StartRows();
  ASSERT_EQ(ui->taskRows.size(), 2u);
  EXPECT_EQ(Row(0).GetComponent<engine::Image>()->sprite, ui->Bgs[0]);
  EXPECT_EQ(Row(1).GetComponent<engine::Image>()->sprite, ui->Bgs[1]);
  EXPECT_EQ(Text(0, 0), "Explore the world in 3 min");
  // An exploration row shows the time left, here all of 3 x 60 s, where the other rows show a
  // count.
  EXPECT_EQ(Text(0, 1), "<color=#3fff4d>03:00</color>");
  EXPECT_EQ(Text(1, 0), "Entered the TASK 3 times");
  EXPECT_EQ(Text(1, 1), "<color=#3fff4d>(1/3)</color>");
  EXPECT_EQ(Reward(1), "900");
  EXPECT_FALSE(Claim(1).interactable());
  EXPECT_EQ(ClaimSprite(1), ui->GetSprites[0].get());
}

TEST_F(TaskUITest, TheExplorationRowCountsDownAndBecomesClaimable) {
  Store().SetInt("CurrentTaskLevel", 2);
  NightScene();
  StartTasks();
  StartRows();
  Frames(400, 0.25f);
  // The frame run by StartRows adds 0.02 s to the 400 x 0.25 s.
  EXPECT_NEAR(tm->GameTime(), 100.02f, 1e-3f);
  // 180 - 100.02 leaves 79.98 s, and the fraction is cut off, not rounded, so the row reads 01:19.
  EXPECT_EQ(Text(0, 1), "<color=#3fff4d>01:19</color>");
  // The clock passes 180 s on the 320th of these frames, which gives the first step; the 321st and
  // 322nd give the other two, leaving one frame to spare.
  Frames(323, 0.25f);  // past 180 s: filled over three frames once the time was reached
  ASSERT_TRUE(tm->IsTaskCompleted("Explore the world in 3 min"));
  // The clock stands past the goal by now, so the time left is held at zero.
  EXPECT_EQ(Text(0, 1), "<color=#3fff4d>00:00</color>");
  EXPECT_TRUE(Claim(0).interactable());
  EXPECT_EQ(ClaimSprite(0), ui->GetSprites[1].get());

  const int money = NAVO::GetMoney();
  Claim(0).Press();
  EXPECT_EQ(NAVO::GetMoney(), money + 900);
  EXPECT_NE(Text(0, 0), "Explore the world in 3 min");
}

TEST_F(TaskUITest, RowsWaitForTheTaskListAndAHiddenRowComesBack) {
  // No list yet: no row, and nothing breaks.
  StartRows();
  EXPECT_TRUE(ui->taskRows.empty());
  // Only one task left on a list: one row.
  for (const char* g : {"Explore the world in", "Entered the TASK", "Unlock cars", "Repair car", "TASK completed",
                        "Nitrogen acceleration"})
    for (int n = 1; n <= 5; ++n) {
      const std::string d =
          std::string(g) + " " + std::to_string(n) + (std::string(g) == "Explore the world in" ? " min" : " times");
      Store().SetInt(d, n);
      // Everything is claimed except one finished task, which leaves the list with a single entry.
      Store().SetInt(d + "_claimed", d == "Repair car 1 times" ? 0 : 1);
    }
  Store().SetInt("Going to another city 1 times", 1);
  Store().SetInt("Going to another city 1 times_claimed", 1);
  StartTasks();
  // No frame has run since the manager started, so the row comes from the list's own notice and
  // not from a later update.
  ASSERT_EQ(ui->taskRows.size(), 1u);
  EXPECT_EQ(Text(0, 0), "Repair car 1 times");
  EXPECT_TRUE(Claim(0).interactable());

  Claim(0).Press();  // nothing left to draw
  EXPECT_TRUE(tm->currentTasks().empty());
  // The row is hidden, not removed; it keeps its slot and is used again below.
  EXPECT_FALSE(Row(0).activeSelf());

  // A new profile's list brings the row back, and a second one.
  world.Destroy(&tm->sceneObject());
  Frames(1);
  // Must come before the new manager, which reads its tasks from the store as it starts.
  Store().DeleteAll();
  StartTasks();
  ASSERT_EQ(ui->taskRows.size(), 2u);
  EXPECT_TRUE(Row(0).activeSelf());
  EXPECT_TRUE(Row(1).activeSelf());
  EXPECT_EQ(Text(1, 0), "Entered the TASK 1 times");
}

TEST(TaskUIFormatTime, MinutesAndSecondsTwoDigitsEach) {
  // Fractions are dropped, so 59.99 stays at 59 s. Negative times read as zero, and minutes run
  // past 59 because there is no hour field.
  const std::pair<float, const char*> cases[] = {{75.5f, "01:15"}, {3600, "60:00"},   {0, "00:00"},
                                                 {-5, "00:00"},    {59.99f, "00:59"}, {80, "01:20"}};
  for (auto [t, s] : cases) EXPECT_EQ(TaskUI::FormatTime(t), s) << t;
}

TEST_F(TaskUITest, TheShippedLayoutsAreWiredToTheirWidgets) {
  StartTasks();
  auto panel = engine::Assets::Template("ui/TaskPanel");
  ASSERT_TRUE(panel);
  engine::SceneObject* rows = world.Instantiate(*panel);
  Frames(1);
  ui = rows->GetComponent<TaskUI>();
  ASSERT_NE(ui, nullptr);
  ASSERT_EQ(ui->taskRows.size(), 2u);
  EXPECT_EQ(Row(0).parent(), rows->Find("Rows"));
  EXPECT_EQ(Text(0, 0), "Explore the world in 1 min");
  EXPECT_EQ(Reward(1), "500");

  for (const char* name : {"ui/TaskInfoPanel", "ui/AskAcceptInfo"}) {
    SCOPED_TRACE(name);
    auto t = engine::Assets::Template(name);
    ASSERT_TRUE(t);
    engine::SceneObject* o = world.Instantiate(*t);
    // Hidden first, so that the time scale can be set before the panel is shown as it would be in
    // play.
    o->SetActive(false);
    Frames(1);
    if (auto* offer = o->GetComponent<TaskInfoPanel>()) {
      EXPECT_TRUE(offer->countdownText);
      engine::Time::SetTimeScale(0.1f);  // as a marker does when it shows the offer
    } else {
      // With no markers in this scene the random offer hides itself at once.
      ASSERT_NE(o->GetComponent<RandomTaskInfo>(), nullptr);
      EXPECT_TRUE(o->GetComponent<RandomTaskInfo>()->countdownText);
    }
    o->SetActive(true);
    // Only an offer still showing has a Decline to press. Either way the panel must end up hidden
    // with the time scale at 1.
    if (o->activeSelf()) o->Find("Box/Decline")->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(o->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  }
}

TEST_F(TaskUITest, AClaimTappedOnTheShippedRowPaysOnlyWhenTheTaskIsDone) {
  engine::Screen::SetSize(1280, 720);
  world.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
  engine::SceneObject& canvas = world.CreateObject("Canvas");
  canvas.SetLayer(5);
  auto& cv = canvas.AddComponent<engine::Canvas>();
  cv.uiScaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
  // The same size as the screen, so the canvas scales by 1 and layout units match pixels.
  cv.referenceResolution = {1280, 720};
  informer = &world.CreateObject("Informer").AddComponent<NAVO_UI_Informer>();
  StartTasks();
  engine::SceneObject* panel = world.Instantiate(*engine::Assets::Template("ui/TaskPanel"), &canvas);
  Frames(1);
  ui = panel->GetComponent<TaskUI>();
  ASSERT_EQ(ui->taskRows.size(), 2u);
  // Gives the second row a name of its own, so the click path below can't land on the first.
  Row(1).SetName("Second");
  const int money = NAVO::GetMoney();

  // The click must reach the locked button for the next check to mean anything; a missed click
  // would leave the money unchanged too.
  ASSERT_TRUE(engine::UIDriver::Click(world, "Canvas/TaskPanel/Rows/Second/ClaimButton"));
  EXPECT_EQ(NAVO::GetMoney(), money) << "not done yet";
  TaskManager::TaskEntered();
  EXPECT_TRUE(Claim(1).interactable());
  ASSERT_TRUE(engine::UIDriver::Click(world, "Canvas/TaskPanel/Rows/Second/ClaimButton"));
  EXPECT_EQ(NAVO::GetMoney(), money + 500);
  EXPECT_EQ(informer->text, "\nRewarded: $ 500!");
  EXPECT_NE(Text(1, 0), "Entered the TASK 1 times");
}
