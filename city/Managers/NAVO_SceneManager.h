#pragma once
// The scene's directory of the framework's managers, and the designer's check of the scene's set-up.
#include <optional>
#include <string>
#include <vector>

#include "city/Base/INAVO_CheckEditorError.h"
#include "city/Base/NAVO_Singleton.h"

class NAVO_GameplayManager;
class NAVO_UI_Manager;
class NAVO_MarkerManager;
class NAVO_MissionObjectiveManager;
class NAVO_MissionObjectivePositionsManager;
class NAVO_MinimapManager;
class NAVO_CopsManager;
class NAVO_MainMenuManager;
class NAVO_UI_MainMenuManager;
class NAVO_Camera_Orbit;
class NAVO_SoundtrackManager;
class VEKO_SceneManager;
class VEKO_Camera;

class NAVO_SceneManager : public NAVO_Singleton<NAVO_SceneManager>, public INAVO_CheckEditorError {
 public:
  CD_COMPONENT(NAVO_SceneManager, NAVO_Singleton<NAVO_SceneManager>)

  enum class LevelType { MainMenu = 0, Gameplay = 1 };

  LevelType levelType = LevelType::Gameplay;

  CD_FIELDS(levelType)

  // Each the cached component, else the first of its type in the loaded scenes (nullptr when none).
  NAVO_GameplayManager* GameplayManager();
  NAVO_UI_Manager* NAVOUIManager();
  NAVO_MarkerManager* MarkerManager();
  NAVO_MissionObjectiveManager* MissionManager();
  NAVO_MissionObjectivePositionsManager* MissionPositions();
  NAVO_MinimapManager* MinimapManager();
  NAVO_CopsManager* CopsManager();
  NAVO_MainMenuManager* MainMenuManager();
  NAVO_UI_MainMenuManager* MainMenuUIManager();
  NAVO_Camera_Orbit* CameraOrbit();
  NAVO_SoundtrackManager* SoundtrackManager();
  VEKO_SceneManager* VEKOSceneManager();
  VEKO_Camera* VEKOCamera();

  // Fills the caches that belong to the scene's kind.
  void GetAllComponents();
  // Design time: plain-language problems of the scene's set-up, in the order found; some are repaired on the way.
  std::vector<std::string> CheckMisconfigurations();
  // The same, or nothing when there is no problem.
  std::optional<std::vector<std::string>> CheckErrors() override;

  void Awake() override { GetAllComponents(); }

 private:
  engine::Ref<NAVO_GameplayManager> gameplayManager;
  engine::Ref<NAVO_UI_Manager> navoUIManager;
  engine::Ref<NAVO_MarkerManager> markerManager;
  engine::Ref<NAVO_MissionObjectiveManager> missionManager;
  engine::Ref<NAVO_MissionObjectivePositionsManager> missionPositions;
  engine::Ref<NAVO_MinimapManager> minimapManager;
  engine::Ref<NAVO_CopsManager> copsManager;
  engine::Ref<NAVO_MainMenuManager> mainMenuManager;
  engine::Ref<NAVO_UI_MainMenuManager> mainMenuUIManager;
  engine::Ref<NAVO_Camera_Orbit> cameraOrbit;
  engine::Ref<NAVO_SoundtrackManager> soundtrackManager;
  engine::Ref<VEKO_SceneManager> vekoSceneManager;
  engine::Ref<VEKO_Camera> vekoCamera;
};

CD_ENUM_NAMES(NAVO_SceneManager::LevelType, "MainMenu", "Gameplay")
