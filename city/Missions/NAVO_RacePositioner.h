#pragma once
// How far a car has come along a looping waypoint path; the race ranks its cars by it.
#include "city/Base/ANAVO_Component.h"
#include "city/Missions/NAVO_AIRoute.h"

class NAVO_RacePositioner : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_RacePositioner, ANAVO_Component)

  static constexpr float kReachDistance = 20;  ///< m; a waypoint this near counts as passed

  engine::Ref<VEKO_AIWaypointsContainer> waypointPath;
  engine::Ref<engine::Transform> currentWaypoint;
  int currentWaypointIndex = 0;  ///< -1 after a missing-path error
  float totalDistance = 0;       ///< m of completed path segments
  float distanceToWaypoint = 0;

  CD_FIELDS(waypointPath)

  void GetClosestWaypoint();

  void OnEnable() override {
    if (waypointPath) GetClosestWaypoint();
  }
  void Update() override;
};
