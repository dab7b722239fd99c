/*
 * Rebuilds the route from the waypoints found below this object, dropping the old list.
 */
#include "vehicle/AI/VEKO_AIWaypointsContainer.h"

CD_REGISTER(VEKO_AIWaypointsContainer)

void VEKO_AIWaypointsContainer::GetAllWaypoints() {
  waypoints.clear();
  for (VEKO_Waypoint* w : GetComponentsInChildren<VEKO_Waypoint>(true)) waypoints.emplace_back(w);
}
