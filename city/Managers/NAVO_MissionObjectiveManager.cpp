#include "city/Managers/NAVO_MissionObjectiveManager.h"

#include "city/Base/ANAVO_Mission.h"

CD_REGISTER(NAVO_MissionObjectiveManager)
