#pragma once
// The demo's traffic car templates and the traffic-light template, by asset name.
#include <string>
#include <vector>

#include "engine/core/Assets.h"

class ZELM_AssetPaths : public engine::Asset {
 public:
  CD_TYPE(ZELM_AssetPaths, engine::Asset)

  std::vector<std::string> demoVehicles;  ///< templates/<name>.json
  std::string trafficLight;
  CD_FIELDS(demoVehicles, trafficLight)

  // Loaded once by type name; nullptr while the record is missing, looked for again on the next call.
  static ZELM_AssetPaths* Instance();
};
