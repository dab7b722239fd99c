// The shipped city as a driver meets it: every stretch of carriageway is served by a lane traffic can
// reach, and a car held at 50 km/h along every road neither sinks through the surface nor stops at
// something it cannot see.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <queue>

#include "engine/core/Assets.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "NightCityFixture.h"
#include "tools/citygen/CityLayout.h"
#include "tools/citygen/CityWriter.h"
#include "tools/citygen/LaneNetwork.h"

using citygen::CityLayout;
using citygen::LaneNetwork;
using citygen::Vec3;

namespace {

double SegmentDistance(Vec3 p, Vec3 a, Vec3 b) {
  const double dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
  const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - (a.x + t * dx), p.z - (a.z + t * dz));
}

}  // namespace

TEST(CityRoads, EveryRoadCellIsServedByAReachableLane) {
  const CityLayout city = CityLayout::Generate(citygen::kShippedSeed);
  const LaneNetwork net = LaneNetwork::Build(city);
  ASSERT_FALSE(net.lanes.empty());
  std::vector<bool> reached(net.lanes.size(), false);
  std::queue<int> open;
  open.push(0);
  reached[0] = true;
  while (!open.empty()) {
    const int l = open.front();
    open.pop();
    for (int n : net.lanes[static_cast<size_t>(l)].next)
      if (n >= 0 && static_cast<size_t>(n) < reached.size() && !reached[static_cast<size_t>(n)]) {
        reached[static_cast<size_t>(n)] = true;
        open.push(n);
      }
  }
  // Segments of the reachable lanes, bucketed by 20 m square.
  constexpr double kBucket = 20;
  auto key = [](double x, double z) {
    return std::pair{static_cast<int>(std::floor(x / kBucket)), static_cast<int>(std::floor(z / kBucket))};
  };
  std::map<std::pair<int, int>, std::vector<std::pair<Vec3, Vec3>>> buckets;
  for (size_t i = 0; i < net.lanes.size(); ++i) {
    if (!reached[i]) continue;
    // Across a junction traffic drives straight from a lane's end to the start of each lane it links to.
    std::vector<Vec3> w = net.lanes[i].waypoints;
    for (int n : net.lanes[i].next) {
      if (n < 0 || static_cast<size_t>(n) >= net.lanes.size()) continue;
      w.push_back(net.lanes[static_cast<size_t>(n)].waypoints.front());
      w.push_back(net.lanes[i].waypoints.back());
    }
    for (size_t k = 1; k < w.size(); ++k) {
      // A segment goes into every bucket its box touches.
      const auto [x0, z0] = key(std::min(w[k - 1].x, w[k].x), std::min(w[k - 1].z, w[k].z));
      const auto [x1, z1] = key(std::max(w[k - 1].x, w[k].x), std::max(w[k - 1].z, w[k].z));
      for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) buckets[{x, z}].emplace_back(w[k - 1], w[k]);
    }
  }
  // Each 5 m cell of carriageway between the junctions has a reachable lane's middle within three quarters
  // of a lane width; junction squares are crossed by the links, which need not touch their corners.
  auto inJunction = [&](double x, double z) {
    int roads = 0;
    for (const auto& r : city.roads) roads += r.surface.Contains(x, z) ? 1 : 0;
    return roads > 1;
  };
  const double reach = CityLayout::kLaneWidth * 0.75;
  int cells = 0, unserved = 0;
  for (const auto& road : city.roads) {
    const citygen::Rect& s = road.surface;
    for (double x = s.x0 + 2.5; x < s.x1; x += 5)
      for (double z = s.z0 + 2.5; z < s.z1; z += 5) {
        if (inJunction(x, z)) continue;
        ++cells;
        const Vec3 p{x, 0, z};
        double best = 1e9;
        for (int bx = -1; bx <= 1; ++bx)
          for (int bz = -1; bz <= 1; ++bz) {
            const auto [kx, kz] = key(x, z);
            auto it = buckets.find({kx + bx, kz + bz});
            if (it == buckets.end()) continue;
            for (const auto& [a, b] : it->second) best = std::min(best, SegmentDistance(p, a, b));
          }
        if (best > reach && ++unserved <= 5)
          ADD_FAILURE() << "road cell at " << x << ", " << z << " is " << best << " m from any lane traffic can reach";
      }
  }
  EXPECT_GT(cells, 1000);
  EXPECT_EQ(unserved, 0);
  // Every junction is entered and left by lanes traffic can reach.
  std::vector<int> in(net.junctions.size()), out(net.junctions.size());
  for (size_t i = 0; i < net.lanes.size(); ++i) {
    if (!reached[i]) continue;
    const auto& l = net.lanes[i];
    if (l.toJunction >= 0 && static_cast<size_t>(l.toJunction) < in.size()) ++in[static_cast<size_t>(l.toJunction)];
    if (l.fromJunction >= 0 && static_cast<size_t>(l.fromJunction) < out.size())
      ++out[static_cast<size_t>(l.fromJunction)];
  }
  for (size_t j = 0; j < net.junctions.size(); ++j)
    EXPECT_TRUE(in[j] > 0 && out[j] > 0) << "junction " << j << " is not on a reachable route";
}

namespace {

class CityDrive : public citygen_test::NightCityTest {
 protected:
  CityDrive() {
    // The probe meets the city's own geometry: traffic cars in its lane would hold it back.
    for (const char* traffic : {"Traffic/ZELM_TrafficSpawner", "ZELM_TrafficVehiclesContainer"})
      if (engine::SceneObject* o = world.Find(traffic)) o->SetActive(false);
  }

  // A tyre-less box car in a city with only its own geometry on: the rest of the scene (signals, managers,
  // the player car) would make each of the thousands of steps of a probe drive cost a whole game frame.
  engine::SceneObject& ProbeCarInTheBareCity() {
    std::vector<engine::SceneObject*> others;
    for (engine::Scene* scene : world.loadedScenes())
      for (const auto& root : scene->roots())
        if (root->name() != "City") others.push_back(root.get());
    for (engine::SceneObject* o : others) o->SetActive(false);
    engine::SceneObject& car = world.CreateObject("ProbeCar");
    car.AddComponent<engine::BoxCollider>().size = {1.8f, 1.2f, 4.4f};
    auto& body = car.AddComponent<engine::RigidBody>();
    body.SetMass(1350);
    body.constraints = engine::RigidBody::Constraints::FreezeRotation;
    return car;
  }
};

}  // namespace

TEST_F(CityDrive, ACarAt50KmhAlongEveryRoadStaysOnTheSurfaceAndIsNeverStopped) {
  constexpr float kSpeed = 50.0f / 3.6f, kDt = 0.02f;
  engine::SceneObject& car = ProbeCarInTheBareCity();
  engine::RigidBody& body = *car.GetComponent<engine::RigidBody>();
  for (const auto& road : city.roads)
    for (bool positive : {true, false}) {
      const int lane = positive ? 0 : road.lanesPerDirection - 1;
      const double lo = road.alongZ ? road.surface.z0 : road.surface.x0;
      const double hi = road.alongZ ? road.surface.z1 : road.surface.x1;
      const double from = positive ? lo + 5 : hi - 5, to = positive ? hi - 5 : lo + 5;
      const Vec3 a = CityLayout::LanePoint(road, lane, positive, from);
      const Vec3 b = CityLayout::LanePoint(road, lane, positive, to);
      const double length = citygen::Length(b - a);
      const engine::Vector3 dir{static_cast<float>((b.x - a.x) / length), 0, static_cast<float>((b.z - a.z) / length)};
      car.transform().SetPosition({static_cast<float>(a.x), 0.65f, static_cast<float>(a.z)});
      car.transform().SetRotation(engine::Quaternion::LookRotation(dir, engine::Vector3::up()));
      body.SetVelocity(dir * kSpeed);
      body.SetAngularVelocity({});
      const int steps = static_cast<int>(length / kSpeed / kDt);
      float lowest = 1e9f, slowest = 1e9f;
      engine::Vector3 last = car.transform().position();
      for (int s = 0; s < steps; ++s) {
        const float vy = body.velocity().y;
        body.SetVelocity(dir * kSpeed + engine::Vector3{0, vy, 0});
        Frames(1, kDt);
        const engine::Vector3 p = car.transform().position();
        lowest = std::min(lowest, p.y);
        if (s > 5) slowest = std::min(slowest, engine::Vector3::Dot(p - last, dir) / kDt);
        last = p;
      }
      const std::string where = std::string(road.alongZ ? "north-south" : "east-west") + " road at " +
                                std::to_string(road.offset) + (positive ? " forwards" : " backwards");
      EXPECT_GT(lowest, 0.45f) << where << ": the car sank into the road";
      EXPECT_GT(slowest, kSpeed * 0.95f) << where << ": something the driver cannot see held the car back";
      const double travelled = engine::Vector3::Dot(
          car.transform().position() - engine::Vector3{static_cast<float>(a.x), 0, static_cast<float>(a.z)}, dir);
      // Tyre-less, the box loses a little to friction in each step before its speed is set again.
      EXPECT_GT(travelled, 0.97 * steps * kSpeed * kDt) << where << ": the car did not get through";
    }
}

TEST_F(CityDrive, DrawnGeometryComesInTilesSoWhatIsOutOfViewIsCulled) {
  const engine::SceneObject* meshes = world.Find("City/Meshes");
  ASSERT_NE(meshes, nullptr);
  const auto renderers = meshes->GetComponentsInChildren<engine::MeshRenderer>();
  ASSERT_GT(renderers.size(), 50u);
  int lamps = 0;
  for (const engine::MeshRenderer* r : renderers) {
    const std::string& name = r->sceneObject().name();
    // The flat ground layers are a handful of quads each; everything else is cut at the tile lines.
    if (name == "City_Asphalt" || name == "City_Grass" || name == "City_Sand") continue;
    const engine::Vector3 size = r->bounds().size();
    EXPECT_LE(std::max(size.x, size.z), 300.0f) << name << " spans more than a tile";
    if (name.starts_with("City_Lamp")) {
      ++lamps;
      EXPECT_GT(r->maxDrawDistance, 0.0f) << name << " is a small prop drawn at any distance";
    }
  }
  EXPECT_GT(lamps, 0);
}

TEST_F(CityDrive, ACarDrivenOffTheCityOnAnySideIsStoppedByTheWallAtItsEdge) {
  constexpr float kSpeed = 50.0f / 3.6f, kDt = 0.02f;
  engine::SceneObject& car = ProbeCarInTheBareCity();
  engine::RigidBody& body = *car.GetComponent<engine::RigidBody>();
  const float rim = static_cast<float>(CityLayout::kOuterGround);
  struct Side {
    const char* name;
    engine::Vector3 dir;
  };
  // From the middle of the ring road straight out over the grass, south first: that is where cars fell.
  const Side sides[] = {{"south", {0, 0, -1}}, {"north", {0, 0, 1}}, {"west", {-1, 0, 0}}, {"east", {1, 0, 0}}};
  for (const Side& side : sides) {
    SCOPED_TRACE(side.name);
    const engine::Vector3 start = side.dir * static_cast<float>(CityLayout::LineOffset(CityLayout::kLines - 1));
    car.transform().SetPosition(start + engine::Vector3{0, 0.65f, 0});
    car.transform().SetRotation(engine::Quaternion::LookRotation(side.dir, engine::Vector3::up()));
    body.SetVelocity(side.dir * kSpeed);
    body.SetAngularVelocity({});
    // Long enough to have crossed the grass and gone on 100 m past its rim.
    const int steps = static_cast<int>((rim + 100 - 500) / kSpeed / kDt);
    float lowest = 1e9f, farthest = 0;
    for (int s = 0; s < steps; ++s) {
      const float vy = body.velocity().y;
      body.SetVelocity(side.dir * kSpeed + engine::Vector3{0, vy, 0});
      Frames(1, kDt);
      const engine::Vector3 p = car.transform().position();
      lowest = std::min(lowest, p.y);
      farthest = std::max(farthest, engine::Vector3::Dot(p, side.dir));
    }
    EXPECT_GT(farthest, rim - 10) << "the car did not reach the edge";
    EXPECT_LT(farthest, rim) << "the car went through the edge";
    EXPECT_GT(lowest, 0.45f) << "the car fell";
  }
}
