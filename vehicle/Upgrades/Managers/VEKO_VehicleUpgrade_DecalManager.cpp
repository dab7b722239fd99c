#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_DecalManager.h"

CD_REGISTER(VEKO_VehicleUpgrade_DecalManager)
