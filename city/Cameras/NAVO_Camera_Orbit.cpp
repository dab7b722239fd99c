#include "city/Cameras/NAVO_Camera_Orbit.h"

CD_REGISTER(NAVO_Camera_Orbit)
