#pragma once
// The cars the demo spawner and the car-selection example offer (template names).
#include <string>
#include <vector>

#include "engine/core/Assets.h"

class VEKO_DemoVehicles : public engine::Asset {
 public:
  CD_TYPE(VEKO_DemoVehicles, engine::Asset)

  int instanceId = 0;
  std::vector<std::string> vehicles;

  CD_FIELDS(instanceId, vehicles)

  static VEKO_DemoVehicles* Instance();
};
