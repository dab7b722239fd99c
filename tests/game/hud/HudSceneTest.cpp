// The HUD in the shipped night city, driven headless through clicks: a won mission pays its reward from the
// win panel, a busted player pays the fine, a wrecked car is repaired, and the game runs on at full speed.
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

namespace {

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

TEST_F(HudSceneTest, AWonMissionPaysItsRewardWhenTheWinPanelCloses) {
  ASSERT_TRUE(gm() && gm()->player);
  ASSERT_TRUE(hud());
  NAVO_MarkerManager* markers = NAVO_MarkerManager::Instance();
  ASSERT_TRUE(markers && !markers->allMarkers.empty());
  gm()->EnteredMarker(markers->allMarkers[0].get());
  Seconds(4);
  ASSERT_TRUE(gm()->OnMission());
  const int reward = gm()->currentMission->reward;
  gm()->MissionCompleted(true);
  // The new-car panel comes first; closing it hands the reward to the win panel.
  ASSERT_TRUE(hud()->NewItemPanel && hud()->NewItemPanel->sceneObject().activeSelf());
  Seconds(1.5f);
  ASSERT_TRUE(Click("NewItemPanel/Box/BtnClose"));
  engine::SceneObject* winObject = hud()->WinPanel.get();
  ASSERT_TRUE(winObject && winObject->activeSelf());
  Frames(1);
  EXPECT_EQ(Hud("WinPanel/Box/Total")->GetComponent<engine::Text>()->text, std::to_string(reward));
  EXPECT_EQ(Hud("WinPanel/Box/Triple")->GetComponent<engine::Text>()->text, std::to_string(reward * 3));
  const int before = NAVO::GetMoney();
  ASSERT_TRUE(Click("WinPanel/Box/Buttons/Close"));
  EXPECT_EQ(NAVO::GetMoney(), before + reward);
  EXPECT_FALSE(winObject->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(HudSceneTest, ABustedPlayerPaysTheFineAndDrivesOn) {
  ASSERT_TRUE(gm() && gm()->player);
  NAVO_Player* p = gm()->player.get();
  auto tmpl = engine::Assets::Template("city/NAVO_PoliceCar");
  ASSERT_TRUE(tmpl);
  engine::SceneObject* police =
      world.Instantiate(*tmpl, p->transform().position() + engine::Vector3{8, 0, 0}, p->transform().rotation());
  ASSERT_NE(police, nullptr);
  NAVO_CopsManager::Instance()->AddNewCop(police->GetComponent<NAVO_AI_Cop>());
  // A police car parked beside the player: the busting, not the chase, is what this test is about.
  if (auto* body = police->GetComponent<engine::RigidBody>()) body->isKinematic = true;
  p->felony = 30;
  for (int i = 0; i < 600 && !p->busted; ++i) Frames(1);
  ASSERT_TRUE(p->busted);
  engine::SceneObject* panel = hud()->bustedLabel.get();
  ASSERT_TRUE(panel && panel->activeSelf());
  EXPECT_EQ(Hud("BustedPanel/Box/FineRow/Fine")->GetComponent<engine::Text>()->text, std::to_string(p->Fine()));
  const int fine = p->Fine();
  const int before = NAVO::GetMoney();
  ASSERT_TRUE(Click("BustedPanel/Box/Buttons/PayFine"));
  EXPECT_EQ(NAVO::GetMoney(), before - fine);
  EXPECT_FALSE(p->busted);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(p->CarController()->canControl);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(HudSceneTest, AWreckedCarIsRepairedForMoneyAndTheGamePausesAndResumes) {
  ASSERT_TRUE(gm() && gm()->player);
  NAVO_Player* p = gm()->player.get();
  for (int i = 0; i < 300 && !p->CanControl(); ++i) Frames(1);  // the car is handed over once it is down
  ASSERT_TRUE(p->CanControl());
  p->damage = 100;
  engine::SceneObject* panel = hud()->wreckedLabel.get();
  for (int i = 0; i < 200 && panel && !panel->activeSelf(); ++i) Frames(1);
  ASSERT_TRUE(panel && panel->activeSelf());
  const int before = NAVO::GetMoney();
  ASSERT_TRUE(Click("WreckedPanel/Box/Buttons/CoinRepair"));
  EXPECT_EQ(NAVO::GetMoney(), before - WreckedPanel::kRepairPrice);
  EXPECT_FALSE(panel->activeSelf());
  Frames(2);
  EXPECT_EQ(p->damage, 0);
  EXPECT_TRUE(p->CarController()->canControl);
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("Game_First_RepairVehicle"), 1);

  ASSERT_TRUE(Click("RightPanel/Pause"));
  EXPECT_EQ(engine::Time::timeScale(), 0);
  ASSERT_TRUE(hud()->optionsPanel && hud()->optionsPanel->activeSelf());
  ASSERT_TRUE(Click("PausedPanel/Box/Buttons/Continue"));
  EXPECT_FALSE(hud()->optionsPanel->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

// A frame of the HUD on a timed mission with a dented car on the move. CITYDRIVE_HUD_SHOT names a file to
// keep the picture in.
TEST_F(HudSceneTest, TheHudIsDrawnWithMoneyTimerDamageAndSpeed) {
  engine::GLRenderer::Options o;
  o.width = 1280;
  o.height = 720;
  o.offscreen = true;
  auto gl = engine::GLRenderer::Create(o);
  if (!gl) GTEST_SKIP() << "no OpenGL context can be made on this machine";
  engine::Screen::SetSize(1280, 720);
  ASSERT_TRUE(gm() && gm()->player);
  NAVO_Player* p = gm()->player.get();
  NAVO_MarkerManager* markers = NAVO_MarkerManager::Instance();
  ASSERT_TRUE(markers && !markers->allMarkers.empty());
  gm()->EnteredMarker(markers->allMarkers[0].get());
  Seconds(4);
  gm()->timeLimit = 125.9f;
  p->damage = 35;
  if (engine::RigidBody* body = p->CarController()->Rigid())
    body->SetVelocity(p->transform().rotation() * engine::Vector3{0, 0, 15});
  Frames(3);
  gl->Render(world);
  const char* keep = std::getenv("CITYDRIVE_HUD_SHOT");
  const std::string path = keep ? keep : (std::filesystem::path(data.path()) / "hud.png").string();
  ASSERT_TRUE(gl->SaveScreenshotPNG(path));
  EXPECT_EQ(Hud("LeftPanel/TimeLabel/Time")->GetComponent<engine::Text>()->text, "02:05");
  EXPECT_EQ(Hud("LeftPanel/DamageLabel/Health")->GetComponent<engine::Text>()->text, "65");
  // The damage bar is red over its first 35 %, and only there.
  const engine::Color filled = gl->ReadPixel(90, 720 - 209);
  const engine::Color empty = gl->ReadPixel(200, 720 - 209);
  EXPECT_GT(filled.r, 0.7f);
  EXPECT_LT(filled.g, 0.45f);
  EXPECT_LT(empty.r, 0.4f);
  // Asked for a picture to keep: one of each panel beside it.
  if (!keep) return;
  for (const char* name : {"WinPanel", "FailPanel", "BustedPanel", "WreckedPanel", "PausedPanel"}) {
    engine::SceneObject* panel = nullptr;
    for (const auto& c : world.Find("Managers/HUD")->children())
      if (c->name() == name) panel = c.get();
    ASSERT_NE(panel, nullptr) << name;
    panel->SetActive(true);
    Frames(1);
    gl->Render(world);
    EXPECT_TRUE(gl->SaveScreenshotPNG(std::string(keep) + "." + name + ".png"));
    panel->SetActive(false);
  }
}

}  // namespace
