/*
 * Registers the component type; no behaviour is added here.
 */
#include "city/Missions/NAVO_FreeRoamMission.h"

CD_REGISTER(NAVO_FreeRoamMission)
