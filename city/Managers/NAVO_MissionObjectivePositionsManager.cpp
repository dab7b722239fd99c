#include "city/Managers/NAVO_MissionObjectivePositionsManager.h"

#include "city/Missions/NAVO_MissionObjectivePosition.h"

CD_REGISTER(NAVO_MissionObjectivePositionsManager)
