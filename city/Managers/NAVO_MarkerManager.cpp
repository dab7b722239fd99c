#include "city/Managers/NAVO_MarkerManager.h"

#include "city/Misc/NAVO_Marker.h"

CD_REGISTER(NAVO_MarkerManager)
