#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_NeonManager.h"

CD_REGISTER(VEKO_VehicleUpgrade_NeonManager)
