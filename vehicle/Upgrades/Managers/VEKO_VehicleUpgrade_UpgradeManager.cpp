#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_UpgradeManager.h"

#include "vehicle/Customization/VEKO_CustomizationLoadout.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Engine.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Nitrogen.h"

CD_REGISTER(VEKO_VehicleUpgrade_UpgradeManager)

VEKO_VehicleUpgrade_Engine* VEKO_VehicleUpgrade_UpgradeManager::Engine() {
  return GetComponentInChildren<VEKO_VehicleUpgrade_Engine>(true);
}

VEKO_VehicleUpgrade_Nitrogen* VEKO_VehicleUpgrade_UpgradeManager::Nitrogen() {
  return GetComponentInChildren<VEKO_VehicleUpgrade_Nitrogen>(true);
}

void VEKO_VehicleUpgrade_UpgradeManager::Initialize() {
  if (VEKO_VehicleUpgrade_Engine* engine = Engine()) {
    if (VEKO_CustomizationLoadout* loadout = Loadout()) engine->engineLevel = loadout->engineLevel;
    engine->Initialize();
  }
  if (VEKO_VehicleUpgrade_Nitrogen* nitrogen = Nitrogen()) nitrogen->Initialize();
}
