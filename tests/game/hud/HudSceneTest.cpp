// The HUD in the shipped night city, driven headless through clicks: a won mission pays its reward from the
// win panel, a busted player pays the fine, a wrecked car is repaired, and the game runs on at full speed.
#include "HudSceneFixture.h"

namespace {

using hud_test::HudSceneTest;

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
  // Closing goes back to the menu: the city and its HUD are gone, the game runs at full speed.
  Frames(1);
  EXPECT_EQ(world.activeScene().name(), "MainMenu");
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


}  // namespace
