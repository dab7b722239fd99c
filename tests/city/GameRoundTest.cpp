// A whole round on a fresh data folder: the menu's first save, a purchase, the gameplay scene, a mission
// entered through its marker and finished, the money in the save file and the analytics log, a new run.
#include <algorithm>

#include "CityTest.h"
#include "city/Managers/NAVO_MarkerManager.h"
#include "city/Managers/NAVO_MissionObjectiveManager.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/Missions/NAVO_MissionObjective_Checkpoint.h"
#include "city/Missions/NAVO_MissionObjective_Trailblazer.h"
#include "city/Player/NAVO_Player.h"
#include "city/UI/NewItemPanel.h"
#include "city/UI/TaskInfoPanel.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/services/AnalyticsLog.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

class GameRoundTest : public city_test::CityTest {
 protected:
  static constexpr int kGameplayIndex = 2;

  GameRoundTest() {
    // The services the game runs with: their events go to the data folder's analytics log.
    engine::ServiceClients::Reset();
    world.SetBuildList({"Loading", "MainMenu", "Empty"});
  }

  void OpenMenu() {
    ASSERT_NE(world.LoadSceneFromJson(engine::Json::parse(R"({"objects": []})"), "MainMenu", 1), nullptr);
  }
  // What the showroom's buy button does for a money car.
  static bool Buy(int index) {
    const auto& car = Catalogue().playerVehicles[static_cast<size_t>(index)];
    if (NAVO::IsOwnedVehicle(index) || NAVO::GetMoney() < car.price) return false;
    NAVO::ChangeMoney(-car.price);
    NAVO::UnlockVehicle(index);
    NAVO::SetVehicle(index);
    return true;
  }
  // The gameplay scene's content: the HUD with its panels, one marker and the missions below their manager.
  void FillGameplayScene() {
    gm = &MakeGameplay();
    engine::SceneObject& offer = world.CreateObject("TaskInfoPanel");
    offer.SetActive(false);
    offer.AddComponent<TaskInfoPanel>();
    hud->TaskInfoPanel.Reset(&offer);
    engine::SceneObject& reward = world.CreateObject("Reward");
    reward.SetActive(false);
    hud->NewItemPanel.Reset(&reward.AddComponent<NewItemPanel>());
    engine::SceneObject& fail = world.CreateObject("Fail");
    fail.SetActive(false);
    hud->FailPanel.Reset(&fail);
    missions = &world.CreateObject("Missions").AddComponent<NAVO_MissionObjectiveManager>();
    markers = &world.CreateObject("Markers").AddComponent<NAVO_MarkerManager>();
  }
  engine::SceneObject& Marker(ANAVO_Mission& mission, engine::Vector3 at) {
    engine::SceneObject& o = markers->sceneObject().CreateChild("Marker");
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.size = {4, 3, 4};
    box.isTrigger = true;
    o.AddComponent<NAVO_Marker>().connectedMission.Reset(&mission);
    markers->GetAllMarkers();
    return o;
  }
  // A copy of the shipped template below `parent`.
  engine::SceneObject& Place(const std::string& name, engine::SceneObject& parent, engine::Vector3 at) {
    auto tmpl = engine::Assets::Template(name);
    EXPECT_TRUE(tmpl) << name;
    engine::SceneObject* o = world.Instantiate(*tmpl, &parent);
    o->transform().SetPosition(at);
    return *o;
  }
  NAVO_MissionObjective_Trailblazer& ConeRun(int n) {
    auto& run = static_cast<NAVO_MissionObjective_Trailblazer&>(
        *missions->CreateNewMissionObjective(NAVO_GameModes::Mode::Trailblazer));
    for (int i = 0; i < n; ++i) Place(Settings().trailBlazerObstacle, run.sceneObject(), {-60, 0, 20.0f + 15 * i});
    run.Initialize();
    missions->DeactivateAllMissions();
    return run;
  }
  NAVO_MissionObjective_Checkpoint& GateRun(int n, float limit) {
    auto& run = static_cast<NAVO_MissionObjective_Checkpoint&>(
        *missions->CreateNewMissionObjective(NAVO_GameModes::Mode::Checkpoint));
    run.time = limit;
    for (int i = 0; i < n; ++i)
      Place(Settings().checkpoint, run.sceneObject(), {60, 0, 20.0f + 20 * i})
          .GetComponent<NAVO_MissionObjective_CheckpointItem>()
          ->Id = i;
    run.Initialize();
    missions->DeactivateAllMissions();
    return run;
  }

  // Moves the player car there and lets physics notice.
  void DriveTo(engine::Vector3 at) {
    VEKO::Transport(gm->player->CarController(), at, engine::Quaternion::identity());
    Frames(3);
  }
  // Into the marker, then the offer's accept button; the countdown runs out.
  void TakeMarker(engine::SceneObject& marker) {
    DriveTo(marker.transform().position() + engine::Vector3(0, 0.2f, 0));
    ASSERT_TRUE(hud->TaskInfoPanel->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), NAVO_Marker::kOfferTimeScale);
    hud->TaskInfoPanel->GetComponent<TaskInfoPanel>()->OnClickAccept();
    ASSERT_TRUE(gm->OnMission());
    Seconds(0.2f);
    ASSERT_EQ(gm->gameState, NAVO_GameStates::GameState::Started);
  }
  int SavedMoney() { return SaveJson().value("playerMoney", -1); }
  int Logged(const std::string& event) {
    int n = 0;
    for (const auto& record : engine::AnalyticsLog::Read(std::filesystem::path(data.path()) / "analytics.log"))
      n += record.dump().find("\"" + event + "\"") != std::string::npos;
    return n;
  }
  size_t LineOf(const std::string& text) {
    const auto lines = log.lines();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].text == text) return i;
    return lines.size();
  }

  // Menu, purchase and the gameplay scene, as a player's first run goes.
  void StartFirstRun() {
    OpenMenu();
    NAVO::GetVehicle();  // the showroom reads the selection at creation, which owns the default car
    ASSERT_TRUE(std::filesystem::exists(SavePath()));
    engine::Json first = SaveJson();
    EXPECT_EQ(first.value("playerMoney", -1), Settings().defaultMoney);
    EXPECT_EQ(first["ownedVehicles"], engine::Json::array({Settings().defaultSelectedVehicleIndex}));
    Catalogue().playerVehicles[1].price = 4000;
    ASSERT_TRUE(Buy(1));
    EXPECT_EQ(SavedMoney(), Settings().defaultMoney - 4000);
    EXPECT_EQ(SaveJson()["ownedVehicles"], engine::Json::array({0, 1}));
    EXPECT_FALSE(Buy(1));  // an owned car costs nothing again
    EXPECT_EQ(SavedMoney(), Settings().defaultMoney - 4000);

    NAVO::SetScene(kGameplayIndex);
    NAVO::StartGameplayScene();
    Frames(1);
    ASSERT_EQ(world.activeScene().buildIndex(), kGameplayIndex);
    FillGameplayScene();
    Seconds(0.3f);
    ASSERT_TRUE(gm->player);
    EXPECT_EQ(gm->lastSelectedVehicleIndex, 1);
    size_t countdown = LineOf("Game state has been changed to: Countdown.");
    size_t started = LineOf("Game state has been changed to: Started.");
    EXPECT_LT(countdown, started);
    EXPECT_LT(started, log.lines().size());
  }

  NAVO_GameplayManager* gm = nullptr;
  NAVO_MissionObjectiveManager* missions = nullptr;
  NAVO_MarkerManager* markers = nullptr;
};

TEST_F(GameRoundTest, ConeRunFromTheMenuToTheSaveFile) {
  StartFirstRun();
  auto& run = ConeRun(3);
  run.reward = 1500;
  engine::SceneObject& marker = Marker(run, {-60, 0.5f, 0});
  engine::SceneObject& otherMarker = Marker(GateRun(2, 15), {60, 0.5f, 0});
  TakeMarker(marker);
  EXPECT_FALSE(otherMarker.activeSelf());  // markers hide while a mission runs
  const int before = SavedMoney();
  for (const auto& cone : run.obstacles) DriveTo(cone->transform().position() + engine::Vector3(0, 0.3f, 0));
  Frames(2);
  EXPECT_FALSE(gm->OnMission());
  EXPECT_TRUE(hud->NewItemPanel->sceneObject().activeSelf());
  EXPECT_EQ(hud->NewItemPanel->rewardAmount, 1500);
  const int after = SavedMoney();
  EXPECT_GE(after - before, 3 * NAVO_MissionObjective_TrailblazerItem::kMoneyPerHit);
  EXPECT_EQ(after, NAVO::GetMoney());
  for (const char* event : {"Game_Mission_EnterTimes", "Game_EnteringTask_1", "Game_MissionMoney_1",
                            "Game_MissionMoney_3", "Game_Mission_CompletionTimes", "Game_CompletingTask_1"})
    EXPECT_GE(Logged(event), 2) << event;  // each goes to both services

  Seconds(4.5f);
  EXPECT_FALSE(marker.activeSelf());
  Seconds(1);
  EXPECT_TRUE(marker.activeSelf());
  EXPECT_TRUE(otherMarker.activeSelf());

  // The next start of the game reads the same profile from the file.
  const int money = NAVO::GetMoney();
  ForgetMemory();
  engine::World next;
  EXPECT_EQ(NAVO::GetMoney(), money);
  EXPECT_EQ(NAVO::GetVehicle(), 1);
}

TEST_F(GameRoundTest, CheckpointRunAgainstItsTimeLimit) {
  StartFirstRun();
  auto& run = GateRun(3, 15);
  engine::SceneObject& marker = Marker(run, {60, 0.5f, 0});
  TakeMarker(marker);
  for (const auto& gate : run.checkpoints) DriveTo(gate->transform().position() + engine::Vector3(0, 0.7f, 0));
  Frames(2);
  EXPECT_FALSE(gm->OnMission());
  EXPECT_TRUE(hud->NewItemPanel->sceneObject().activeSelf());
  EXPECT_GE(Logged("Game_PassingPhotogate_2"), 2);
  EXPECT_GE(Logged("Game_Mission_CompletionTimes"), 2);
  EXPECT_EQ(Logged("Game_Mission_Fail"), 0);
  Seconds(5.2f);
  ASSERT_TRUE(marker.activeSelf());

  // Again, with a limit too short to make it: one gate passed, then the clock runs out.
  hud->NewItemPanel->sceneObject().SetActive(false);
  run.time = 1;
  DriveTo({20, 0.6f, 0});
  TakeMarker(marker);
  DriveTo(run.checkpoints[0]->transform().position() + engine::Vector3(0, 0.7f, 0));
  EXPECT_TRUE(gm->OnMission());
  Seconds(2.5f);  // one second and the second the first gate added
  EXPECT_FALSE(gm->OnMission());
  EXPECT_TRUE(hud->FailPanel->activeSelf());
  EXPECT_FALSE(hud->NewItemPanel->sceneObject().activeSelf());
  EXPECT_GE(Logged("Game_Mission_Fail"), 2);
  const int money = SavedMoney();
  ForgetMemory();
  engine::World next;
  EXPECT_EQ(NAVO::GetMoney(), money);
}
