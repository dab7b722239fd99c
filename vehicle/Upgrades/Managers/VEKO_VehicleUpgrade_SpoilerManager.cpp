#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_SpoilerManager.h"

CD_REGISTER(VEKO_VehicleUpgrade_SpoilerManager)
