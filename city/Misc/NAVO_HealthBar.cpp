#include "city/Misc/NAVO_HealthBar.h"

CD_REGISTER(NAVO_HealthBar)
