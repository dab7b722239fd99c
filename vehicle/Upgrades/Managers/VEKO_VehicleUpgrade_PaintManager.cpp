#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_PaintManager.h"

CD_REGISTER(VEKO_VehicleUpgrade_PaintManager)
