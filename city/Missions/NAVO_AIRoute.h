#pragma once
// The AI driver's route as the missions use it: the driver's path and waypoint index, and the waypoint
// nearest a point.
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "vehicle/AI/VEKO_AI.h"
#include "vehicle/AI/VEKO_AIWaypointsContainer.h"

namespace navo_route {

inline void SetPath(VEKO_AI& ai, VEKO_AIWaypointsContainer* path) { ai.waypointsContainer.Reset(path); }
inline void SetWaypointIndex(VEKO_AI& ai, int index) { ai.currentWaypointIndex = index; }
inline int WaypointIndex(const VEKO_AI& ai) { return ai.currentWaypointIndex; }

// Index of the waypoint nearest `position` (empty entries skipped, the earlier index on a tie), 0 for a path
// without waypoints; `nearest` is set to it, or left empty.
int ClosestWaypoint(const VEKO_AIWaypointsContainer& path, engine::Vector3 position, VEKO_Waypoint** nearest = nullptr);

}  // namespace navo_route
