/*
 * Measures a car's progress by adding up the path segments it has completed. GetClosestWaypoint
 * picks the starting index, and Update then advances it by at most one waypoint a frame, wrapping
 * at the end of the list while totalDistance keeps growing.
 */
#include "city/Missions/NAVO_RacePositioner.h"

#include <algorithm>

#include "engine/core/Log.h"

CD_REGISTER(NAVO_RacePositioner)

void NAVO_RacePositioner::GetClosestWaypoint() {
  VEKO_AIWaypointsContainer* path = waypointPath.get();
  if (!path) {
    engine::Log::ErrorText("Waypoint Path is not selected on the " + sceneObject().name() +
                           ". Can't get the closest waypoint...");
    currentWaypointIndex = -1;
    return;
  }
  VEKO_Waypoint* nearest = nullptr;
  currentWaypointIndex = navo_route::ClosestWaypoint(*path, transform().position(), &nearest);
  // When no waypoint is found, the previous reference is left as it was.
  if (nearest) currentWaypoint.Reset(&nearest->transform());
}

void NAVO_RacePositioner::Update() {
  VEKO_AIWaypointsContainer* path = waypointPath.get();
  if (!path) {
    engine::Log::ErrorText("Waypoint Path is not selected for " + sceneObject().name() + "!");
    currentWaypointIndex = -1;
    // Switching itself off keeps the error from being logged again on each frame.
    SetEnabled(false);
    return;
  }
  const auto& waypoints = path->waypoints;
  if (waypoints.empty()) return;
  // The path is a loop; an index left at -1 by an earlier error starts it again too.
  if (currentWaypointIndex < 0 || currentWaypointIndex >= static_cast<int>(waypoints.size())) currentWaypointIndex = 0;
  VEKO_Waypoint* current = waypoints[static_cast<size_t>(currentWaypointIndex)].get();
  if (!current) {
    // A removed waypoint is passed over without adding to the distance.
    ++currentWaypointIndex;
    return;
  }
  currentWaypoint.Reset(&current->transform());
  // At index 0 this is the waypoint itself, so the segment is 0 and the first waypoint adds no
  // distance.
  VEKO_Waypoint* previous = waypoints[static_cast<size_t>(std::max(currentWaypointIndex - 1, 0))].get();
  const engine::Vector3 here = current->transform().position();
  float segment = previous ? engine::Vector3::Distance(previous->transform().position(), here) : 0;
  distanceToWaypoint = engine::Vector3::Distance(transform().position(), here);
  if (distanceToWaypoint != 0 && distanceToWaypoint <= kReachDistance) {
    // The whole segment counts at once: with waypoints 50 m apart, coming within 20 m of the
    // second adds 50, not 30.
    totalDistance += segment;
    ++currentWaypointIndex;
  }
}
