/*
 * Exercises the panel shown after a paid win and the separate free-car offer, both on their real
 * layouts with most clicks sent through the canvas. Each win adds 50 to a stored progress, and at
 * 100 a car not yet owned is offered, to be taken through a rewarded advert or given up by
 * closing. The mission's money goes to the win panel on closing, or is paid directly when the car
 * is taken or no win panel exists. Progress is stored as the panel opens, before the bar moves, so
 * the tests compare the store and the shown text separately.
 */
#include <string>
#include <utility>

#include "PanelsTest.h"
#include "city/Player/NAVO_Player.h"
#include "city/UI/MarkerRewardCarPanel.h"
#include "city/UI/NAVO_UI_RewardCar.h"
#include "city/UI/NewItemPanel.h"
#include "city/UI/TaskInfoPanel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// The win panel as the HUD provides it: takes the reward through SetData.
class FakeWinPanel : public engine::Component {
 public:
  // NewItemPanel cannot know this type, which is local to this file, so it has to reach SetData
  // through what CD_METHODS exposes. The reward starts at -1 to tell a missing call from a reward
  // of 0.
  CD_COMPONENT(FakeWinPanel, engine::Component)
  int reward = -1;
  void SetData(int total) { reward = total; }
  CD_METHODS(SetData)
};

}  // namespace

CD_REGISTER(FakeWinPanel)

class RewardPanelsTest : public panels_test::PanelsTest {
 protected:
  void SetUp() override {
    // The base goes first, because Layout needs its canvas and the lines below use its hud.
    PanelsTest::SetUp();
    panelObject = &Layout("NewItemPanel");
    panel = panelObject->GetComponent<NewItemPanel>();
    ASSERT_NE(panel, nullptr);
    hud->NewItemPanel.Reset(panel);
    engine::SceneObject& w = world.CreateObject("WinPanel");
    // Starts hidden, so that finding it active later proves the panel led on to it.
    w.SetActive(false);
    win = &w.AddComponent<FakeWinPanel>();
    panel->winPanel.Reset(&w);
  }
  engine::KeyValueStore& Store() { return engine::KeyValueStore::Shared(); }
  // What the gameplay manager does when a mission that pays its player is won.
  void Win(int reward) {
    // The amount must be set before activation, since opening the panel is what starts its work.
    panel->rewardAmount = reward;
    panelObject->SetActive(true);
  }
  std::string Shown() { return panel->ItemProgress->text; }
  bool RewardView() { return panel->RewardObj->activeSelf() && panel->BtnGetCar->activeSelf(); }
  // Not the opposite of RewardView: both are false when, for example, the item view is hidden and
  // the car button is too.
  bool ProgressView() { return panel->ItemObj->activeSelf() && !panel->RewardObj->activeSelf(); }

  engine::SceneObject* panelObject = nullptr;
  NewItemPanel* panel = nullptr;
  FakeWinPanel* win = nullptr;
};

TEST_F(RewardPanelsTest, EachWinAddsHalfTheBarFromWhereThePlayerStands) {
  // First win on a fresh install: 0 -> 50, and the step is stored the moment the panel opens.
  Win(1000);
  // The text still shows the old value while the store already holds the new one: PreviousProgress
  // is where the bar starts, NewItemProgress where it ends.
  EXPECT_EQ(Shown(), "0%");
  EXPECT_FLOAT_EQ(Store().GetFloat("NewItemProgress"), 50);
  EXPECT_FLOAT_EQ(Store().GetFloat("PreviousProgress"), 0);
  // Stops partway through the fill; 1.6 seconds in all are enough for it to finish.
  Seconds(0.6f);
  EXPECT_NE(Shown(), "50%") << "the bar moves, it does not jump";
  Seconds(1.0f);
  EXPECT_EQ(Shown(), "50%");
  EXPECT_FLOAT_EQ(panel->ItemFill->fillAmount(), 0.5f);
  EXPECT_TRUE(ProgressView());

  ASSERT_TRUE(Click("NewItemPanel/Box/BtnClose"));
  EXPECT_FALSE(panelObject->activeSelf());
  EXPECT_TRUE(win->sceneObject().activeSelf());
  EXPECT_EQ(win->reward, 1000);

  // Second win: the bar starts at 50, not at 0, and goes to 100; then a car not owned is offered.
  win->sceneObject().SetActive(false);
  Win(2000);
  EXPECT_EQ(Shown(), "50%");
  EXPECT_FLOAT_EQ(Store().GetFloat("PreviousProgress"), 50);
  Seconds(1.6f);
  EXPECT_TRUE(RewardView());
  EXPECT_FALSE(panel->ItemObj->activeSelf());
  EXPECT_FALSE(panel->BtnAddMore->activeSelf());
  // Both values are cleared when the car is offered, not when it is taken, which is why closing
  // now loses it and the next win starts at 0%.
  EXPECT_FLOAT_EQ(Store().GetFloat("NewItemProgress"), 0);
  EXPECT_FLOAT_EQ(Store().GetFloat("PreviousProgress"), 0);
  ASSERT_GE(panel->rewardVehicleIndex, 0);
  EXPECT_FALSE(NAVO::IsOwnedVehicle(panel->rewardVehicleIndex));
  EXPECT_EQ(panel->unownedVehicles, NAVO_UI_RewardCar::UnownedVehicles());

  // Closing without the car forfeits it, and the reward still goes to the win panel.
  ASSERT_TRUE(Click("NewItemPanel/Box/BtnClose"));
  EXPECT_EQ(win->reward, 2000);
  win->sceneObject().SetActive(false);
  Win(500);
  EXPECT_EQ(Shown(), "0%");
}

TEST_F(RewardPanelsTest, ClosingBeforeTheBarMovesKeepsTheWinsStep) {
  Win(100);
  // Closed before any time passes, so the second win can only start at 50 if the step was stored
  // on opening.
  ASSERT_TRUE(Click("NewItemPanel/Box/BtnClose"));
  Win(100);
  EXPECT_EQ(Shown(), "50%");
  // Closed again at once with the stored progress full: the next opening offers the car.
  ASSERT_TRUE(Click("NewItemPanel/Box/BtnClose"));
  EXPECT_FLOAT_EQ(Store().GetFloat("NewItemProgress"), 100);
  Win(100);
  // Shorter than the 1.6 seconds a normal fill is given, because the progress was already full
  // when the panel opened.
  Seconds(0.6f);
  EXPECT_TRUE(RewardView());
}

TEST_F(RewardPanelsTest, AnExtraAdvertFillsTheBarWhileThePanelIsOpen) {
  Win(100);
  Seconds(1.6f);
  advertReady = false;  // nothing happens without an advert
  ASSERT_TRUE(Click("NewItemPanel/Box/BtnAddMore"));
  Seconds(1.5f);
  EXPECT_EQ(Shown(), "50%");
  EXPECT_FLOAT_EQ(Store().GetFloat("NewItemProgress"), 50);

  advertReady = true;
  ASSERT_TRUE(Click("NewItemPanel/Box/BtnAddMore"));
  // The hook notes a placement before it looks at advertReady, so the request that paid nothing is
  // listed as well.
  EXPECT_EQ(placements, (std::vector<std::string>{"0", "0"}));
  EXPECT_FLOAT_EQ(Store().GetFloat("NewItemProgress"), 100);
  EXPECT_TRUE(log.Contains("Ad interval reset to 30 seconds."));
  Seconds(1.1f);
  EXPECT_TRUE(RewardView());
  EXPECT_FLOAT_EQ(Store().GetFloat("NewItemProgress"), 0);
}

TEST_F(RewardPanelsTest, TakingTheCarMakesItThePlayersAndStillPaysTheMissionReward) {
  // Starting at half, a single win fills the bar and brings up the offer.
  Store().SetFloat("NewItemProgress", 50);
  // Read before the win, so the difference at the end covers everything paid on the way and would
  // show a double payment.
  const int money = NAVO::GetMoney();
  Win(3000);
  Seconds(1.6f);
  ASSERT_TRUE(RewardView());
  const int car = panel->rewardVehicleIndex;
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  engine::Ref<NAVO_Player> oldPlayer(gm->player.get());

  // Without an advert the click must change nothing: the panel stays open and the car stays
  // unowned.
  advertReady = false;
  ASSERT_TRUE(Click("NewItemPanel/Box/BtnGetCar"));
  EXPECT_TRUE(panelObject->activeSelf());
  EXPECT_FALSE(NAVO::IsOwnedVehicle(car));

  advertReady = true;
  ASSERT_TRUE(Click("NewItemPanel/Box/BtnGetCar"));
  EXPECT_EQ(placements.back(), "4");
  EXPECT_TRUE(NAVO::IsOwnedVehicle(car));
  EXPECT_EQ(NAVO::GetVehicle(), car);
  EXPECT_FALSE(panelObject->activeSelf());
  EXPECT_FALSE(win->sceneObject().activeSelf()) << "this path does not lead on to the win panel";
  // The win panel is skipped on this path, so the 3000 has to be paid here or it would be lost.
  EXPECT_EQ(NAVO::GetMoney(), money + 3000);
  EXPECT_TRUE(log.Contains("Ad interval reset to 30 seconds."));
  // The swap of cars is not checked until two frames have passed, leaving time for the old one to
  // be removed.
  Frames(2);
  EXPECT_FALSE(oldPlayer) << "the old car is gone";
  EXPECT_TRUE(gm->player) << "the new car drives in its place";
}

TEST_F(RewardPanelsTest, WithEveryCarOwnedNothingIsOfferedAndTheGameKeepsRunning) {
  NAVO::UnlockAllVehicles();
  Store().SetFloat("NewItemProgress", 50);
  Win(100);
  Seconds(1.6f);
  EXPECT_EQ(Shown(), "100%");
  EXPECT_FALSE(RewardView());
  EXPECT_FALSE(panel->BtnAddMore->activeSelf());
  // Progress is cleared only along with an offer; with no car left to give it stays at 100 instead
  // of dropping to 0.
  EXPECT_FLOAT_EQ(Store().GetFloat("NewItemProgress"), 100) << "the full bar waits for a car to offer";
  ASSERT_TRUE(Click("NewItemPanel/Box/BtnClose"));
  EXPECT_EQ(win->reward, 100);

  engine::SceneObject& offer = Layout("MarkerRewardCarPanel");
  offer.SetActive(true);
  // With no car to offer the panel closes itself, and the scale must be 1 afterwards, or the game
  // would stand still with nothing on screen to close.
  EXPECT_FALSE(offer.activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(RewardPanelsTest, WithoutAWinPanelTheRewardIsPaidOnClose) {
  // The reference is cleared and the object destroyed too, so no win panel is left to be found in
  // the scene.
  panel->winPanel.Reset();
  world.Destroy(&win->sceneObject());
  Frames(1);
  const int money = NAVO::GetMoney();
  Win(700);
  ASSERT_TRUE(Click("NewItemPanel/Box/BtnClose"));
  EXPECT_EQ(NAVO::GetMoney(), money + 700);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NewItemPanel: no win panel takes the reward; 700 is paid here."));
}

TEST(NewItemPanelText, PercentRoundsHalvesToTheEvenNeighbour) {
  // 12.5 is the telling case: rounding halves up would give 13, while the even neighbour is 12.
  // For 13.5 both rules give 14. 99.6 shows that the text can read 100% slightly before the bar is
  // full.
  const std::pair<float, const char*> cases[] = {{12.5f, "12%"}, {13.5f, "14%"}, {0, "0%"},
                                                 {50, "50%"},    {99.6f, "100%"}, {33.2f, "33%"}};
  for (auto [p, s] : cases) EXPECT_EQ(NewItemPanel::PercentText(p), s) << p;
}

class MarkerRewardCarPanelTest : public panels_test::PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    offerObject = &Layout("MarkerRewardCarPanel");
    offer = offerObject->GetComponent<MarkerRewardCarPanel>();
    ASSERT_NE(offer, nullptr);
  }
  engine::SceneObject* offerObject = nullptr;
  MarkerRewardCarPanel* offer = nullptr;
};

TEST_F(MarkerRewardCarPanelTest, TheGameStandsStillWhileTheFreeCarIsOffered) {
  offerObject->SetActive(true);
  // At scale 0 game time does not advance, so the panel can only be left by a click.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  ASSERT_GE(offer->rewardVehicleIndex, 0);
  EXPECT_FALSE(NAVO::IsOwnedVehicle(offer->rewardVehicleIndex));
  ASSERT_TRUE(Click("MarkerRewardCarPanel/Box/BtnClose"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(interstitials, 1);
  EXPECT_FALSE(offerObject->activeSelf());

  // Opened a second time after a refusal, so declining once does not use up the offer.
  offerObject->SetActive(true);
  const int car = offer->rewardVehicleIndex;
  ASSERT_TRUE(Click("MarkerRewardCarPanel/Box/BtnGetCar"));
  // A single entry, since the earlier close asked for an interstitial, which is counted elsewhere.
  EXPECT_EQ(placements, std::vector<std::string>{"4"});
  EXPECT_TRUE(NAVO::IsOwnedVehicle(car));
  EXPECT_EQ(NAVO::GetVehicle(), car);
  EXPECT_FALSE(offerObject->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(MarkerRewardCarPanelTest, PanelsThatSlowTheGameGiveItBackInAnyOrderOfClosing) {
  engine::SceneObject& taskObject = Layout("TaskInfoPanel");
  auto* task = taskObject.GetComponent<TaskInfoPanel>();
  // The slowest open panel decides the speed. Closing the free car first goes 0, 0.1, 1; closing
  // the mission offer first stays at 0 and then goes to 1. A panel that simply set 1 on closing
  // would release the other one's hold. The second pass also needs the first to have ended at 1.
  for (bool offerFirst : {true, false}) {
    SCOPED_TRACE(offerFirst ? "free car closed first" : "mission offer closed first");
    taskObject.SetActive(true);
    // No marker is given, so the offer must slow the game and be refused without one.
    task->SetTaskData(nullptr);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    offerObject->SetActive(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    if (offerFirst) {
      offer->OnClickClose();
      EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
      task->OnClickCloseAccept();
    } else {
      task->OnClickCloseAccept();
      EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0) << "the free car is still up";
      offer->OnClickClose();
    }
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  }
}
