#pragma once
// The game framework's settings record: profile defaults, feature switches, templates and the free-roam mission.
#include <string>

#include "engine/core/Assets.h"

class NAVO_Settings : public engine::Asset {
 public:
  CD_TYPE(NAVO_Settings, engine::Asset)

  int mainMenuSceneIndex = 0;  ///< build index the soundtrack treats as the garage
  int defaultMoney = 10000;    ///< money of a new profile
  std::string defaultPlayerName = "New Player";
  int defaultSelectedVehicleIndex = 0;  ///< catalogue index every profile owns
  float defaultAudioVolume = 1.0f;      ///< 0..1
  float defaultMusicVolume = 0.65f;     ///< 0..1
  bool startEngineAtStart = true;
  bool showArrowIndicator = true;
  bool showMinimapIcons = true;
  bool showEngineSmoke = true;
  bool showHealthBar = true;
  // Templates and clips by asset name (templates/<name>.json).
  std::string vehicleCamera, arrowForPlayer, minimapCamera, minimapIconForPlayerVehicle, minimapIconForOpponentVehicle,
      minimapIconForPoliceVehicle, healthBar, engineSmoke, mainmenuUIManager, gameplayUIManager, marker, policeSiren,
      policeSirenAudio, trailBlazerObstacle, checkpoint, copVehicle, pursuitVehicle, racerVehicle, raceFinisher;
  std::string defaultMission;  ///< template of the free-roam mission, current whenever no mission runs

  CD_FIELDS(mainMenuSceneIndex, defaultMoney, defaultPlayerName, defaultSelectedVehicleIndex, defaultAudioVolume,
            defaultMusicVolume, startEngineAtStart, showArrowIndicator, showMinimapIcons, showEngineSmoke,
            showHealthBar, vehicleCamera, arrowForPlayer, minimapCamera, minimapIconForPlayerVehicle,
            minimapIconForOpponentVehicle, minimapIconForPoliceVehicle, healthBar, engineSmoke, mainmenuUIManager,
            gameplayUIManager, marker, policeSiren, policeSirenAudio, trailBlazerObstacle, checkpoint, copVehicle,
            pursuitVehicle, racerVehicle, raceFinisher, defaultMission)

  // Loaded once by type name; nullptr while the record is missing, looked for again on the next call.
  static NAVO_Settings* Instance();
};
