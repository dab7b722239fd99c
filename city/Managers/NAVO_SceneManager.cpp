/*
 * Acts as the scene's directory of managers and cameras, and checks how the scene is set up. The
 * accessors share Cached, which searches the world on first use and keeps the result.
 * GetAllComponents fills the caches that suit the level type ahead of use. CheckMisconfigurations
 * goes through the same accessors to gather messages, and CheckErrors turns an empty list into no
 * result. A manager that the scene lacks has its own checks skipped without a message.
 */
#include "city/Managers/NAVO_SceneManager.h"

#include "city/AI/NAVO_AI_Cop.h"
#include "city/AI/NAVO_CopsManager.h"
#include "city/Base/ANAVO_Mission.h"
#include "city/Base/NAVO_SpawnPoint.h"
#include "city/Cameras/NAVO_Camera_Orbit.h"
#include "city/Cameras/NAVO_Minimap_Camera.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Managers/NAVO_MainMenuManager.h"
#include "city/Managers/NAVO_MarkerManager.h"
#include "city/Managers/NAVO_MinimapManager.h"
#include "city/Managers/NAVO_MissionObjectiveManager.h"
#include "city/Managers/NAVO_MissionObjectivePositionsManager.h"
#include "city/Managers/NAVO_SoundtrackManager.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/Missions/NAVO_MissionObjectivePosition.h"
#include "city/UI/NAVO_UI_MainMenuManager.h"
#include "city/UI/NAVO_UI_Manager.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "vehicle/Camera/VEKO_Camera.h"
#include "vehicle/Camera/VEKO_CinematicCamera.h"
#include "vehicle/Camera/VEKO_FixedCamera.h"
#include "vehicle/Manager/VEKO_SceneManager.h"

CD_REGISTER(NAVO_SceneManager)

namespace {

template <class T>
T* Cached(engine::Ref<T>& cache) {
  // The search runs only while the reference is empty. A type the scene does not contain is
  // therefore searched for on each call, and the result stays null.
  if (!cache)
    if (engine::World* w = engine::World::CurrentOrNull()) cache.Reset(w->FindObjectOfType<T>());
  return cache.get();
}

template <class T>
bool AnyEmpty(const std::vector<engine::Ref<T>>& list) {
  // An empty list gives false, so callers that need at least one entry test empty() first.
  for (const auto& e : list)
    if (!e) return true;
  return false;
}

}  // namespace

NAVO_GameplayManager* NAVO_SceneManager::GameplayManager() { return Cached(gameplayManager); }
NAVO_UI_Manager* NAVO_SceneManager::NAVOUIManager() { return Cached(navoUIManager); }
NAVO_MarkerManager* NAVO_SceneManager::MarkerManager() { return Cached(markerManager); }
NAVO_MissionObjectiveManager* NAVO_SceneManager::MissionManager() { return Cached(missionManager); }
NAVO_MissionObjectivePositionsManager* NAVO_SceneManager::MissionPositions() { return Cached(missionPositions); }
NAVO_MinimapManager* NAVO_SceneManager::MinimapManager() { return Cached(minimapManager); }
NAVO_CopsManager* NAVO_SceneManager::CopsManager() { return Cached(copsManager); }
NAVO_MainMenuManager* NAVO_SceneManager::MainMenuManager() { return Cached(mainMenuManager); }
NAVO_UI_MainMenuManager* NAVO_SceneManager::MainMenuUIManager() { return Cached(mainMenuUIManager); }
NAVO_Camera_Orbit* NAVO_SceneManager::CameraOrbit() { return Cached(cameraOrbit); }
NAVO_SoundtrackManager* NAVO_SceneManager::SoundtrackManager() { return Cached(soundtrackManager); }
VEKO_SceneManager* NAVO_SceneManager::VEKOSceneManager() { return Cached(vekoSceneManager); }
VEKO_Camera* NAVO_SceneManager::VEKOCamera() { return Cached(vekoCamera); }

void NAVO_SceneManager::GetAllComponents() {
  // The accessors are called only to fill their caches, and the returned pointers are ignored. Any
  // level type other than MainMenu takes the gameplay set below. NAVOUIManager is in neither set
  // and is found on its first use.
  if (levelType == LevelType::MainMenu) {
    MainMenuManager();
    MainMenuUIManager();
    CameraOrbit();
    VEKOSceneManager();
    SoundtrackManager();
    return;
  }
  GameplayManager();
  MarkerManager();
  MissionManager();
  MissionPositions();
  MinimapManager();
  CopsManager();
  VEKOSceneManager();
  VEKOCamera();
}

// More than a read: on the way it can create the minimap camera, tag the orbit camera and give it
// an audio listener. One finding does not stop the later checks, so the result lists them together
// in a fixed order.
std::vector<std::string> NAVO_SceneManager::CheckMisconfigurations() {
  std::vector<std::string> out;
  engine::World& w = world();
  if (levelType == LevelType::Gameplay) {
    if (NAVO_GameplayManager* gm = GameplayManager()) {
      if (!gm->spawnPoint) {
        out.emplace_back("Missing 'Spawn Point' on Gameplay Manager!");
      } else {
        // These are the coordinates NAVO_MainMenuManager gives a spawn point it creates itself.
        // The limit applies to the squared distance, so only a point within 0.00001 of them counts
        // as default.
        engine::Vector3 d = gm->spawnPoint->transform().position() - engine::Vector3{0, 1.5f, 15};
        if (d.sqrMagnitude() < 1e-10f)
          out.emplace_back("Position of the 'Spawn Point' on Gameplay Manager is default!");
      }
    }
    if (NAVO_MarkerManager* mm = MarkerManager()) {
      if (mm->allMarkers.empty()) out.emplace_back("No 'Markers' on Marker Manager, add one marker at least!");
      for (const auto& m : mm->allMarkers) {
        NAVO_Marker* marker = m.get();
        if (!marker) {
          out.emplace_back("Missing a marker on Marker Manager!");
          continue;
        }
        ANAVO_Mission* mission = marker->connectedMission.get();
        // The mission's position is read only when a mission is connected, so a marker yields at
        // most one message.
        if (!mission) out.emplace_back("Missing connected mission on a marker on Marker Manager!");
        else if (!mission->transportToThisLocation)
          out.emplace_back("Missing 'Mission Position' on the marker named " + marker->sceneObject().name() + "!");
      }
    }
    if (NAVO_MissionObjectiveManager* mo = MissionManager()) {
      if (mo->allMissions.empty()) out.emplace_back("No 'Missions' on Mission Manager, add one mission at least!");
      else if (AnyEmpty(mo->allMissions))
        out.emplace_back("Missing 'Missions' on Mission Manager!");
    }
    if (NAVO_MissionObjectivePositionsManager* mp = MissionPositions()) {
      if (mp->allPositions.empty())
        out.emplace_back("No 'Positions' on Mission Positions Manager, add one position at least!");
      else if (AnyEmpty(mp->allPositions))
        out.emplace_back("Missing 'Position' on Mission Positions Manager!");
    }
    // MinimapCamera tries the settings' template before it gives up, so the message appears only
    // when there is neither a camera nor a copy to be made.
    if (NAVO_MinimapManager* mini = MinimapManager())
      if (!mini->MinimapCamera()) out.emplace_back("Missing 'Minimap Camera' on Minimap Manager!");
    // An empty cop list is accepted; only an entry that points to nothing is reported.
    if (NAVO_CopsManager* cops = CopsManager())
      if (AnyEmpty(cops->allCops)) out.emplace_back("Missing 'Cop' on Cops Manager!");
  } else {
    if (NAVO_MainMenuManager* mm = MainMenuManager())
      if (!mm->spawnPoint) out.emplace_back("Missing 'Spawn Point' on NAVO_MainMenuManager!");
    if (NAVO_UI_MainMenuManager* ui = MainMenuUIManager()) {
      if (AnyEmpty(ui->panels)) out.emplace_back("Missing UI Panel on MainMenu Manager!");
      if (!ui->panelTitleText) out.emplace_back("Missing UI Text 'Panel Title Text' on MainMenu Manager!");
      if (!ui->moneyText) out.emplace_back("Missing UI Text 'Money Text' on MainMenu Manager!");
      if (!ui->vehiclePriceText) out.emplace_back("Missing UI Text 'Vehicle Price Text' on MainMenu Manager!");
      if (!ui->purchaseVehicleButton)
        out.emplace_back("Missing UI Button 'Vehicle Purchase Button' on MainMenu Manager!");
    }
    if (NAVO_Camera_Orbit* orbit = CameraOrbit()) {
      // The tag and the listener below are put right in place and produce no message; only the
      // missing target is reported.
      orbit->sceneObject().SetTag("MainCamera");
      if (!orbit->target) out.emplace_back("Missing 'Target' on Camera_Orbit!");
      // Done before the listeners are counted below, so one added here is part of that count: with
      // another active listener in the scene the total is 2 and the message appears.
      if (!orbit->GetComponent<engine::AudioListener>()) orbit->sceneObject().AddComponent<engine::AudioListener>();
    }
  }

  std::vector<engine::Camera*> cameras = w.FindObjectsOfType<engine::Camera>();
  // Disabled cameras are dropped before the count, so they cannot cause the message.
  std::erase_if(cameras, [](engine::Camera* c) { return !c->isActiveAndEnabled(); });
  if (cameras.size() > 1) {
    bool stray = false;
    // Several cameras are accepted while each belongs to one of the five known rigs. A minimap
    // camera plus a vehicle camera gives no message; a third under none of the rigs does. A single
    // camera is not examined at all.
    for (engine::Camera* c : cameras)
      if (!c->GetComponentInParent<NAVO_Minimap_Camera>(true) && !c->GetComponentInParent<VEKO_Camera>(true) &&
          !c->GetComponentInParent<NAVO_Camera_Orbit>(true) && !c->GetComponentInParent<VEKO_CinematicCamera>(true) &&
          !c->GetComponentInParent<VEKO_FixedCamera>(true))
        stray = true;
    if (stray) out.emplace_back("Multiple cameras found in the scene, be sure to delete other cameras!");
  }
  std::vector<engine::AudioListener*> listeners = w.FindObjectsOfType<engine::AudioListener>();
  std::erase_if(listeners, [](engine::AudioListener* l) { return !l->isActiveAndEnabled(); });
  // Unlike cameras, listeners have no accepted combinations: two active ones are enough for the
  // message.
  if (listeners.size() > 1)
    out.emplace_back("Multiple audiolisteners found in the scene, be sure to delete other audiolisteners!");
  return out;
}

std::optional<std::vector<std::string>> NAVO_SceneManager::CheckErrors() {
  std::vector<std::string> messages = CheckMisconfigurations();
  // A caller that gets a value can rely on it holding at least one message.
  if (messages.empty()) return std::nullopt;
  return messages;
}
