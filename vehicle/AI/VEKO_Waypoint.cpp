/*
 * Registers the waypoint component, whose data is in the header.
 */
#include "vehicle/AI/VEKO_Waypoint.h"

CD_REGISTER(VEKO_Waypoint)
