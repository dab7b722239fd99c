#include "city/Misc/NAVO_Marker.h"

#include "city/Base/ANAVO_Mission.h"

CD_REGISTER(NAVO_Marker)
