#pragma once
// The traffic lanes of a city: one-way chains of waypoints per lane and road edge, junction links from
// each lane's end to the lanes it may turn into, the stop lines at signalled junctions and the zones
// around junctions where no traffic car may appear. Saved as JSON for the traffic code to load.
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "tools/citygen/CityLayout.h"

namespace citygen {

struct Junction {
  int id = 0;
  Vec3 position;
  int roads = 0;  ///< how many road arms meet here
  bool signalled = false;
};

// One block face of road between two neighbouring junctions.
struct RoadEdge {
  int id = 0;
  int from = 0, to = 0;  ///< junction ids, from the west or south end
};

struct Lane {
  int id = 0;
  int edge = 0;
  int fromJunction = 0, toJunction = 0;
  int laneIndex = 0;  ///< 0 next to the centre line
  Vec3 direction;
  double targetSpeed = 50;  ///< km/h
  std::vector<Vec3> waypoints;
  std::vector<int> next;      ///< lanes this one's end links into
  std::vector<int> previous;  ///< lanes whose end links into this one's start
};

struct StopLine {
  int junction = 0;
  Vec3 position;   ///< middle of the line
  Vec3 direction;  ///< heading of the traffic that stops at it
  double width = 0;
  std::vector<int> lanes;
};

struct NoSpawnZone {
  int junction = 0;
  Vec3 position;
  double radius = 0;
};

struct LaneNetwork {
  static constexpr double kWaypointSpacing = 20;

  std::vector<Junction> junctions;
  std::vector<RoadEdge> edges;
  std::vector<Lane> lanes;
  std::vector<StopLine> stopLines;
  std::vector<NoSpawnZone> noSpawnZones;

  static LaneNetwork Build(const CityLayout& city);
  engine::Json ToJson() const;
  // Reads what ToJson wrote; false with a reason in `error` when the data is malformed.
  static bool FromJson(const engine::Json& j, LaneNetwork& out, std::string& error);
};

// Every fault of the network as one line each; empty when it is sound. Checks indices, waypoint
// counts, dead ends, that every link is listed on both lanes and joins them at one junction, that
// every lane can reach and be reached from every other, and that each road edge has lanes both ways.
std::vector<std::string> Validate(const LaneNetwork& net);

}  // namespace citygen
