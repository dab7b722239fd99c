/*
 * Runs the profile calls and the gameplay manager with the asset root pointed at an empty folder,
 * so neither the settings record nor the car catalogue can be loaded. SetUp also moves the
 * key-value store into a temporary file and deletes the save; TearDown points both shared
 * locations back for later tests.
 */
#include <filesystem>

#include "city/Base/NAVO.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Player/NAVO_Player.h"
#include "city/Save/NAVO_SaveGameManager.h"
#include "city/Settings/NAVO_PlayerVehicles.h"
#include "city/Settings/NAVO_Settings.h"
#include "engine/core/Assets.h"
#include "engine/storage/KeyValueStore.h"
#include "support/Harness.h"

// Without the framework's records: an assets folder that holds nothing.
class MissingRecordsTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    engine::Assets::SetRoot(emptyAssets.path());
    engine::KeyValueStore::SetSharedPath(std::filesystem::path(data.path()) / "prefs.json");
    NAVO_SaveGameManager::Delete();
    // The records are cached for the run once loaded; only a run that has not loaded them can test this.
    if (NAVO_Settings::Instance() || NAVO_PlayerVehicles::Instance()) GTEST_SKIP() << "records already loaded";
  }
  void TearDown() override {
    engine::Assets::SetRoot(testing_support::SourceAssets());
    engine::KeyValueStore::ResetShared();
  }
  testing_support::TempDir emptyAssets;
};

TEST_F(MissingRecordsTest, ProfileKeepsItsOwnValuesAndWarnsOnce) {
  EXPECT_EQ(NAVO::GetMoney(), 0);
  EXPECT_EQ(NAVO::GetPlayerName(), "PlayerName");
  NAVO::ChangeMoney(25);
  EXPECT_EQ(NAVO::GetMoney(), 25);
  // Four profile calls come before this check, yet the warning may appear once only.
  EXPECT_EQ(log.Count("settings record NAVO_Settings is missing"), 1);
}

TEST_F(MissingRecordsTest, GameplaySceneRunsWithoutACarAndSaysSoOnce) {
  auto& gm = world.CreateObject("GameplayManager").AddComponent<NAVO_GameplayManager>();
  // Whatever the manager tries by itself during these frames and the explicit spawn below must
  // together log the missing catalogue once.
  Frames(10);
  gm.SpawnPlayer();
  EXPECT_FALSE(gm.player);
  EXPECT_EQ(log.Count("car catalogue NAVO_PlayerVehicles is missing"), 1);
  EXPECT_EQ(gm.gameState, NAVO_GameStates::GameState::Started);
  EXPECT_FALSE(gm.OnMission());
}
