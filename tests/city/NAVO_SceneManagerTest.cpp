/*
 * Checks the scene directory: how it looks up managers, and which setup mistakes it reports for
 * gameplay and menu scenes. The tests build a small scene by hand, leave chosen references empty,
 * and compare the messages of CheckMisconfigurations with the expected text. The checks read the
 * scene as it is at the time of the call, so a test can change it and ask again. In the menu scene
 * the check also alters objects, repairing the camera it finds.
 */
#include "CityTest.h"
#include "city/AI/NAVO_CopsManager.h"
#include "city/Cameras/NAVO_Camera_Orbit.h"
#include "city/Cameras/NAVO_Minimap_Camera.h"
#include "city/Managers/NAVO_MainMenuManager.h"
#include "city/Managers/NAVO_MarkerManager.h"
#include "city/Managers/NAVO_MissionObjectiveManager.h"
#include "city/Managers/NAVO_SceneManager.h"
#include "city/Missions/NAVO_MissionObjectivePosition.h"
#include "city/Missions/NAVO_MissionObjective_Free.h"
#include "city/UI/NAVO_UI_MainMenuManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "vehicle/Camera/VEKO_Camera.h"

class NAVO_SceneManagerTest : public city_test::CityTest {
 protected:
  // The level type selects which group of checks runs, so it is set before a test asks for
  // messages.
  NAVO_SceneManager& Directory(NAVO_SceneManager::LevelType type) {
    auto& sm = world.CreateObject("Directory").AddComponent<NAVO_SceneManager>();
    sm.levelType = type;
    return sm;
  }
  // The count turns into a bool, so repeats are not noticed here; tests that care about repeats
  // compare the whole list or the count itself.
  static bool Has(const std::vector<std::string>& messages, const std::string& m) {
    return std::count(messages.begin(), messages.end(), m);
  }
};

TEST_F(NAVO_SceneManagerTest, DirectoryFindsTheManagersAndFindsThemAgainAfterADestroy) {
  auto& sm = Directory(NAVO_SceneManager::LevelType::Gameplay);
  // Asking before a manager exists gives null, and that miss must not stick: the next call finds
  // the one just added.
  EXPECT_EQ(sm.CopsManager(), nullptr);
  auto& cops = world.CreateObject("Cops").AddComponent<NAVO_CopsManager>();
  EXPECT_EQ(sm.CopsManager(), &cops);
  world.Destroy(&cops.sceneObject());
  // Destroy takes effect with the frame, after which the directory has to drop the old manager and
  // search again.
  Frames(1);
  auto& again = world.CreateObject("Cops2").AddComponent<NAVO_CopsManager>();
  EXPECT_EQ(sm.CopsManager(), &again);
}

TEST_F(NAVO_SceneManagerTest, WellSetUpGameplaySceneHasNothingToReport) {
  NAVO_GameplayManager& gm = MakeGameplay();
  (void)gm;
  auto& sm = Directory(NAVO_SceneManager::LevelType::Gameplay);
  auto& markers = world.CreateObject("Markers").AddComponent<NAVO_MarkerManager>();
  auto& mission = world.CreateObject("Mission").AddComponent<NAVO_MissionObjective_Free>();
  // A marker's mission needs this position; without it the marker is reported by name, as the next
  // test shows.
  mission.transportToThisLocation.Reset(&world.CreateObject("P").AddComponent<NAVO_MissionObjectivePosition>());
  auto& marker = world.CreateObject("M").AddComponent<NAVO_Marker>();
  marker.connectedMission.Reset(&mission);
  markers.allMarkers = {&marker};
  // Two separate results: CheckErrors has no value at all when nothing is wrong, while
  // CheckMisconfigurations gives an empty list.
  EXPECT_EQ(sm.CheckErrors(), std::nullopt);
  EXPECT_TRUE(sm.CheckMisconfigurations().empty());
}

TEST_F(NAVO_SceneManagerTest, GameplayChecksNameEachProblemOnce) {
  NAVO_GameplayManager& gm = MakeGameplay();
  auto& sm = Directory(NAVO_SceneManager::LevelType::Gameplay);
  // This exact position counts as the untouched default and is reported.
  gm.spawnPoint->transform().SetPosition({0, 1.5f, 15});
  auto& markers = world.CreateObject("Markers").AddComponent<NAVO_MarkerManager>();
  auto& lonely = world.CreateObject("Lonely").AddComponent<NAVO_Marker>();
  auto& mission = world.CreateObject("Mission").AddComponent<NAVO_MissionObjective_Free>();
  auto& far = world.CreateObject("Far").AddComponent<NAVO_Marker>();
  far.connectedMission.Reset(&mission);
  // Three different faults in one list: a marker without a mission, an empty slot, and a marker
  // whose mission has no position.
  markers.allMarkers = {&lonely, nullptr, &far};
  auto& missions = world.CreateObject("Missions").AddComponent<NAVO_MissionObjectiveManager>();
  // Two empty slots must give one message, not two; the cops list below repeats this.
  missions.allMissions = {&mission, nullptr, nullptr};
  auto& cops = world.CreateObject("Cops").AddComponent<NAVO_CopsManager>();
  cops.allCops = {nullptr, nullptr};

  auto messages = sm.CheckMisconfigurations();
  // Comparing whole vectors also fixes the order: spawn point, markers in list order, missions,
  // cops.
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "Position of the 'Spawn Point' on Gameplay Manager is default!",
                          "Missing connected mission on a marker on Marker Manager!",
                          "Missing a marker on Marker Manager!", "Missing 'Mission Position' on the marker named Far!",
                          "Missing 'Missions' on Mission Manager!", "Missing 'Cop' on Cops Manager!"}));
  // One centimetre off the default is enough to silence the message.
  gm.spawnPoint->transform().SetPosition({0, 1.5f, 15.01f});
  EXPECT_FALSE(Has(sm.CheckMisconfigurations(), "Position of the 'Spawn Point' on Gameplay Manager is default!"));
  // A missing spawn point and an empty list have messages of their own, different from those for a
  // default position or an empty slot.
  gm.spawnPoint.Reset();
  markers.allMarkers.clear();
  missions.allMissions.clear();
  auto again = sm.CheckMisconfigurations();
  EXPECT_TRUE(Has(again, "Missing 'Spawn Point' on Gameplay Manager!"));
  EXPECT_TRUE(Has(again, "No 'Markers' on Marker Manager, add one marker at least!"));
  EXPECT_TRUE(Has(again, "No 'Missions' on Mission Manager, add one mission at least!"));
}

TEST_F(NAVO_SceneManagerTest, MenuChecksRepairTheOrbitCameraAndNameMissingFields) {
  auto& sm = Directory(NAVO_SceneManager::LevelType::MainMenu);
  world.CreateObject("Showroom").AddComponent<NAVO_MainMenuManager>();
  auto& ui = world.CreateObject("MenuUI").AddComponent<NAVO_UI_MainMenuManager>();
  // Two empty panels, yet one panel message is expected below.
  ui.panels = {nullptr, nullptr};
  engine::SceneObject& cam = world.CreateObject("Orbit");
  cam.AddComponent<engine::Camera>();
  auto& orbit = cam.AddComponent<NAVO_Camera_Orbit>();
  // With a target set, the expected list holds no message about the orbit camera; its missing tag
  // and listener are repaired without a word.
  orbit.target.Reset(&world.CreateObject("Car"));

  auto messages = sm.CheckMisconfigurations();
  EXPECT_EQ(messages, (std::vector<std::string>{"Missing 'Spawn Point' on NAVO_MainMenuManager!",
                                                "Missing UI Panel on MainMenu Manager!",
                                                "Missing UI Text 'Panel Title Text' on MainMenu Manager!",
                                                "Missing UI Text 'Money Text' on MainMenu Manager!",
                                                "Missing UI Text 'Vehicle Price Text' on MainMenu Manager!",
                                                "Missing UI Button 'Vehicle Purchase Button' on MainMenu Manager!"}));
  // The tag and the listener were not set by the test, so both come from the check itself.
  EXPECT_EQ(cam.tag(), "MainCamera");
  EXPECT_NE(cam.GetComponent<engine::AudioListener>(), nullptr);
}

TEST_F(NAVO_SceneManagerTest, OnlyAStrayCameraOrASecondListenerIsReported) {
  auto& sm = Directory(NAVO_SceneManager::LevelType::Gameplay);
  const std::string cameras = "Multiple cameras found in the scene, be sure to delete other cameras!";
  const std::string listeners = "Multiple audiolisteners found in the scene, be sure to delete other audiolisteners!";
  // The main camera is the chase camera's own; the minimap draws through a camera of its rig.
  engine::SceneObject& rig = world.CreateObject("Rig");
  rig.AddComponent<VEKO_Camera>();
  // The camera counts as the rig's own because it sits below the object with VEKO_Camera; the
  // minimap's camera shares an object with its component instead.
  engine::SceneObject& main = rig.CreateChild("Main Camera");
  main.AddComponent<engine::Camera>();
  main.AddComponent<engine::AudioListener>();
  engine::SceneObject& minimap = world.CreateObject("Minimap");
  minimap.AddComponent<NAVO_Minimap_Camera>();
  minimap.AddComponent<engine::Camera>();
  auto quiet = sm.CheckMisconfigurations();
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(quiet.empty()) << quiet.front();

  // Now there are three cameras, two of them accounted for, and two listeners; each kind of
  // surplus gives a single message.
  world.CreateObject("Stray").AddComponent<engine::Camera>();
  world.CreateObject("Ears").AddComponent<engine::AudioListener>();
  auto messages = sm.CheckMisconfigurations();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), cameras), 1);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), listeners), 1);
}
