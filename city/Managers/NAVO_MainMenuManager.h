#pragma once
// The menu showroom: where the catalogue cars are shown.
#include <vector>

#include "city/Base/ANAVO_Manager.h"

class NAVO_MainMenuManager : public ANAVO_Manager {
 public:
  CD_COMPONENT(NAVO_MainMenuManager, ANAVO_Manager)

  engine::Ref<engine::SceneObject> spawnPoint;  ///< where the shown car stands

  CD_FIELDS(spawnPoint)
};
