#include "city/Misc/NAVO_EngineSmoke.h"

CD_REGISTER(NAVO_EngineSmoke)
