#include "city/AI/NAVO_AI_Cop.h"

#include "city/Player/NAVO_Player.h"

CD_REGISTER(NAVO_AI_Cop)
