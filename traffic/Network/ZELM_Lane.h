#pragma once
// A lane: the ordered waypoints below its object and which vehicle types may use it.
#include <vector>

#include "engine/core/Component.h"

class ZELM_Waypoint;

class ZELM_Lane : public engine::Component {
 public:
  CD_COMPONENT(ZELM_Lane, engine::Component)
  ZELM_Lane() { SetReceivesUpdates(false); }

  std::vector<engine::Ref<ZELM_Waypoint>> waypoints;  ///< in hierarchy order
  int laneIndex = 0;
  bool supportedLight = true, supportedMedium = true, supportedHeavy = true, supportedSedan = true,
       supportedTaxi = true, supportedBus = true, supportedExotic = true, supportedVan = true, supportedPolice = true;
  bool hideMiddleWaypointsGizmos = false;

  CD_FIELDS(laneIndex, supportedLight, supportedMedium, supportedHeavy, supportedSedan, supportedTaxi, supportedBus,
            supportedExotic, supportedVan, supportedPolice, hideMiddleWaypointsGizmos)

  // Rebuilds the waypoint list from the lane's descendants, names and orients them and refreshes their caches.
  void UpdateLane();
};
