#pragma once
// Route planning for the unattended driver: the traffic lanes as a graph of waypoints (along a lane and
// across junction links), shortest routes by driven distance.
#include <optional>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {
class World;
}

namespace autoplay {

struct LaneGraph {
  std::vector<engine::Vector3> points;
  std::vector<std::vector<int>> links;  ///< one-way links out of each point

  int Add(engine::Vector3 p);
  // A link that names a point not in the graph is ignored: the lanes come from scene data.
  void Link(int from, int to);
  // The point nearest `p`; -1 for an empty graph.
  int Nearest(engine::Vector3 p) const;
};

// Every lane waypoint of the loaded scenes, linked to its next waypoint and its junction link.
LaneGraph LaneGraphOf(const engine::World& world);

// The points from `from` to `to` (both included) of least driven length; empty when `to` cannot be
// reached or either index is outside the graph.
std::vector<int> ShortestPath(const LaneGraph& graph, int from, int to);

// Positions to drive from `start` to `goal`: the lane point nearest the start, the lanes to the point
// nearest the goal, then the goal itself. None, with a line saying so, when the lanes do not lead there.
std::optional<std::vector<engine::Vector3>> PlanRoute(const LaneGraph& graph, engine::Vector3 start,
                                                      engine::Vector3 goal);

// The speed (km/h) to take each route point at: slow where the road turns (the turn is measured over about
// 10 m each side, so a corner cut into several short steps still reads as one), `top` on the straight, and
// slow at the last point.
std::vector<float> CornerSpeeds(const std::vector<engine::Vector3>& points, float top);

// The fastest speed (km/h) at `at`, heading for point `next`, from which braking at `decel` m/s² still
// brings the car down to each later point's corner speed when it gets there.
float SpeedCap(const std::vector<engine::Vector3>& points, const std::vector<float>& speeds, engine::Vector3 at,
               size_t next, float decel);

}  // namespace autoplay
