#pragma once
// The scene's traffic registry; for now only the list of traffic cars the game framework switches.
#include <vector>

#include "traffic/Base/ZELM_Singleton.h"
#include "traffic/Vehicle/ZELM_CarController.h"

class ZELM_SceneManager : public ZELM_Singleton<ZELM_SceneManager> {
 public:
  CD_COMPONENT(ZELM_SceneManager, ZELM_Singleton<ZELM_SceneManager>)

  std::vector<engine::Ref<ZELM_CarController>> allVehicles;

  CD_FIELDS(allVehicles)
};
