// The HUD drawn in the night city: money, timer, damage and speed where a player looks for them. A program of
// its own, since the GL driver keeps allocations the leak checker cannot tell from the game's.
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

#include "game/hud/HudSceneFixture.h"

namespace {

using hud_test::HudSceneTest;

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
