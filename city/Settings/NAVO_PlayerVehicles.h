#pragma once
// The car catalogue: one record per car the player can own; the array index is the car's identity everywhere.
#include <string>
#include <vector>

#include "engine/core/Assets.h"

class NAVO_PlayerVehicles : public engine::Asset {
 public:
  CD_TYPE(NAVO_PlayerVehicles, engine::Asset)

  struct PlayerVehicle {
    std::string vehicle;       ///< car template (templates/<name>.json); empty = entry not set
    int price = 0;             ///< money, diamonds or adverts to watch, by payType
    float engineTorque = 350;  ///< N·m, catalogue data only
    float handling = 0.1f;
    float speed = 240;  ///< km/h
    float upgradedEngineEfficiency = 1.2f;
    float upgradedHandlingEfficiency = 1.2f;
    float upgradedSpeedEfficiency = 1.2f;
    std::string vehicleName;  ///< display name; also the store key of its watched adverts
    int Lv = 0;               ///< index of the level badge picture
    std::string CarSprite;    ///< sprite asset name
    int MaxUpMaxSpeed = 0, MaxUpEngine = 0, MaxUpMaxHandling = 0, MaxUpMaxNOS = 0;
    int StarCount = 0;
    int UpMaxSpeedPrice = 0, UpEnginePrice = 0, UpMaxHandlingPrice = 0, UpMaxNOSPrice = 0;
    int payType = 0;  ///< 0 money, 1 diamonds, 2 rewarded adverts, 3 not for sale

    CD_PLAIN_FIELDS(vehicle, price, engineTorque, handling, speed, upgradedEngineEfficiency, upgradedHandlingEfficiency,
                    upgradedSpeedEfficiency, vehicleName, Lv, CarSprite, MaxUpMaxSpeed, MaxUpEngine, MaxUpMaxHandling,
                    MaxUpMaxNOS, StarCount, UpMaxSpeedPrice, UpEnginePrice, UpMaxHandlingPrice, UpMaxNOSPrice, payType)
  };

  std::vector<PlayerVehicle> playerVehicles;

  CD_FIELDS(playerVehicles)

  static NAVO_PlayerVehicles* Instance();
  // Scene-building aid: appends one car; the indices of the others do not change.
  void AddNewVehicle(PlayerVehicle newVehicle);
  // The entry at `index` when it exists and names a template; nullptr otherwise.
  const PlayerVehicle* Find(int index) const;
};
