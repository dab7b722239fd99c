/*
 * Scans the whole path by straight-line distance; an index of 0 can mean the first waypoint or
 * none at all, and only the optional pointer tells them apart.
 */
#include "city/Missions/NAVO_AIRoute.h"

#include <limits>

#include "engine/core/Transform.h"

namespace navo_route {

int ClosestWaypoint(const VEKO_AIWaypointsContainer& path, engine::Vector3 position, VEKO_Waypoint** nearest) {
  int best = 0;
  // Starting at infinity lets the first real distance win: 8, 5, 5 gives index 1.
  float bestDistance = std::numeric_limits<float>::infinity();
  VEKO_Waypoint* found = nullptr;
  for (size_t i = 0; i < path.waypoints.size(); ++i) {
    VEKO_Waypoint* w = path.waypoints[i].get();
    if (!w) continue;
    float d = engine::Vector3::Distance(w->transform().position(), position);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
      found = w;
    }
  }
  if (nearest) *nearest = found;
  return best;
}

}  // namespace navo_route
