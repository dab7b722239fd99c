/*
 * Registers the component; it adds nothing to the base mission.
 */
#include "city/Missions/NAVO_MissionObjective_Free.h"

CD_REGISTER(NAVO_MissionObjective_Free)
