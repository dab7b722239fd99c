#pragma once
// The traffic car types and the record that names one; lanes permit or forbid each type.
#include "engine/core/Assets.h"

class ZELM_VehicleTypes : public engine::Asset {
 public:
  CD_TYPE(ZELM_VehicleTypes, engine::Asset)

  enum class VehicleType {
    Light = 0,
    Medium = 1,
    Heavy = 2,
    Sedan = 3,
    Taxi = 4,
    Bus = 5,
    Exotic = 6,
    Van = 7,
    Police = 8
  };

  VehicleType vehicleType = VehicleType::Light;
  CD_FIELDS(vehicleType)

  // Loaded once by type name; nullptr while the record is missing, looked for again on the next call.
  static ZELM_VehicleTypes* Instance();
};

CD_ENUM_NAMES(ZELM_VehicleTypes::VehicleType, "Light", "Medium", "Heavy", "Sedan", "Taxi", "Bus", "Exotic", "Van",
              "Police")
