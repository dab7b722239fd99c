/*
 * Lays one-way lanes along a kN by kN grid of city roads, joins them at the junctions, and turns
 * the result into JSON and back. Build goes in a fixed order: junctions, then the lanes of every
 * road edge, then the links, because a link needs the lanes on both its sides to exist. Junctions,
 * edges and lanes refer to each other by integer id, and Build makes each id equal to its position
 * in its vector. Validate tests that rule for lanes and can also judge a network read by FromJson.
 */
#include "tools/citygen/LaneNetwork.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace citygen {
namespace {

constexpr int kN = CityLayout::kLines;
// Headings by index: north, east, south, west; the right of heading h is h + 1.
constexpr std::array<std::array<int, 2>, 4> kHeadings{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};

// Rounding lets a direction with a small numeric error still match. A vector that matches no
// heading, such as zero or (1, 0, 1), gives 0, the index of north, so callers must pass an axis
// direction.
int HeadingIndex(Vec3 d) {
  for (int h = 0; h < 4; ++h)
    if (std::lround(d.x) == kHeadings[h][0] && std::lround(d.z) == kHeadings[h][1]) return h;
  return 0;
}

// Rounds to three decimals: 12.34567 becomes 12.346. A value such as -0.0002 rounds to -0, which
// compares equal to 0 and is returned as plain 0.
double Mm(double v) {
  const double r = std::round(v * 1000) / 1000;
  return r == 0 ? 0.0 : r;  // no "-0" in the files
}
Vec3 Mm(Vec3 v) { return {Mm(v.x), Mm(v.y), Mm(v.z)}; }

engine::Json ToJson(Vec3 v) { return engine::Json::array({Mm(v.x), Mm(v.y), Mm(v.z)}); }
Vec3 VecFrom(const engine::Json& j) {
  if (!j.is_array() || j.size() != 3) throw std::runtime_error("a position must be [x, y, z]");
  return {j[0].get<double>(), j[1].get<double>(), j[2].get<double>()};
}
std::vector<int> IntsFrom(const engine::Json& j) { return j.get<std::vector<int>>(); }

bool Has(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }
std::string LaneName(int id) { return "Lane_" + std::to_string(id); }

}  // namespace

LaneNetwork LaneNetwork::Build(const CityLayout& city) {
  LaneNetwork net;
  for (int j = 0; j < kN; ++j)
    for (int i = 0; i < kN; ++i) {
      Junction jn;
      // Ids run along x first, so id % kN gives the column i back and id / kN the row j. The
      // clearance, coordinate and no-spawn steps depend on this.
      jn.id = j * kN + i;
      jn.position = {CityLayout::LineOffset(i), 0, CityLayout::LineOffset(j)};
      // Each comparison adds 1 for a neighbour on that side: a corner has 2 arms, a side junction
      // 3, an inner one 4. Only corners go without signals.
      jn.roads = (i > 0) + (i < kN - 1) + (j > 0) + (j < kN - 1);
      jn.signalled = jn.roads >= 3;
      net.junctions.push_back(jn);
    }

  // (junction, heading) -> lanes by lane index, for the lanes leaving and arriving there.
  std::map<std::pair<int, int>, std::vector<int>> leaving, arriving;
  // Adds the road from junction (i, j) to its north or east neighbour, with lanes both ways. Both
  // maps are keyed by heading of travel, so cars arriving with heading north come from the south
  // arm. One edge fills each key, in rising lane index, which lets the link step use list
  // positions as lane indices.
  auto addEdge = [&](int i, int j, bool alongZ) {
    const int a = j * kN + i, b = alongZ ? (j + 1) * kN + i : j * kN + i + 1;
    RoadEdge e{static_cast<int>(net.edges.size()), a, b};
    net.edges.push_back(e);
    const Road& road = alongZ ? city.NorthSouth(i) : city.EastWest(j);
    for (bool positive : {true, false}) {
      const int from = positive ? a : b, to = positive ? b : a;
      // Lanes stop short of the crossing road, at the stop line.
      auto clearance = [&](int junction) {
        const int ji = junction % kN, jj = junction / kN;
        return (alongZ ? city.EastWest(jj) : city.NorthSouth(ji)).halfWidth() + 1.5;
      };
      auto coord = [&](int junction) { return CityLayout::LineOffset(alongZ ? junction / kN : junction % kN); };
      const double sign = positive ? 1 : -1;
      // Both ends are pulled inwards along the direction of travel. With junctions at 0 and 100
      // and a clearance of 8.5 at each, positive lanes run from 8.5 to 91.5 and negative ones from
      // 91.5 to 8.5.
      const double s0 = coord(from) + sign * clearance(from), s1 = coord(to) - sign * clearance(to);
      // Rounding up keeps the spacing at or below kWaypointSpacing: 83 m over 20 m gives 4.15, so
      // 5 segments of 16.6 m and 6 waypoints. The minimum of 1 guarantees the two waypoints
      // Validate asks for.
      const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(s1 - s0) / kWaypointSpacing)));
      const Vec3 dir = alongZ ? Vec3{0, 0, sign} : Vec3{sign, 0, 0};
      const int h = HeadingIndex(dir);
      for (int k = 0; k < road.lanesPerDirection; ++k) {
        Lane lane;
        lane.id = static_cast<int>(net.lanes.size());
        lane.edge = e.id;
        lane.fromJunction = from;
        lane.toJunction = to;
        lane.laneIndex = k;
        lane.direction = dir;
        lane.targetSpeed = road.targetSpeed;
        // The inclusive bound puts a waypoint at both ends. Multiplying by s before dividing keeps
        // the arithmetic in double; s / segments alone would be an integer division.
        for (int s = 0; s <= segments; ++s)
          lane.waypoints.push_back(Mm(CityLayout::LanePoint(road, k, positive, s0 + (s1 - s0) * s / segments)));
        leaving[{from, h}].push_back(lane.id);
        arriving[{to, h}].push_back(lane.id);
        net.lanes.push_back(std::move(lane));
      }
    }
  };
  // The order of these two loops fixes the edge and lane ids, so changing it renumbers the network
  // and alters the written files.
  for (int i = 0; i < kN; ++i)
    for (int j = 0; j + 1 < kN; ++j) addEdge(i, j, true);
  for (int j = 0; j < kN; ++j)
    for (int i = 0; i + 1 < kN; ++i) addEdge(i, j, false);

  // Records the link on both lanes at once, since Validate reports a link that only one side
  // lists.
  auto link = [&](int from, int to) {
    net.lanes[static_cast<size_t>(from)].next.push_back(to);
    net.lanes[static_cast<size_t>(to)].previous.push_back(from);
  };
  for (const Junction& jn : net.junctions) {
    for (int h = 0; h < 4; ++h) {
      auto in = arriving.find({jn.id, h});
      if (in == arriving.end()) continue;
      const std::vector<int>& incoming = in->second;
      // Left is h + 3 rather than h - 1 to keep the remainder non-negative: for north, 3 % 4 is
      // west. The opposite heading, h + 2, is never looked up, so no lane turns back onto its own
      // edge.
      const int straight = h, right = (h + 1) % 4, left = (h + 3) % 4;
      auto out = [&](int heading) -> const std::vector<int>* {
        auto it = leaving.find({jn.id, heading});
        return it == leaving.end() ? nullptr : &it->second;
      };
      const int count = static_cast<int>(incoming.size());
      for (int k = 0; k < count; ++k) {
        const int lane = incoming[static_cast<size_t>(k)];
        // Clamping fits a lane onto an arm with fewer lanes: index 2 on a two-lane arm becomes 1.
        // The list must not be empty, which holds because a map entry is made only when a lane is
        // pushed into it.
        auto pickLane = [&](const std::vector<int>& o, int index) {
          return o[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(o.size()) - 1))];
        };
        if (const auto* o = out(straight)) {
          // Through junctions: straight on keeps its lane or moves over by one (the only place cars change
          // lanes), right turns from the kerb lane, left from the centre lane.
          for (int to = k - 1; to <= k + 1; ++to)
            if (to >= 0 && to < static_cast<int>(o->size())) link(lane, (*o)[static_cast<size_t>(to)]);
          // A single incoming lane is both kerb and centre lane (k is 0 and count - 1), so it gets
          // both turns. Where an arm does not exist, out returns null and the turn is skipped.
          if (const auto* r = out(right); r && k == count - 1)
            link(lane, pickLane(*r, static_cast<int>(r->size()) - 1));
          if (const auto* l = out(left); l && k == 0) link(lane, pickLane(*l, 0));
        } else {
          // A T or a bend: every lane must turn, so each may take every arm there is.
          if (const auto* r = out(right)) link(lane, pickLane(*r, k));
          if (const auto* l = out(left)) link(lane, pickLane(*l, k));
        }
      }
      if (jn.signalled) {
        StopLine sl;
        sl.junction = jn.id;
        sl.direction = {static_cast<double>(kHeadings[h][0]), 0, static_cast<double>(kHeadings[h][1])};
        Vec3 sum;
        // The line sits at the mean of the lanes' last waypoints: ends at x = 2 and x = 6 put it
        // at x = 4.
        for (int lane : incoming) sum = sum + net.lanes[static_cast<size_t>(lane)].waypoints.back();
        sl.position = Mm(sum * (1.0 / count));
        sl.width = count * CityLayout::kLaneWidth;
        sl.lanes = incoming;
        net.stopLines.push_back(std::move(sl));
      }
    }
    const int ji = jn.id % kN, jj = jn.id / kN;
    // The wider of the two roads counts: half widths of 7 and 4 give a radius of 19. Unlike stop
    // lines, zones are made at corners too.
    const double reach = std::max(city.NorthSouth(ji).halfWidth(), city.EastWest(jj).halfWidth());
    net.noSpawnZones.push_back({jn.id, jn.position, reach + 12});
  }
  return net;
}

// Lane names, waypoint indices and the two constants are written but not read by FromJson, which
// takes waypoint order from the array. The free helper is called as citygen::ToJson because this
// member's name hides it.
engine::Json LaneNetwork::ToJson() const {
  using engine::Json;
  Json j = Json::object();
  j["laneWidth"] = CityLayout::kLaneWidth;
  j["waypointSpacing"] = kWaypointSpacing;
  Json js = Json::array();
  for (const Junction& jn : junctions)
    js.push_back(
        {{"id", jn.id}, {"position", citygen::ToJson(jn.position)}, {"roads", jn.roads}, {"signalled", jn.signalled}});
  j["junctions"] = std::move(js);
  Json es = Json::array();
  for (const RoadEdge& e : edges) es.push_back({{"id", e.id}, {"from", e.from}, {"to", e.to}});
  j["edges"] = std::move(es);
  Json ls = Json::array();
  for (const Lane& l : lanes) {
    Json wps = Json::array();
    for (size_t k = 0; k < l.waypoints.size(); ++k)
      wps.push_back({{"index", k}, {"position", citygen::ToJson(l.waypoints[k])}});
    ls.push_back({{"id", l.id},
                  {"name", LaneName(l.id)},
                  {"edge", l.edge},
                  {"fromJunction", l.fromJunction},
                  {"toJunction", l.toJunction},
                  {"laneIndex", l.laneIndex},
                  {"direction", citygen::ToJson(l.direction)},
                  {"targetSpeed", l.targetSpeed},
                  {"waypoints", std::move(wps)},
                  {"next", l.next},
                  {"previous", l.previous}});
  }
  j["lanes"] = std::move(ls);
  Json ss = Json::array();
  for (const StopLine& s : stopLines)
    ss.push_back({{"junction", s.junction},
                  {"position", citygen::ToJson(s.position)},
                  {"direction", citygen::ToJson(s.direction)},
                  {"width", s.width},
                  {"lanes", s.lanes}});
  j["stopLines"] = std::move(ss);
  Json zs = Json::array();
  for (const NoSpawnZone& z : noSpawnZones)
    zs.push_back({{"junction", z.junction}, {"position", citygen::ToJson(z.position)}, {"radius", z.radius}});
  j["noSpawnZones"] = std::move(zs);
  return j;
}

// Fills a local network and moves it to out only after the last section is read, so a failure
// leaves out as it was. Missing keys and malformed positions arrive as exceptions whose text
// becomes the error. Whether ids and links make sense is left to Validate.
bool LaneNetwork::FromJson(const engine::Json& j, LaneNetwork& out, std::string& error) {
  LaneNetwork net;
  try {
    for (const auto& jn : j.at("junctions"))
      net.junctions.push_back({jn.at("id").get<int>(), VecFrom(jn.at("position")), jn.at("roads").get<int>(),
                               jn.at("signalled").get<bool>()});
    for (const auto& e : j.at("edges"))
      net.edges.push_back({e.at("id").get<int>(), e.at("from").get<int>(), e.at("to").get<int>()});
    for (const auto& l : j.at("lanes")) {
      Lane lane;
      lane.id = l.at("id").get<int>();
      lane.edge = l.at("edge").get<int>();
      lane.fromJunction = l.at("fromJunction").get<int>();
      lane.toJunction = l.at("toJunction").get<int>();
      lane.laneIndex = l.at("laneIndex").get<int>();
      lane.direction = VecFrom(l.at("direction"));
      lane.targetSpeed = l.at("targetSpeed").get<double>();
      for (const auto& w : l.at("waypoints")) lane.waypoints.push_back(VecFrom(w.at("position")));
      lane.next = IntsFrom(l.at("next"));
      lane.previous = IntsFrom(l.at("previous"));
      net.lanes.push_back(std::move(lane));
    }
    for (const auto& s : j.at("stopLines"))
      net.stopLines.push_back({s.at("junction").get<int>(), VecFrom(s.at("position")), VecFrom(s.at("direction")),
                               s.at("width").get<double>(), IntsFrom(s.at("lanes"))});
    for (const auto& z : j.at("noSpawnZones"))
      net.noSpawnZones.push_back(
          {z.at("junction").get<int>(), VecFrom(z.at("position")), z.at("radius").get<double>()});
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  out = std::move(net);
  return true;
}

std::vector<std::string> Validate(const LaneNetwork& net) {
  std::vector<std::string> faults;
  const int laneCount = static_cast<int>(net.lanes.size());
  const int junctionCount = static_cast<int>(net.junctions.size());
  auto laneOk = [&](int id) { return id >= 0 && id < laneCount; };
  auto junctionOk = [&](int id) { return id >= 0 && id < junctionCount; };
  if (net.lanes.empty()) return {"the network has no lanes"};

  bool indicesSound = true;
  for (int i = 0; i < laneCount; ++i) {
    const Lane& l = net.lanes[static_cast<size_t>(i)];
    const std::string name = LaneName(i);
    // Links are used as positions in net.lanes, so a lane whose id differs from its position would
    // be confused with another.
    if (l.id != i) faults.push_back(name + " carries id " + std::to_string(l.id));
    if (l.edge < 0 || l.edge >= static_cast<int>(net.edges.size()))
      faults.push_back(name + " names a missing road edge");
    if (!junctionOk(l.fromJunction) || !junctionOk(l.toJunction)) faults.push_back(name + " names a missing junction");
    if (l.waypoints.size() < 2) faults.push_back(name + " has fewer than two waypoints");
    for (int n : l.next)
      if (!laneOk(n)) faults.push_back(name + " links to missing lane " + std::to_string(n)), indicesSound = false;
    for (int p : l.previous)
      if (!laneOk(p))
        faults.push_back(name + " is entered from missing lane " + std::to_string(p)), indicesSound = false;
  }
  // The checks below index net.lanes with link ids without testing them again, so a bad link has
  // to end the run here. Other faults, such as a wrong edge id, are reported and the checks go on.
  if (!indicesSound) return faults;

  for (int i = 0; i < laneCount; ++i) {
    const Lane& l = net.lanes[static_cast<size_t>(i)];
    const std::string name = LaneName(i);
    if (l.next.empty()) faults.push_back(name + " is a dead end at junction " + std::to_string(l.toJunction));
    if (l.previous.empty()) faults.push_back(name + " cannot be entered from any lane");
    for (int n : l.next) {
      const Lane& t = net.lanes[static_cast<size_t>(n)];
      if (!Has(t.previous, i))
        faults.push_back(name + " links to " + LaneName(n) + ", which does not list it as previous");
      if (t.fromJunction != l.toJunction)
        faults.push_back(name + " links to " + LaneName(n) + ", which starts at another junction");
      if (t.edge == l.edge) faults.push_back(name + " links back onto its own road edge");
      // Measures the gap a car crosses inside the junction; exactly 40 still passes. Lanes without
      // waypoints were reported above and are skipped, as front and back need an element.
      if (!l.waypoints.empty() && !t.waypoints.empty() && Length(t.waypoints.front() - l.waypoints.back()) > 40)
        faults.push_back(name + " links to " + LaneName(n) + " more than 40 m away");
    }
    for (int p : l.previous)
      if (!Has(net.lanes[static_cast<size_t>(p)].next, i))
        faults.push_back(name + " lists " + LaneName(p) + " as previous, which does not link to it");
  }

  // Everything reachable from the first lane, and the first lane from everything: one connected whole.
  auto reach = [&](bool forward) {
    // A lane is marked when it is pushed, so it enters the stack at most once and loops in the
    // network cannot keep the search running. Starting at lane 0 relies on the early return for an
    // empty network.
    std::vector<char> seen(static_cast<size_t>(laneCount), 0);
    std::vector<int> stack{0};
    seen[0] = 1;
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      const Lane& l = net.lanes[static_cast<size_t>(at)];
      for (int n : forward ? l.next : l.previous)
        if (!seen[static_cast<size_t>(n)]) seen[static_cast<size_t>(n)] = 1, stack.push_back(n);
    }
    return seen;
  };
  // Two searches cover all pairs: if lane 5 reaches lane 0 and lane 0 reaches lane 9, then 5
  // reaches 9.
  const auto fwd = reach(true), back = reach(false);
  for (int i = 0; i < laneCount; ++i) {
    if (!fwd[static_cast<size_t>(i)]) faults.push_back(LaneName(i) + " cannot be reached from Lane_0");
    if (!back[static_cast<size_t>(i)]) faults.push_back("Lane_0 cannot be reached from " + LaneName(i));
  }

  for (const RoadEdge& e : net.edges) {
    bool there = false, back2 = false;
    for (const Lane& l : net.lanes) {
      if (l.edge != e.id) continue;
      there = there || (l.fromJunction == e.from && l.toJunction == e.to);
      back2 = back2 || (l.fromJunction == e.to && l.toJunction == e.from);
    }
    if (!there || !back2) faults.push_back("road edge " + std::to_string(e.id) + " is not driveable both ways");
  }

  for (const StopLine& s : net.stopLines) {
    if (!junctionOk(s.junction)) {
      faults.push_back("a stop line names missing junction " + std::to_string(s.junction));
      continue;
    }
    // The range test has to come first, because the lane ids of stop lines were not part of the
    // index check above.
    for (int lane : s.lanes)
      if (!laneOk(lane) || net.lanes[static_cast<size_t>(lane)].toJunction != s.junction)
        faults.push_back("a stop line at junction " + std::to_string(s.junction) + " holds lane " +
                         std::to_string(lane) + ", which does not arrive there");
  }
  return faults;
}

}  // namespace citygen
