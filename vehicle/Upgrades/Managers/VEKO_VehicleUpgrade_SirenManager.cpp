#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_SirenManager.h"

CD_REGISTER(VEKO_VehicleUpgrade_SirenManager)
