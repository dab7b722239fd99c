/*
 * Registers the siren marker, which has no behaviour of its own.
 */
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Siren.h"

CD_REGISTER(VEKO_VehicleUpgrade_Siren)
