/*
 * Registers the component, whose data is just its object's transform.
 */
#include "city/Missions/NAVO_MissionObjectivePosition.h"

CD_REGISTER(NAVO_MissionObjectivePosition)
