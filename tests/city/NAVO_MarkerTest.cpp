/*
 * Tests the markers a player drives into: the offer they open, the slow motion while it is shown,
 * and how they hide during a mission and return later. SetUp puts the mission marker right where
 * the player car spawns, so every test begins with the task panel already open and time slowed.
 * From there the panel accepts or closes the offer, the gameplay manager starts or ends the
 * mission, and the marker manager switches the markers off and on. Tests that need normal speed or
 * a closed panel must first undo that starting state.
 */
#include "CityTest.h"
#include "city/Base/NAVO_Events.h"
#include "city/Managers/NAVO_MarkerManager.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/Misc/NAVO_Marker_Car.h"
#include "city/Misc/NAVO_Marker_Garage.h"
#include "city/Missions/NAVO_MissionObjective_Free.h"
#include "city/Player/NAVO_Player.h"
#include "city/UI/TaskInfoPanel.h"
#include "engine/physics/BoxCollider.h"

class NAVO_MarkerTest : public city_test::CityTest {
 protected:
  void SetUp() override {
    gm = &MakeGameplay();
    engine::SceneObject& panelObject = world.CreateObject("TaskInfo");
    panel = &panelObject.AddComponent<TaskInfoPanel>();
    panel->countdownText.Reset(&panelObject.CreateChild("Countdown").AddComponent<engine::Text>());
    // The panel begins closed, so finding it open later proves that the marker's trigger did it.
    panelObject.SetActive(false);
    hud->TaskInfoPanel.Reset(&panelObject);
    engine::SceneObject& carPanel = world.CreateObject("FreeCar");
    carPanel.SetActive(false);
    hud->MarkerRewardCarPanel.Reset(&carPanel);
    hud->TaskPanel.Reset(&world.CreateObject("TaskPanel"));

    markers = &world.CreateObject("Markers").AddComponent<NAVO_MarkerManager>();
    mission = &world.CreateObject("Mission").AddComponent<NAVO_MissionObjective_Free>();
    mission->sceneObject().SetActive(false);
    engine::SceneObject& m = markers->sceneObject().CreateChild("MissionMarker");
    marker = &m.AddComponent<NAVO_Marker>();
    marker->connectedMission.Reset(mission);
    m.transform().SetPosition({20, 1, 0});  // where the player car spawns
    auto& trigger = m.AddComponent<engine::BoxCollider>();
    trigger.size = {6, 3, 8};
    trigger.isTrigger = true;
    carMarker = &markers->sceneObject().CreateChild("CarMarker").AddComponent<NAVO_Marker_Car>();
    // Called once both markers exist, so that the list is built from the finished hierarchy.
    markers->GetAllMarkers();
    // Lets the car spawn and physics report the overlap, which is what opens the offer.
    Seconds(0.3f);
  }
  engine::Collider& PlayerCollider() { return *gm->player->GetComponent<engine::BoxCollider>(); }
  engine::Collider& StrangerCollider() {
    engine::SceneObject& other = world.CreateObject("Traffic");
    // Having the same component as the player's car means the marker can't decide by type alone;
    // it has to recognise the actual player.
    other.AddComponent<NAVO_Player>();  // a car of the same kind, but not the player's
    return other.AddComponent<engine::BoxCollider>();
  }

  NAVO_GameplayManager* gm = nullptr;
  TaskInfoPanel* panel = nullptr;
  NAVO_MarkerManager* markers = nullptr;
  NAVO_MissionObjective_Free* mission = nullptr;
  NAVO_Marker* marker = nullptr;
  NAVO_Marker_Car* carMarker = nullptr;
};

TEST_F(NAVO_MarkerTest, DrivingIntoAMarkerOffersItsMissionAndTheCountdownAcceptsIt) {
  // The car spawned inside the marker's trigger.
  EXPECT_TRUE(panel->sceneObject().activeSelf());
  EXPECT_EQ(panel->offeredMarker.get(), marker);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
  EXPECT_EQ(panel->countdownText->text, "AUTOMATICALLY ACCEPT QUEST IN 3 SECONDS");
  // Three seconds at a scale of 0.1 take 30 unscaled ones, and 32 leaves a small margin.
  Seconds(32);  // three seconds of game time at a tenth of the speed
  EXPECT_TRUE(gm->OnMission());
  EXPECT_EQ(gm->currentMission.get(), mission);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(panel->sceneObject().activeSelf());
}

TEST_F(NAVO_MarkerTest, OtherCarsOpenNothing) {
  // Closes the offer left open by SetUp and restores normal speed, otherwise the checks below
  // would see the old panel.
  panel->OnClickCloseAccept();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(attribution->Count("Game_Mission_Rejection"), 2);
  engine::Collider& stranger = StrangerCollider();
  marker->OnTriggerEnter(stranger);
  carMarker->OnTriggerEnter(stranger);
  EXPECT_FALSE(panel->sceneObject().activeSelf());
  EXPECT_FALSE(hud->MarkerRewardCarPanel->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  // The same call with the player's collider does open the panel, so the silence above was due to
  // the car and not to a marker that never reacts.
  carMarker->OnTriggerEnter(PlayerCollider());
  EXPECT_TRUE(hud->MarkerRewardCarPanel->activeSelf());
}

TEST_F(NAVO_MarkerTest, MarkersHideDuringAMissionAndReturnFiveSecondsAfterIt) {
  panel->OnClickAccept();
  ASSERT_TRUE(gm->OnMission());
  // Only the mission marker is in this list, yet the car marker has to be hidden and shown along
  // with it.
  EXPECT_EQ(markers->allMarkers.size(), 1u);
  EXPECT_FALSE(marker->sceneObject().activeSelf());
  EXPECT_FALSE(carMarker->sceneObject().activeSelf());
  gm->MissionCompleted(true);
  EXPECT_FALSE(gm->isTaskRunning);  // the HUD's task ended with the mission
  // 4.8 seconds is just short of the five second delay, and 0.4 more makes 5.2, just beyond it.
  Seconds(4.8f);
  EXPECT_FALSE(marker->sceneObject().activeSelf());
  Seconds(0.4f);
  EXPECT_TRUE(marker->sceneObject().activeSelf());
  EXPECT_TRUE(carMarker->sceneObject().activeSelf());
}

TEST_F(NAVO_MarkerTest, AMissionStartedBeforeTheMarkersReturnKeepsThemHidden) {
  panel->OnClickAccept();
  gm->OverTask();
  Seconds(2);
  // Restarted two seconds into the delay. The four seconds after it pass the moment when the
  // markers were due back, so that pending return must not show them during the new mission.
  gm->RestartMarker();
  Seconds(4);
  EXPECT_TRUE(gm->OnMission());
  EXPECT_FALSE(marker->sceneObject().activeSelf());
}

TEST_F(NAVO_MarkerTest, GarageRewardPaysFiveHundredWithItsToast) {
  int before = NAVO::GetMoney();
  NAVO_Marker_Garage::OnGarageAdRewarded();
  EXPECT_EQ(NAVO::GetMoney() - before, 500);
  EXPECT_EQ(informer->text, "\nRewarded: 500!");
  EXPECT_TRUE(log.Contains("Ad interval reset to 30 seconds."));
}

TEST_F(NAVO_MarkerTest, MarkerWithoutAGameplayManagerOnlyLogs) {
  // The pointer gm must not be used after this, which also rules out PlayerCollider, as it reaches
  // the car through the manager. The frame that follows lets the removal take effect.
  world.Destroy(&gm->sceneObject());
  Frames(1);
  // Speed and panel are put back by hand, because the offer from SetUp is still open and would
  // otherwise blur what the trigger call does.
  engine::Time::SetTimeScale(1);
  panel->sceneObject().SetActive(false);
  marker->sceneObject().SetActive(true);
  marker->OnTriggerEnter(StrangerCollider());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NAVO_GameplayManager couldn't found, can't start the mission!"));
  EXPECT_FALSE(panel->sceneObject().activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}
