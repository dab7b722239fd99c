// Every scene the game can load passes the framework's setup check: there is no editor to run it, so a
// scene with a missing spawn point, a marker without a mission or a stray camera is caught here.
#include <gtest/gtest.h>

#include <algorithm>

#include "city/Managers/NAVO_SceneManager.h"
#include "city/Settings/NAVO_Settings.h"
#include "engine/core/Assets.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "support/Harness.h"

namespace {

class SceneSetup : public testing_support::WorldTest {
 protected:
  SceneSetup() {
    engine::Assets::SetRoot(testing_support::SourceAssets());
    engine::Assets::ClearCache();
    engine::Layers::LoadTable(engine::Assets::PathOf("settings/TagsAndLayers.json"));
  }
  ~SceneSetup() override {
    engine::Assets::ClearCache();
    engine::Layers::ResetToDefaults();
  }
};

TEST_F(SceneSetup, EveryBuildListSceneHasNothingToReport) {
  ASSERT_TRUE(world.LoadBuildList(engine::Assets::PathOf("scenes/build.json")));
  const std::vector<std::string> scenes = world.buildList();
  ASSERT_FALSE(scenes.empty());
  NAVO_Settings* settings = NAVO_Settings::Instance();
  ASSERT_NE(settings, nullptr);
  for (int index = 0; index < static_cast<int>(scenes.size()); ++index) {
    ASSERT_NE(world.LoadSceneNow(index), nullptr) << scenes[index];
    // A scene without a directory of its own is checked as the kind its build index makes it.
    NAVO_SceneManager* sm = world.FindObjectOfType<NAVO_SceneManager>();
    if (!sm) {
      sm = NAVO_SceneManager::Instance();
      ASSERT_NE(sm, nullptr);
      sm->levelType = index == settings->mainMenuSceneIndex ? NAVO_SceneManager::LevelType::MainMenu
                                                            : NAVO_SceneManager::LevelType::Gameplay;
    }
    for (const std::string& message : sm->CheckMisconfigurations()) ADD_FAILURE() << scenes[index] << ": " << message;
  }
}

// Each scene of the build list runs for six seconds of game time and is replaced by the next, as the game
// goes through them; the sanitizer build of the same test finds what a scene leaks or touches after it goes.
TEST_F(SceneSetup, EveryBuildListSceneRunsThreeHundredFramesAndUnloadsWithoutAnError) {
  ASSERT_TRUE(world.LoadBuildList(engine::Assets::PathOf("scenes/build.json")));
  const std::vector<std::string> scenes = world.buildList();
  const auto empty = std::find(scenes.begin(), scenes.end(), "Empty");
  ASSERT_NE(empty, scenes.end());
  for (int index = 0; index < static_cast<int>(scenes.size()); ++index) {
    log.Clear();
    ASSERT_NE(world.LoadSceneNow(index), nullptr) << scenes[index];
    Frames(300);
    EXPECT_NE(world.LoadSceneNow(static_cast<int>(empty - scenes.begin())), nullptr);
    for (const auto& line : log.lines())
      EXPECT_LT(line.level, engine::LogLevel::Error) << scenes[index] << ": " << line.text;
  }
}

}  // namespace
