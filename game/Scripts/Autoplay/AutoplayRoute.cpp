/*
 * Turns the waypoints of the loaded scenes into a drivable route and a speed for each of its
 * points. LaneGraphOf copies the waypoints into a graph of plain indices; PlanRoute snaps both
 * ends to it, runs ShortestPath and returns positions. CornerSpeeds rates those positions, and
 * SpeedCap takes both lists together with the car's place on the route. The functions keep no
 * state between calls, but points and speeds are matched by index, so a changed route needs its
 * speeds computed again.
 */
#include "game/Scripts/Autoplay/AutoplayRoute.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "traffic/Network/ZELM_Waypoint.h"

namespace autoplay {

using engine::Vector3;

// Points and links grow together, so an index returned here is valid in both.
int LaneGraph::Add(Vector3 p) {
  points.push_back(p);
  links.emplace_back();
  return static_cast<int>(points.size()) - 1;
}

void LaneGraph::Link(int from, int to) {
  const int n = static_cast<int>(points.size());
  if (from < 0 || to < 0 || from >= n || to >= n || from == to) return;
  links[static_cast<size_t>(from)].push_back(to);
}

// A linear scan over squared distances, height included; of equally near points the first added
// wins.
int LaneGraph::Nearest(Vector3 p) const {
  int best = -1;
  float bestSq = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const float sq = (points[i] - p).sqrMagnitude();
    if (best < 0 || sq < bestSq) {
      best = static_cast<int>(i);
      bestSq = sq;
    }
  }
  return best;
}

LaneGraph LaneGraphOf(const engine::World& world) {
  LaneGraph graph;
  const std::vector<ZELM_Waypoint*> all = world.FindObjectsOfType<ZELM_Waypoint>(true);
  std::unordered_map<const ZELM_Waypoint*, int> index;
  index.reserve(all.size());
  // All points get their index before any link is made, because a waypoint may lead to one that
  // comes later in the list.
  for (ZELM_Waypoint* w : all) index.emplace(w, graph.Add(w->transform().position()));
  auto at = [&](const ZELM_Waypoint* w) {
    // A null link or a waypoint outside the list becomes -1, which Link then drops.
    auto it = w ? index.find(w) : index.end();
    return it == index.end() ? -1 : it->second;
  };
  for (ZELM_Waypoint* w : all) {
    graph.Link(at(w), at(w->nextWaypoint.get()));
    graph.Link(at(w), at(w->interConnectionWaypoint.get()));
  }
  return graph;
}

// Dijkstra's algorithm with straight distances between linked points as the costs.
std::vector<int> ShortestPath(const LaneGraph& graph, int from, int to) {
  const int n = static_cast<int>(graph.points.size());
  if (from < 0 || to < 0 || from >= n || to >= n) return {};
  constexpr float kFar = std::numeric_limits<float>::infinity();
  std::vector<float> dist(static_cast<size_t>(n), kFar);
  std::vector<int> before(static_cast<size_t>(n), -1);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  dist[static_cast<size_t>(from)] = 0;
  open.emplace(0.0f, from);
  while (!open.empty()) {
    auto [d, at] = open.top();
    open.pop();
    // A point is queued again whenever a shorter way to it turns up; its older, longer entries are
    // skipped here.
    if (d > dist[static_cast<size_t>(at)]) continue;
    // Lengths are never negative, so the distance of a point taken from the queue is final and the
    // search can end.
    if (at == to) break;
    for (int next : graph.links[static_cast<size_t>(at)]) {
      const float nd = d + Vector3::Distance(graph.points[static_cast<size_t>(at)], graph.points[static_cast<size_t>(next)]);
      if (nd < dist[static_cast<size_t>(next)]) {
        dist[static_cast<size_t>(next)] = nd;
        before[static_cast<size_t>(next)] = at;
        open.emplace(nd, next);
      }
    }
  }
  if (dist[static_cast<size_t>(to)] == kFar) return {};
  std::vector<int> path;
  // Only the start has no predecessor, so the walk back ends there at -1; with from equal to to
  // the path is that single point.
  for (int at = to; at >= 0; at = before[static_cast<size_t>(at)]) path.push_back(at);
  return {path.rbegin(), path.rend()};
}

std::optional<std::vector<Vector3>> PlanRoute(const LaneGraph& graph, Vector3 start, Vector3 goal) {
  const int from = graph.Nearest(start);
  const int to = graph.Nearest(goal);
  // In an empty graph both indices are -1, which gives an empty path and so the same warning and
  // nullopt as an unreachable goal.
  const std::vector<int> path = ShortestPath(graph, from, to);
  if (path.empty()) {
    engine::Log::Warning("Autoplay: no lane route from ({:.1f}, {:.1f}, {:.1f}) to ({:.1f}, {:.1f}, {:.1f})", start.x,
                         start.y, start.z, goal.x, goal.y, goal.z);
    return std::nullopt;
  }
  std::vector<Vector3> route;
  route.reserve(path.size() + 1);
  for (int i : path) route.push_back(graph.points[static_cast<size_t>(i)]);
  route.push_back(goal);
  // The nearest lane point can lie behind the start (the car stands between two waypoints): a driver sent
  // there first would have to turn round, and one aimed dead behind does not steer at all.
  size_t drop = 0;
  // Drops leading points while the start lies past them towards the next one. With points at 0, 10
  // and 20 m on a line and the start at 4 m, the first goes (10 * 4 > 0) and the second stays (10
  // * -6 < 0). The goal is never dropped.
  while (drop + 1 < route.size()) {
    Vector3 along = route[drop + 1] - route[drop], back = start - route[drop];
    along.y = back.y = 0;
    if (Vector3::Dot(along, back) <= 0) break;
    ++drop;
  }
  route.erase(route.begin(), route.begin() + static_cast<std::ptrdiff_t>(drop));
  return route;
}

namespace {

Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}

}  // namespace

std::vector<float> CornerSpeeds(const std::vector<Vector3>& points, float top) {
  constexpr float kWindow = 10;  // m each side of a point over which the turn is measured
  constexpr float kLast = 25;
  const size_t n = points.size();
  std::vector<float> speeds(n, top);
  for (size_t i = 0; i < n; ++i) {
    if (i + 1 == n) {
      speeds[i] = std::min(top, kLast);
      break;
    }
    // The first point has no way in to measure a turn against, so it keeps the top speed.
    if (i == 0) continue;
    // Both ends move outwards until they are 10 m away or the route ends. With points 4 m apart on
    // a straight, that is three points each way, at 12 m.
    size_t back = i - 1, ahead = i + 1;
    while (back > 0 && Vector3::Distance(Flat(points[back]), Flat(points[i])) < kWindow) --back;
    while (ahead + 1 < n && Vector3::Distance(Flat(points[ahead]), Flat(points[i])) < kWindow) ++ahead;
    const Vector3 in = Flat(points[i] - points[back]), out = Flat(points[ahead] - points[i]);
    // Coinciding points leave an arm without a direction, so no angle can be taken and the point
    // keeps the top speed.
    if (in.sqrMagnitude() < 1e-4f || out.sqrMagnitude() < 1e-4f) continue;
    const float angle = Vector3::Angle(in, out);
    // A right-angled turn gives 12 km/h, a bend of 20 degrees 35; below 15 degrees the road counts
    // as straight.
    const float corner = angle >= 60 ? 12.0f : angle >= 30 ? 20.0f : angle >= 15 ? 35.0f : top;
    speeds[i] = std::min(top, corner);
  }
  return speeds;
}

float SpeedCap(const std::vector<Vector3>& points, const std::vector<float>& speeds, Vector3 at, size_t next,
               float decel) {
  constexpr float kLookAhead = 150;  // m; no car here needs longer to stop
  float cap = std::numeric_limits<float>::infinity();
  // The point just passed may be the corner the car is still in.
  if (next > 0 && next - 1 < speeds.size()) cap = speeds[next - 1];
  float along = 0;
  Vector3 from = at;
  // The distance is tested before the next point is added, so the first point beyond the
  // look-ahead still counts, however far off it is.
  for (size_t k = next; k < points.size() && k < speeds.size() && along <= kLookAhead; ++k) {
    along += Vector3::Distance(Flat(from), Flat(points[k]));
    from = points[k];
    const float v = speeds[k] / 3.6f;
    // From v² + 2ad: a 12 km/h corner (3.33 m/s) 50 m ahead at 4 m/s² allows sqrt(11.1 + 400) =
    // 20.3 m/s, about 73 km/h. The lowest cap of all points looked at wins.
    cap = std::min(cap, std::sqrt(v * v + 2 * decel * along) * 3.6f);
  }
  return cap;
}

}  // namespace autoplay
