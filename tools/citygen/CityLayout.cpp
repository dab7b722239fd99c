#include "tools/citygen/CityLayout.h"

#include <algorithm>
#include <cmath>

namespace citygen {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Node {
  int i = 0, j = 0;
};
struct Heading {
  int di = 0, dj = 1;
  friend bool operator==(Heading, Heading) = default;
};

bool InGrid(int i, int j) { return i >= 0 && j >= 0 && i < CityLayout::kLines && j < CityLayout::kLines; }

double YawOf(Vec3 d) {
  double yaw = std::atan2(d.x, d.z) * 180.0 / kPi;
  if (yaw < 0) yaw += 360;
  return std::round(yaw);
}

// A spot on the right lane of the edge that leaves `n` along `h`, `along` metres from the junction.
Spot EdgeSpot(const CityLayout& city, Node n, Heading h, double along, int lane, std::string name) {
  const bool alongZ = h.di == 0;
  const Road& road = alongZ ? city.NorthSouth(n.i) : city.EastWest(n.j);
  const bool positive = alongZ ? h.dj > 0 : h.di > 0;
  const double start = alongZ ? CityLayout::LineOffset(n.j) : CityLayout::LineOffset(n.i);
  const double at = start + (positive ? along : -along);
  const int useLane = std::min(lane, road.lanesPerDirection - 1);
  Spot s;
  s.name = std::move(name);
  s.position = CityLayout::LanePoint(road, useLane, positive, at);
  s.yaw = YawOf({static_cast<double>(h.di), 0, static_cast<double>(h.dj)});
  return s;
}

// A drive through the grid that never turns back, choosing among straight on and the turns.
std::vector<std::pair<Node, Heading>> Walk(Rng& rng, Node start, Heading h, int edges) {
  std::vector<std::pair<Node, Heading>> out;
  Node n = start;
  for (int e = 0; e < edges; ++e) {
    const Heading options[3] = {h, {h.dj, -h.di}, {-h.dj, h.di}};  // straight, right, left
    std::vector<Heading> ok;
    for (const Heading& o : options)
      if (InGrid(n.i + o.di, n.j + o.dj)) ok.push_back(o);
    if (ok.empty()) break;
    // Straight on twice as likely as a turn keeps the routes readable.
    std::vector<Heading> weighted = ok;
    if (ok.front() == h) weighted.push_back(h);
    h = weighted[static_cast<size_t>(rng.Range(0, static_cast<int>(weighted.size()) - 1))];
    out.push_back({n, h});
    n = {n.i + h.di, n.j + h.dj};
  }
  return out;
}

void PlaceBuildings(Rng& rng, Block& b) {
  const double sw = CityLayout::kSidewalkWidth, gap = 4;
  const Rect inner{b.area.x0 + sw, b.area.z0 + sw, b.area.x1 - sw, b.area.z1 - sw};
  const int nx = rng.Range(2, 3), nz = rng.Range(2, 3);
  const double lw = (inner.x1 - inner.x0 - gap * (nx - 1)) / nx;
  const double ld = (inner.z1 - inner.z0 - gap * (nz - 1)) / nz;
  // Taller towers towards the middle of town.
  const double centre = std::max(0.0, 1.0 - std::hypot(b.area.cx(), b.area.cz()) / 600.0);
  for (int a = 0; a < nx; ++a)
    for (int c = 0; c < nz; ++c) {
      const double setback = rng.Uniform(0, 2.5);
      const double height = rng.Uniform(9, 24) + centre * rng.Uniform(0, 50);
      const int material = rng.Range(0, 1);
      if (rng.Uniform(0, 1) < 0.1) continue;  // an open yard
      Building bd;
      bd.footprint.x0 = inner.x0 + a * (lw + gap) + setback;
      bd.footprint.x1 = inner.x0 + a * (lw + gap) + lw - setback;
      bd.footprint.z0 = inner.z0 + c * (ld + gap) + setback;
      bd.footprint.z1 = inner.z0 + c * (ld + gap) + ld - setback;
      bd.height = std::round(height * 10) / 10;
      bd.material = material;
      b.buildings.push_back(bd);
    }
}

}  // namespace

double Length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

uint64_t Rng::Next() {
  // splitmix64
  uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Rng::Uniform(double lo, double hi) {
  return lo + (hi - lo) * (static_cast<double>(Next() >> 11) / 9007199254740992.0);
}

int Rng::Range(int lo, int hiInclusive) {
  if (hiInclusive <= lo) return lo;
  const uint64_t span = static_cast<uint64_t>(hiInclusive - lo) + 1;
  return lo + static_cast<int>(Next() % span);
}

double Road::halfWidth() const { return lanesPerDirection * CityLayout::kLaneWidth; }

const Block* CityLayout::FindBlock(BlockKind kind) const {
  for (const Block& b : blocks)
    if (b.kind == kind) return &b;
  return nullptr;
}

bool CityLayout::OnRoad(double x, double z) const {
  return std::any_of(roads.begin(), roads.end(), [&](const Road& r) { return r.surface.Contains(x, z); });
}

double CityLayout::GroundHeight(double x, double z) const {
  if (OnRoad(x, z)) return 0;
  for (const Block& b : blocks) {
    if (!b.area.Contains(x, z)) continue;
    switch (b.kind) {
      case BlockKind::Buildings: return kKerbHeight;
      case BlockKind::Park: return parkGrass.Contains(x, z) ? kKerbHeight + 0.05 : kKerbHeight;
      case BlockKind::CarPark:
      case BlockKind::Service: return 0;
    }
  }
  return 0;
}

Vec3 CityLayout::LanePoint(const Road& road, int lane, bool positive, double along) {
  const Vec3 dir = road.alongZ ? Vec3{0, 0, positive ? 1.0 : -1.0} : Vec3{positive ? 1.0 : -1.0, 0, 0};
  const Vec3 base = road.alongZ ? Vec3{road.offset, 0, along} : Vec3{along, 0, road.offset};
  return base + RightOf(dir) * ((lane + 0.5) * kLaneWidth);
}

CityLayout CityLayout::Generate(uint64_t seed) {
  CityLayout city;
  city.seed = seed;
  Rng rng(seed);

  const double ringHalf = LanesOnLine(0) * kLaneWidth;
  const double extent = LineOffset(kLines - 1) + ringHalf;
  for (int axis = 0; axis < 2; ++axis)
    for (int k = 0; k < kLines; ++k) {
      Road r;
      r.alongZ = axis == 0;
      r.offset = LineOffset(k);
      r.lanesPerDirection = LanesOnLine(k);
      const bool ring = k == 0 || k == kLines - 1;
      r.targetSpeed = ring ? 90 : (r.lanesPerDirection > 1 ? 60 : 50);
      const double hw = r.halfWidth();
      r.surface = r.alongZ ? Rect{r.offset - hw, -extent, r.offset + hw, extent}
                           : Rect{-extent, r.offset - hw, extent, r.offset + hw};
      city.roads.push_back(r);
    }

  // Three distinct blocks away from the ring hold the park, the car park and the service yard.
  std::vector<std::pair<int, int>> picked;
  auto pick = [&] {
    for (;;) {
      std::pair<int, int> c{rng.Range(2, kLines - 4), rng.Range(2, kLines - 4)};
      if (std::find(picked.begin(), picked.end(), c) == picked.end()) {
        picked.push_back(c);
        return c;
      }
    }
  };
  const auto park = pick(), carPark = pick(), service = pick();

  for (int j = 0; j + 1 < kLines; ++j)
    for (int i = 0; i + 1 < kLines; ++i) {
      Block b;
      b.i = i;
      b.j = j;
      b.area = {city.NorthSouth(i).offset + city.NorthSouth(i).halfWidth(),
                city.EastWest(j).offset + city.EastWest(j).halfWidth(),
                city.NorthSouth(i + 1).offset - city.NorthSouth(i + 1).halfWidth(),
                city.EastWest(j + 1).offset - city.EastWest(j + 1).halfWidth()};
      const std::pair<int, int> c{i, j};
      if (c == park) b.kind = BlockKind::Park;
      else if (c == carPark)
        b.kind = BlockKind::CarPark;
      else if (c == service)
        b.kind = BlockKind::Service;
      else
        PlaceBuildings(rng, b);
      city.blocks.push_back(std::move(b));
    }

  const double o = kOuterGround;
  city.outerGrass = {
      {-o, -o, o, -extent}, {-o, extent, o, o}, {-o, -extent, -extent, extent}, {extent, -extent, o, extent}};
  // Past the grass the world ends: a car driven off the city must meet a wall there, not fall.
  const double t = kEdgeWallThickness;
  city.edgeWalls = {{-o, -o, o, -o + t}, {-o, o - t, o, o}, {-o, -o + t, -o + t, o - t}, {o - t, -o + t, o, o - t}};

  const Block& pb = *city.FindBlock(BlockKind::Park);
  city.parkGrass = {pb.area.x0 + kSidewalkWidth, pb.area.z0 + kSidewalkWidth, pb.area.x1 - kSidewalkWidth,
                    pb.area.z1 - kSidewalkWidth};

  const Block& cp = *city.FindBlock(BlockKind::CarPark);
  city.ramps.push_back({{cp.area.cx() + 22, 0, cp.area.cz() - 35}, 6, 10, 1.5, false});
  city.ramps.push_back({{cp.area.cx() + 22, 0, cp.area.cz() + 35}, 6, 12, 2.0, true});

  // Three lamps per block face, about 33 m apart on alternating sides of the road, facing the carriageway:
  // close enough that their pools meet and a driver reads the road between them.
  int lampNo = 0;
  for (size_t r = 0; r < city.roads.size(); ++r) {
    const Road& road = city.roads[r];
    for (int n = 0; n < 3 * (kLines - 1); ++n) {
      const int k = n / 3;
      const double along = LineOffset(k) + kGridSpacing * (2 * (n % 3) + 1) / 6;
      const double side = ((n + static_cast<int>(r)) % 2) ? 1.0 : -1.0;  // +1: east or north of the road
      const double across = road.offset + side * (road.halfWidth() + kKerbWidth + 0.7);
      Spot s;
      s.name = "Lamp_" + std::to_string(lampNo++);
      const double x = road.alongZ ? across : along, z = road.alongZ ? along : across;
      s.position = {x, city.GroundHeight(x, z), z};
      // The arm reaches over the road, away from the lamp's side.
      s.yaw = road.alongZ ? (side > 0 ? 270 : 90) : (side > 0 ? 180 : 0);
      city.lamps.push_back(s);
    }
  }

  city.playerSpawn = EdgeSpot(city, {kLines / 2, 2}, {0, 1}, 50, 1, "PlayerSpawn");

  const Block& sv = *city.FindBlock(BlockKind::Service);
  const double sx = sv.area.cx(), sz = sv.area.cz();
  city.services = {{"FreeCar", {sx - 15, 0, sz}, 0},
                   {"Garage", {sx + 15, 0, sz + 15}, 270},
                   {"RepairStation", {sx + 15, 0, sz - 15}, 270},
                   {"GasStation", {sx - 15, 0, sz + 25}, 90}};

  // Checkpoint run: one gate per block face along a drive from an inner junction.
  {
    Route m{"Mission_CheckpointRun", "Gate", {}, {}};
    Node start{rng.Range(2, kLines - 3), rng.Range(2, kLines - 3)};
    auto walk = Walk(rng, start, {0, 1}, 6);
    m.marker = EdgeSpot(city, walk.front().first, walk.front().second, 18, 0, "Marker");
    for (size_t g = 0; g < walk.size(); ++g)
      m.spots.push_back(EdgeSpot(city, walk[g].first, walk[g].second, 50, 0, "Gate_" + std::to_string(g)));
    m.start = m.marker;
    m.start.name = "Start";
    city.missions.push_back(std::move(m));
  }
  // Cone run: a slalom line down the car park.
  {
    Route m{"Mission_ConeRun", "Cone", {}, {}};
    const double x = cp.area.cx() - 10;
    m.marker = {"Marker", {x, 0, cp.area.cz() - 40}, 0};
    for (int c = 0; c < 12; ++c)
      m.spots.push_back({"Cone_" + std::to_string(c), {x, 0, cp.area.cz() - 33 + 6.0 * c}, 0});
    m.start = m.marker;
    m.start.name = "Start";
    city.missions.push_back(std::move(m));
  }
  // Race and pursuit follow the loops of the shipped route templates (waypoints and brake zones placed for
  // this grid), so their spots trace those loops: the race the 200 m square east and north of the centre,
  // the pursuit the 400 x 300 m loop round it, both anticlockwise.
  auto loop = [&](Route& m, Node from, const int(&edges)[4]) {
    const Heading headings[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    Node n = from;
    for (int side = 0; side < 4; ++side)
      for (int e = 0; e < edges[side]; ++e) {
        m.spots.push_back(EdgeSpot(city, n, headings[side], 50, 0, m.spotName + "_" + std::to_string(m.spots.size())));
        n = {n.i + headings[side].di, n.j + headings[side].dj};
      }
  };
  {
    Route m{"Mission_Race", "RacePoint", {}, {}};
    const Node start{kLines / 2, kLines / 2};
    loop(m, start, {2, 2, 2, 2});
    // The grid stands just past the start junction; the marker on the road leading into it.
    const int racers = rng.Range(2, 3);
    for (int r = 0; r < racers; ++r)
      m.vehicles.push_back(EdgeSpot(city, start, {1, 0}, 14 + 10.0 * (r / 2), r % 2, "Racer_" + std::to_string(r)));
    m.start = EdgeSpot(city, start, {1, 0}, 14 + 10.0 * (racers / 2), racers % 2, "Start");
    m.marker = EdgeSpot(city, {start.i, start.j + 1}, {0, -1}, 50, 0, "Marker");
    city.missions.push_back(std::move(m));
  }
  {
    Route m{"Mission_Pursuit", "PursuitPoint", {}, {}};
    const Node start{3, 3};
    loop(m, start, {4, 3, 4, 3});
    m.vehicles.push_back(EdgeSpot(city, start, {1, 0}, 40, 0, "Target"));
    m.start = EdgeSpot(city, start, {1, 0}, 12, 0, "Start");
    m.marker = EdgeSpot(city, {start.i, start.j + 1}, {0, -1}, 50, 0, "Marker");
    city.missions.push_back(std::move(m));
  }
  return city;
}

}  // namespace citygen
