#include "city/Missions/NAVO_AIRoute.h"

#ifdef NAVO_AIROUTE_STANDIN
CD_REGISTER(VEKO_Waypoint)
CD_REGISTER(VEKO_AIWaypointsContainer)
#endif
