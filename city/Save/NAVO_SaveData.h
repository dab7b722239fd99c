#pragma once
// The player's profile as the save file holds it; the fields' order is the order of the file's keys.
#include <string>
#include <vector>

#include "engine/core/Serialization.h"

struct NAVO_SaveData {
  std::string playerName = "PlayerName";
  int playerMoney = 0;  ///< may go below zero (fines)
  int playerDiamond = 0;
  int selectedVehicle = 0;         ///< catalogue index
  int selectedScene = 1;           ///< build index the gameplay start loads
  std::vector<int> ownedVehicles;  ///< catalogue indices in unlock order, no duplicates
  float audioVolume = 1.0f;        ///< 0..1
  float musicVolume = 0.65f;       ///< 0..1
  bool firstGameplay = true;       ///< until the first money, diamond, car or name change is saved

  CD_PLAIN_FIELDS(playerName, playerMoney, playerDiamond, selectedVehicle, selectedScene, ownedVehicles, audioVolume,
                  musicVolume, firstGameplay)
};
