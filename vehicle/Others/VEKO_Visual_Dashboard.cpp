#include "vehicle/Others/VEKO_Visual_Dashboard.h"

CD_REGISTER(VEKO_Visual_Dashboard)
