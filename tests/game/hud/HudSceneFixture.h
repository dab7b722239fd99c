#pragma once
// The shipped night city loaded as a returning player's game, for the HUD's tests: clicks go through the event
// system and fail the test with the driver's reason when they do not land.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "city/AI/NAVO_AI_Cop.h"
#include "city/AI/NAVO_CopsManager.h"
#include "city/Base/ANAVO_Mission.h"
#include "city/Base/NAVO.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Managers/NAVO_MarkerManager.h"
#include "city/Player/NAVO_Player.h"
#include "city/Save/NAVO_SaveGameManager.h"
#include "city/UI/NAVO_UI_Manager.h"
#include "city/UI/ResultPanels.h"
#include "engine/core/Assets.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDriver.h"
#include "support/Harness.h"
#include "support/ReadySocial.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

namespace hud_test {

class HudSceneTest : public testing_support::WorldTest {
 protected:
  testing_support::ReadySocial social;
  HudSceneTest() {
    engine::Assets::SetRoot(testing_support::SourceAssets());
    engine::Layers::LoadTable(engine::Assets::PathOf("settings/TagsAndLayers.json"));
    engine::KeyValueStore::SetSharedPath(std::filesystem::path(data.path()) / "prefs.json");
    NAVO_SaveGameManager::Delete();
    // A player past the first-run tutorial: its greeting and guide mask would cover the HUD.
    engine::KeyValueStore::Shared().SetInt("Guide", 1);
    EXPECT_TRUE(world.LoadBuildList(engine::Assets::PathOf("scenes/build.json")));
    EXPECT_NE(world.LoadSceneNow(world.BuildIndexOf("Gameplay_night")), nullptr);
    for (int i = 0; i < 100 && !(gm() && gm()->player); ++i) Frames(1);
  }
  ~HudSceneTest() override {
    engine::Time::SetTimeScale(1);
    engine::KeyValueStore::ResetShared();
    engine::Layers::ResetToDefaults();
  }
  static NAVO_GameplayManager* gm() { return NAVO_GameplayManager::Instance(); }
  static NAVO_UI_Manager* hud() { return NAVO_UI_Manager::Instance(); }
  engine::SceneObject* Hud(const std::string& path) { return world.Find("Managers/HUD/" + path); }
  bool Click(const std::string& path) {
    engine::SceneObject* o = Hud(path);
    const bool clicked = o && engine::UIDriver::Click(*o);
    if (!clicked)
      for (const auto& line : log.lines())
        if (line.text.find("UI driver") != std::string::npos) ADD_FAILURE() << line.text;
    return clicked;
  }
};

}  // namespace hud_test
