#pragma once
// The AI driver's route as the missions use it: the path type, the driver's path and waypoint index, and the
// waypoint nearest a point. The vehicle package's route classes are used when they are built; until then a
// stand-in path of the same shape keeps the missions whole, and handing the route to the driver does nothing.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "vehicle/AI/VEKO_AI.h"

#if __has_include("vehicle/AI/VEKO_AIWaypointsContainer.h")
#include "vehicle/AI/VEKO_AIWaypointsContainer.h"
#else
#include <vector>
#define NAVO_AIROUTE_STANDIN 1

class VEKO_Waypoint : public engine::Component {
 public:
  CD_COMPONENT(VEKO_Waypoint, engine::Component)
  VEKO_Waypoint() { SetReceivesUpdates(false); }

  float targetSpeed = 100;  ///< km/h

  CD_FIELDS(targetSpeed)
};

class VEKO_AIWaypointsContainer : public engine::Component {
 public:
  CD_COMPONENT(VEKO_AIWaypointsContainer, engine::Component)
  VEKO_AIWaypointsContainer() { SetReceivesUpdates(false); }

  std::vector<engine::Ref<VEKO_Waypoint>> waypoints;

  CD_FIELDS(waypoints)

  void GetAllWaypoints() {
    waypoints.clear();
    for (VEKO_Waypoint* w : GetComponentsInChildren<VEKO_Waypoint>(true)) waypoints.emplace_back(w);
  }
  void Awake() override { GetAllWaypoints(); }
};
#endif

namespace navo_route {

template <class AI>
void SetPath(AI& ai, VEKO_AIWaypointsContainer* path) {
  if constexpr (requires { ai.waypointsContainer.Reset(path); }) ai.waypointsContainer.Reset(path);
}

template <class AI>
void SetWaypointIndex(AI& ai, int index) {
  if constexpr (requires { ai.currentWaypointIndex = index; }) ai.currentWaypointIndex = index;
}

// The driver's waypoint index, or -1 while the driver has none.
template <class AI>
int WaypointIndex(const AI& ai) {
  if constexpr (requires { static_cast<int>(ai.currentWaypointIndex); }) return ai.currentWaypointIndex;
  else
    return -1;
}

// Index of the waypoint nearest `position` (empty entries skipped, the earlier index on a tie), 0 for a path
// without waypoints; `nearest` is set to it, or left empty.
inline int ClosestWaypoint(const VEKO_AIWaypointsContainer& path, engine::Vector3 position,
                           VEKO_Waypoint** nearest = nullptr) {
  int best = 0;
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
