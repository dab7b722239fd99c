#include "traffic/Network/ZELM_Lane.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "traffic/Network/ZELM_Waypoint.h"

CD_REGISTER(ZELM_Lane)

namespace {

// Facing along the lane, up the slope where the lane climbs (never pitched over backwards).
void Face(engine::Transform& t, engine::Vector3 direction) {
  if (direction.sqrMagnitude() < 1e-10f) return;
  t.SetRotation(engine::Quaternion::LookRotation(direction.normalized(), engine::Vector3::up()));
}

}  // namespace

void ZELM_Lane::UpdateLane() {
  laneIndex = sceneObject().siblingIndex();
  sceneObject().SetName("Lane_" + std::to_string(laneIndex));
  waypoints.clear();
  for (ZELM_Waypoint* w : sceneObject().GetComponentsInChildren<ZELM_Waypoint>(false))
    if (w->owner() != owner()) waypoints.emplace_back(w);
  const int count = static_cast<int>(waypoints.size());
  for (int k = 0; k < count; ++k) {
    ZELM_Waypoint& w = *waypoints[static_cast<size_t>(k)];
    engine::Transform& t = w.transform();
    w.waypointPosition = t.position();
    // Every waypoint faces away from the one before it; the first, which has none on an open lane, faces
    // the next. Both from the lane as it is now, so the first rebuild orients the first waypoint too.
    if (ZELM_Waypoint* prev = w.previousWaypoint.get()) {
      Face(t, t.position() - prev->transform().position());
    } else if (ZELM_Waypoint* next = w.nextWaypoint.get()) {
      Face(t, next->transform().position() - t.position());
    }
    w.index = w.sceneObject().siblingIndex();
    w.firstWaypoint = w.index == 0;
    w.lastWaypoint = count > 1 && w.index == count - 1;
    w.ignoreGizmos = hideMiddleWaypointsGizmos && k != 0 && k != count - 1;
    w.sceneObject().SetName("Waypoint" + std::to_string(k));
  }
  for (auto& w : waypoints) w->UpdateWaypoint();
}
