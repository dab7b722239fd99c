// Leaving the game in the night city: a window that loses the player's attention pauses the game as the pause
// button does and stays paused when it comes back; the pause panel's home button leaves for the menu in free
// roam and gives up a running mission otherwise.
#include "HudSceneFixture.h"

#include "engine/core/Platform.h"

namespace {

class PauseAndLeaveTest : public hud_test::HudSceneTest {
 protected:
  ~PauseAndLeaveTest() override { Focus(true); }
  // As the app's window loop reports it: outside a frame, as one callback.
  void Focus(bool focused) {
    world.RunAsCallback([focused] { engine::Platform::ReportFocus(focused); });
  }
  bool Paused() { return hud() && hud()->optionsPanel && hud()->optionsPanel->activeSelf(); }
  engine::RigidBody* CarBody() { return gm()->player->CarController()->Rigid(); }
  // Sets the car rolling and lets it run, so a held clock shows as a car that stands still.
  void Roll() {
    CarBody()->SetVelocity(gm()->player->transform().forward() * 10);
    Frames(2);
  }
};

TEST_F(PauseAndLeaveTest, LosingTheWindowPausesTheGameUntilThePlayerContinues) {
  ASSERT_TRUE(gm() && gm()->player);
  ASSERT_TRUE(hud() && hud()->optionsPanel);
  // Lost by the window going to the background, by the pause button first, and lost twice in a row: each
  // time one Continue gives the game back.
  enum class Way { FocusLost, ButtonFirst, LostTwice };
  for (Way way : {Way::FocusLost, Way::ButtonFirst, Way::LostTwice}) {
    SCOPED_TRACE(static_cast<int>(way));
    Roll();
    if (way == Way::ButtonFirst) {
      ASSERT_TRUE(Click("RightPanel/Pause"));
    }
    Focus(false);
    if (way == Way::LostTwice) {
      Focus(true);
      Focus(false);
    }
    EXPECT_TRUE(Paused());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    const double clock = world.time().time;
    const engine::Vector3 at = gm()->player->transform().position();
    Frames(50);
    Focus(true);
    Frames(50);
    EXPECT_TRUE(Paused()) << "coming back leaves the pause panel up";
    EXPECT_EQ(world.time().time, clock);
    EXPECT_EQ(gm()->player->transform().position(), at);

    ASSERT_TRUE(Click("PausedPanel/Box/Buttons/Continue"));
    EXPECT_FALSE(Paused());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    Frames(5);
    EXPECT_GT(world.time().time, clock);
  }
}

TEST_F(PauseAndLeaveTest, HomeLeavesForTheMenuWhereTheWindowNoLongerPausesAnything) {
  ASSERT_TRUE(gm() && gm()->player);
  ASSERT_TRUE(Click("RightPanel/Pause"));
  ASSERT_TRUE(Click("PausedPanel/Box/Buttons/Home"));
  Frames(2);
  ASSERT_EQ(world.activeScene().name(), "MainMenu");
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("Game_First_ReturnHome"), 1);
  Focus(false);
  Frames(5);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(NAVO_UI_Manager::Instance(), nullptr);
}

TEST_F(PauseAndLeaveTest, HomeDuringAMissionGivesItUpAndDrivesOnInTheCity) {
  ASSERT_TRUE(gm() && gm()->player);
  NAVO_MarkerManager* markers = NAVO_MarkerManager::Instance();
  ASSERT_TRUE(markers && !markers->allMarkers.empty());
  gm()->EnteredMarker(markers->allMarkers[0].get());
  Seconds(4);
  ASSERT_TRUE(gm()->OnMission());
  const int quits = engine::KeyValueStore::Shared().GetInt("Game_QuittingTask", 0);
  Focus(false);
  ASSERT_TRUE(Paused());
  ASSERT_TRUE(Click("PausedPanel/Box/Buttons/Home"));
  Frames(2);
  EXPECT_EQ(world.activeScene().name(), "Gameplay_night");
  EXPECT_FALSE(gm()->OnMission());
  EXPECT_FALSE(Paused());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("Game_QuittingTask", 0), quits + 1);
}

}  // namespace
