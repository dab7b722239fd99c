#pragma once
// One point of a lane: its links along the lane and to another lane, and the cached distances, angles and
// approach speeds toward them.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include "traffic/Network/ZELM_Lane.h"

class ZELM_Waypoint : public engine::Component {
 public:
  CD_COMPONENT(ZELM_Waypoint, engine::Component)
  ZELM_Waypoint() { SetReceivesUpdates(false); }

  engine::Vector3 waypointPosition;
  engine::Ref<ZELM_Lane> connectedLane;
  engine::Ref<ZELM_Waypoint> nextWaypoint;
  engine::Ref<ZELM_Waypoint> previousWaypoint;
  engine::Ref<ZELM_Waypoint> interConnectionWaypoint;  ///< junction link onto another lane
  int index = 0;
  bool firstWaypoint = false, lastWaypoint = false;
  float radius = 1.5f;                                ///< m; a look-ahead point this close has reached the waypoint
  float targetSpeed = 80;                             ///< km/h
  float wait = 0;                                     ///< s a passing car stops for
  float desiredSpeedForNextWaypoint = 50;             ///< km/h
  float desiredSpeedForInterConnectionWaypoint = 50;  ///< km/h
  float distanceToNextWaypoint = 0, distanceToInterConnectionWaypoint = 0;
  float angleToNextWaypoint = 0, angleToInterConnectionWaypoint = 0;  ///< degrees 0..180
  bool ignoreGizmos = false;

  CD_FIELDS(waypointPosition, connectedLane, nextWaypoint, previousWaypoint, interConnectionWaypoint, index,
            firstWaypoint, lastWaypoint, radius, targetSpeed, wait, desiredSpeedForNextWaypoint,
            desiredSpeedForInterConnectionWaypoint)

  // Recomputes the cached distances, angles and speeds from the current positions and facing.
  void UpdateWaypoint();
  // Design time: a changed waypoint rebuilds its lane.
  void OnValidate();
};
