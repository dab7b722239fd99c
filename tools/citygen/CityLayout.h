#pragma once
// The city as plain numbers: the street grid, blocks, buildings, lots, ramps, lamps and the mission spots,
// all chosen from one seed. The writer turns it into scene and mesh files; tests read it directly.
#include <cstdint>
#include <string>
#include <vector>

namespace citygen {

// Metres in the game's axes: x east, y up, z north.
struct Vec3 {
  double x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3, Vec3) = default;
};
double Length(Vec3 v);
// Right of a heading on flat ground (traffic keeps to the right).
inline Vec3 RightOf(Vec3 d) { return {d.z, 0, -d.x}; }

// Same seed, same sequence, on every platform (the standard distributions are not portable).
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
  uint64_t Next();
  double Uniform(double lo, double hi);
  int Range(int lo, int hiInclusive);

 private:
  uint64_t s_;
};

struct Rect {
  double x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  double cx() const { return (x0 + x1) / 2; }
  double cz() const { return (z0 + z1) / 2; }
  bool Contains(double x, double z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
};

// One straight road along a grid line; `alongZ` roads run north-south at x = `offset`.
struct Road {
  bool alongZ = true;
  double offset = 0;
  int lanesPerDirection = 1;
  double targetSpeed = 50;  ///< km/h
  double halfWidth() const;
  Rect surface;
};

enum class BlockKind { Buildings, Park, CarPark, Service };

struct Building {
  Rect footprint;
  double height = 10;
  int material = 0;  ///< 0 or 1
};

struct Block {
  int i = 0, j = 0;  ///< grid cell, west to east and south to north
  BlockKind kind = BlockKind::Buildings;
  Rect area;  ///< kerb to kerb
  std::vector<Building> buildings;
};

// A jump ramp rising towards +z (or -z with `reversed`) from ground level.
struct Ramp {
  Vec3 start;  ///< middle of the low edge, on the ground
  double width = 6, length = 10, height = 1.5;
  bool reversed = false;
};

struct Spot {
  std::string name;
  Vec3 position;
  double yaw = 0;  ///< degrees about y, 0 facing north
};

struct Route {
  std::string name;      ///< object name of the mission
  std::string spotName;  ///< prefix of its spots
  Spot marker;
  std::vector<Spot> spots;
  Spot start;                  ///< where the player car is put when the mission is taken
  std::vector<Spot> vehicles;  ///< the racers' grid or the pursued car
};

struct CityLayout {
  static constexpr double kLaneWidth = 3.5;
  static constexpr double kSidewalkWidth = 3.0;
  static constexpr double kKerbHeight = 0.15;
  static constexpr double kKerbWidth = 0.3;
  static constexpr double kGridSpacing = 100;
  static constexpr int kLines = 11;            ///< grid lines each way, the outer two being the ring road
  static constexpr double kOuterGround = 700;  ///< grass reaches this far from the centre
  static constexpr double kEdgeWallHeight = 2.5;
  static constexpr double kEdgeWallThickness = 1;

  uint64_t seed = 1;
  std::vector<Road> roads;  ///< the kLines north-south roads first, then the east-west ones
  std::vector<Block> blocks;
  std::vector<Rect> outerGrass;
  std::vector<Rect> edgeWalls;  ///< round the rim of the outer grass: south, north, west, east
  Rect parkGrass;
  std::vector<Ramp> ramps;
  std::vector<Spot> lamps;
  Spot playerSpawn;
  std::vector<Spot> services;  ///< free car, garage, repair station, gas station
  std::vector<Route> missions;

  static double LineOffset(int k) { return -500 + kGridSpacing * k; }
  static int LanesOnLine(int k) { return (k == 0 || k == kLines - 1 || k == kLines / 2) ? 2 : 1; }
  const Road& NorthSouth(int i) const { return roads[static_cast<size_t>(i)]; }
  const Road& EastWest(int j) const { return roads[static_cast<size_t>(kLines + j)]; }
  const Block* FindBlock(BlockKind kind) const;
  // Height of the walkable or drivable top at (x, z): roads 0, sidewalks the kerb height, park grass a
  // little above, lots 0, the outer grass 0.
  double GroundHeight(double x, double z) const;
  bool OnRoad(double x, double z) const;
  // The middle of lane `lane` (0 next to the centre line) heading `dir` on road `road` at distance `along`.
  static Vec3 LanePoint(const Road& road, int lane, bool positive, double along);

  static CityLayout Generate(uint64_t seed);
};

}  // namespace citygen
