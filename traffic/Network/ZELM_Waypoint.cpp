/*
 * Computes distance, turn angle and approach speed for a waypoint's two outgoing links. The lane
 * calls UpdateWaypoint after it has turned its waypoints, because the angles are measured from
 * their facing.
 */
#include "traffic/Network/ZELM_Waypoint.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "traffic/Network/ZELM_Lane.h"

CD_REGISTER(ZELM_Waypoint)

namespace {

// A missing link, or a vector too short to have a direction, counts as straight ahead: 0 degrees.
float AngleTo(const ZELM_Waypoint& from, const ZELM_Waypoint* to) {
  if (!to) return 0;
  const engine::Vector3 d = to->transform().position() - from.transform().position();
  const engine::Vector3 f = from.transform().forward();
  if (d.magnitude() * f.magnitude() < 1e-15f) return 0;
  return engine::Vector3::Angle(d, f);
}

}  // namespace

void ZELM_Waypoint::UpdateWaypoint() {
  connectedLane = GetComponentInParent<ZELM_Lane>(true);
  const engine::Vector3 p = transform().position();
  distanceToNextWaypoint = nextWaypoint ? engine::Vector3::Distance(p, nextWaypoint->transform().position()) : 0;
  distanceToInterConnectionWaypoint =
      interConnectionWaypoint ? engine::Vector3::Distance(p, interConnectionWaypoint->transform().position()) : 0;
  angleToNextWaypoint = AngleTo(*this, nextWaypoint.get());
  angleToInterConnectionWaypoint = AngleTo(*this, interConnectionWaypoint.get());
  // The sharper the turn, the slower the approach: a target of 80 km/h becomes 60 at 45 degrees,
  // 40 at 90 and 0 at 180.
  desiredSpeedForNextWaypoint = targetSpeed * (1 - engine::Mathf::Clamp01(angleToNextWaypoint / 180));
  desiredSpeedForInterConnectionWaypoint =
      targetSpeed * (1 - engine::Mathf::Clamp01(angleToInterConnectionWaypoint / 180));
}

void ZELM_Waypoint::OnValidate() {
  if (ZELM_Lane* lane = connectedLane.get()) lane->UpdateLane();
}
