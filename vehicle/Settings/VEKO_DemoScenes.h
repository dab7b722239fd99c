#pragma once
// The demo scenes of the package and their paths, for the demo scene loader.
#include <string>

#include "engine/core/Assets.h"

class VEKO_DemoScenes : public engine::Asset {
 public:
  CD_TYPE(VEKO_DemoScenes, engine::Asset)

  int instanceId = 0;
  // Scene references are scene names.
  std::string demo_protototype, city_AIO, demo_City, demo_CarSelection, demo_APIBlank, demo_BlankMobile, demo_Damage,
      demo_Customization, demo_OverrideInputs, demo_Transport, demo_CityWithTraffic;
  std::string path_demo_protototype, path_city_AIO, path_demo_City, path_demo_CarSelection, path_demo_APIBlank,
      path_demo_BlankMobile, path_demo_Damage, path_demo_Customization, path_demo_OverrideInputs, path_demo_Transport,
      path_demo_CityWithTraffic;

  CD_FIELDS(instanceId, demo_protototype, city_AIO, demo_City, demo_CarSelection, demo_APIBlank, demo_BlankMobile,
            demo_Damage, demo_Customization, demo_OverrideInputs, demo_Transport, demo_CityWithTraffic,
            path_demo_protototype, path_city_AIO, path_demo_City, path_demo_CarSelection, path_demo_APIBlank,
            path_demo_BlankMobile, path_demo_Damage, path_demo_Customization, path_demo_OverrideInputs,
            path_demo_Transport, path_demo_CityWithTraffic)

  // Every path from its scene reference; empty in the built game.
  void GetPaths();
  // Empties every reference but the prototype scene's, and every path.
  void Clean();

  static VEKO_DemoScenes* Instance();
};
