// The unattended player in the night city: the HUD's random mission offer, which would accept itself and
// draw the driver off its leg, is declined through its button.
#include <gtest/gtest.h>

#include <filesystem>

#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Save/NAVO_SaveGameManager.h"
#include "city/UI/NAVO_UI_Manager.h"
#include "engine/core/Assets.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Scripts/Autoplay/Autoplay.h"
#include "support/Harness.h"

class AutoplayCityTest : public testing_support::WorldTest {
 protected:
  AutoplayCityTest() {
    engine::Assets::SetRoot(testing_support::SourceAssets());
    engine::Layers::LoadTable(engine::Assets::PathOf("settings/TagsAndLayers.json"));
    engine::KeyValueStore::SetSharedPath(std::filesystem::path(data.path()) / "prefs.json");
    NAVO_SaveGameManager::Delete();
  }
  ~AutoplayCityTest() override {
    engine::Time::SetTimeScale(1);
    engine::KeyValueStore::ResetShared();
    engine::Layers::ResetToDefaults();
  }
};

TEST_F(AutoplayCityTest, TheRandomMissionOfferIsDeclined) {
  ASSERT_TRUE(world.LoadBuildList(engine::Assets::PathOf("scenes/build.json")));
  ASSERT_NE(world.LoadSceneNow(world.BuildIndexOf(Autoplay::kGameplayScene)), nullptr);
  Autoplay::Begin(world);
  Frames(200);
  NAVO_UI_Manager* hud = NAVO_UI_Manager::Instance();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->AskAcceptInfo.get(), nullptr);
  // Whatever panel the first seconds brought up is closed first; then the offer comes.
  for (int i = 0; i < 20 && hud->AnyBlockingPanelShown(); ++i) Frames(50);
  ASSERT_FALSE(hud->AnyBlockingPanelShown());
  hud->ShowAskAcceptInfo();
  ASSERT_TRUE(hud->AskAcceptInfo->activeSelf());
  Frames(100);
  EXPECT_FALSE(hud->AskAcceptInfo->activeSelf());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Autoplay: closing AskAcceptInfo with Box/Decline"));
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_FALSE(gm->OnMission());
  EXPECT_EQ(gm->enteringTaskCount, 0);
}
