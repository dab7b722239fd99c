#pragma once
// An AI route: the waypoints in driving order; after the last one the driver goes back to the first.
#include <vector>

#include "engine/core/Component.h"
#include "vehicle/AI/VEKO_Waypoint.h"

class VEKO_AIWaypointsContainer : public engine::Component {
 public:
  CD_COMPONENT(VEKO_AIWaypointsContainer, engine::Component)
  VEKO_AIWaypointsContainer() { SetReceivesUpdates(false); }

  std::vector<engine::Ref<VEKO_Waypoint>> waypoints;

  CD_FIELDS(waypoints)

  // Every waypoint on this object and below, inactive ones too, in hierarchy order.
  void GetAllWaypoints();

  void Awake() override { GetAllWaypoints(); }
};
