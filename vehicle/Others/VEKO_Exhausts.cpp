#include "vehicle/Others/VEKO_Exhausts.h"

CD_REGISTER(VEKO_Exhausts)
