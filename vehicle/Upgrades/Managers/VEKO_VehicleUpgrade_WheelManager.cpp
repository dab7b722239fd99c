#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_WheelManager.h"

CD_REGISTER(VEKO_VehicleUpgrade_WheelManager)
