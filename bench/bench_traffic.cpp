// bench_traffic: one frame of the night city with six traffic cars, four police cars and three AI racers
// driving, beside the same city with thirteen bare four-wheel rigs; one frame of six traffic cars driving
// their lanes on open ground, beside six bare four-wheel rigs stepped the same way in the same run; the spawner's upkeep and check for pools of 30, 120 and 480 cars (it must grow
// with the pool, not its square); and a path query with its corners across the shipped city's navigation mesh
// beside the straight-line distance between the same two points; and the time to load that mesh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BenchCars.h"
#include "BenchMain.h"
#include "engine/core/Assets.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "traffic/Base/ZELM.h"
#include "traffic/Manager/ZELM_SceneManager.h"
#include "traffic/Network/ZELM_Lane.h"
#include "traffic/Spawner/ZELM_TrafficSpawner.h"
#include "traffic/Vehicle/ZELM_CarController.h"
#include "traffic/Network/ZELM_Waypoint.h"
#include "vehicle/AI/VEKO_AI.h"
#include "vehicle/AI/VEKO_AIWaypointsContainer.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kCars = 6;
// Each pair steps the same 60 s on both sides: a count picked per side from its speed would time the two
// over different stretches (the faster side's later frames are the cheaper ones).
constexpr int kFrames = 3000;

void Setup() {
  static const bool once = [] {
    engine::Assets::SetRoot(std::string(CITYDRIVE_SOURCE_DIR) + "/assets");
    engine::Layers::LoadTable(engine::Assets::PathOf("settings/TagsAndLayers.json"));
    return true;
  }();
  (void)once;
}

void Ground(engine::World& w) {
  auto& g = w.CreateObject("Ground");
  g.transform().SetPosition({0, -0.5f, 0});
  g.AddComponent<engine::BoxCollider>().size = {3000, 1, 3000};
}

// How many wheels stand on the ground at the end: a side whose cars fell or overturned measures nothing.
void Grounded(const engine::World& world, benchmark::State& state) {
  int n = 0;
  for (const engine::WheelCollider* wc : world.FindObjectsOfType<engine::WheelCollider>()) n += wc->isGrounded();
  state.counters["grounded_wheels"] = n;
}

// Six long parallel lanes north, 30 m apart, one car on each.
void BM_TrafficFrame(benchmark::State& state) {
  Setup();
  engine::World world;
  Ground(world);
  const char* types[] = {"ZELM_Sedan", "ZELM_Taxi", "ZELM_Van", "ZELM_Bus", "ZELM_Sports", "ZELM_Sedan"};
  for (int i = 0; i < kCars; ++i) {
    std::vector<engine::Vector3> pts;
    for (int k = 0; k <= 60; ++k) pts.push_back({i * 30.0f, 0, k * 25.0f - 500});
    ZELM_Lane& lane = ZELM::CreateNewLaneWithWaypoints(pts, 1.5f, 50);
    auto t = engine::Assets::Template(std::string("traffic/") + types[i]);
    engine::SceneObject* o = world.Instantiate(*t, {i * 30.0f, 0.2f, -495}, engine::Quaternion::identity());
    o->GetComponent<ZELM_CarController>()->SetWaypoint(lane.waypoints[1].get());
  }
  ZELM_SceneManager::Instance()->UpdateEverything();
  world.Run(100, kDt);  // under way
  for (auto _ : state) world.Run(1, kDt);
  Grounded(world, state);
  state.SetItemsProcessed(state.iterations() * kCars);
}
BENCHMARK(BM_TrafficFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_BareRigs(benchmark::State& state) {
  engine::World world;
  Ground(world);
  for (int i = 0; i < kCars; ++i) bench::BareRig(world, {i * 30.0f, 0.2f, -495}, engine::Quaternion::identity());
  world.Run(100, kDt);
  for (auto _ : state) world.Run(1, kDt);
  Grounded(world, state);
  state.SetItemsProcessed(state.iterations() * kCars);
}
BENCHMARK(BM_BareRigs)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// The pair above drives straight lanes only. Here six cars lap square circuits (straights, corners, braking)
// beside six rigs circling on their wheels.
constexpr int kLoopFrames = kFrames;

void BM_TrafficLoopFrame(benchmark::State& state) {
  Setup();
  engine::World world;
  Ground(world);
  const char* types[] = {"ZELM_Sedan", "ZELM_Taxi", "ZELM_Van", "ZELM_Bus", "ZELM_Sports", "ZELM_Sedan"};
  for (int i = 0; i < kCars; ++i) {
    const engine::Vector3 o{static_cast<float>(i) * 150.0f - 375, 0, 0};
    std::vector<engine::Vector3> pts;
    for (int side = 0; side < 4; ++side)
      for (int k = 0; k < 4; ++k) {
        const float a = -50 + 25.0f * static_cast<float>(k);
        const engine::Vector3 p[4] = {{-50, 0, a}, {a, 0, 50}, {50, 0, -a}, {-a, 0, -50}};
        pts.push_back(o + p[side]);
      }
    ZELM_Lane& lane = ZELM::CreateNewLaneWithWaypoints(pts, 1.5f, 50);
    ZELM::CloseCircuit(lane);
    auto t = engine::Assets::Template(std::string("traffic/") + types[i]);
    engine::SceneObject* car =
        world.Instantiate(*t, o + engine::Vector3{-50, 0.2f, -45}, engine::Quaternion::identity());
    car->GetComponent<ZELM_CarController>()->SetWaypoint(lane.waypoints[1].get());
  }
  ZELM_SceneManager::Instance()->UpdateEverything();
  world.Run(100, kDt);  // under way
  for (auto _ : state) world.Run(1, kDt);
  Grounded(world, state);
  state.SetItemsProcessed(state.iterations() * kCars);
}
BENCHMARK(BM_TrafficLoopFrame)->Iterations(kLoopFrames)->Unit(benchmark::kMicrosecond);

void BM_CirclingBareRigs(benchmark::State& state) {
  engine::World world;
  Ground(world);
  for (int i = 0; i < kCars; ++i)
    bench::BareRig(world, {static_cast<float>(i) * 150.0f - 375, 0.2f, 0}, engine::Quaternion::identity());
  for (engine::WheelCollider* wc : world.FindObjectsOfType<engine::WheelCollider>())
    if (wc->transform().localPosition().z > 0) wc->steerAngle = 8;  // front wheels: circles of some 20 m
  world.Run(100, kDt);
  for (auto _ : state) world.Run(1, kDt);
  Grounded(world, state);
  state.SetItemsProcessed(state.iterations() * kCars);
}
BENCHMARK(BM_CirclingBareRigs)->Iterations(kLoopFrames)->Unit(benchmark::kMicrosecond);

// ---- the night city ----

constexpr int kTraffic = 6, kPolice = 4, kRacers = 3, kCityCars = kTraffic + kPolice + kRacers;

// The shipped night city with its geometry, lanes, signals and managers on (so the player's car spawns and
// stands at the spawn on both sides); the spawner's pool, the lamps and the rest are off.
void LoadCity(engine::World& world) {
  Setup();
  engine::Json scene;
  engine::Assets::ReadJsonFile(engine::Assets::PathOf("scenes/Gameplay_night.json"), scene);
  world.LoadSceneFromJson(scene, "Gameplay_night", 2, "scenes/Gameplay_night.json");
  std::vector<engine::SceneObject*> off;
  for (engine::Scene* sc : world.loadedScenes())
    for (const auto& root : sc->roots())
      if (root->name() != "City" && root->name() != "Traffic" && root->name() != "Managers") off.push_back(root.get());
  for (engine::SceneObject* o : off) o->SetActive(false);
  for (const char* o : {"Traffic/ZELM_TrafficSpawner", "ZELM_TrafficVehiclesContainer"})
    if (engine::SceneObject* obj = world.Find(o)) obj->SetActive(false);
  ZELM_SceneManager::Instance()->UpdateEverything();
}

// Spots for the traffic and police: waypoints spread over the network, each with a next one ahead.
std::vector<ZELM_Waypoint*> Spots(int count) {
  std::vector<ZELM_Waypoint*> out;
  const auto& all = ZELM_SceneManager::Instance()->allWaypoints;
  const size_t stride = std::max<size_t>(all.size() / static_cast<size_t>(count + 1), 1);
  for (size_t i = stride / 2; i < all.size() && static_cast<int>(out.size()) < count; i += stride)
    if (ZELM_Waypoint* w = all[i].get(); w && w->nextWaypoint) out.push_back(w);
  return out;
}

engine::Quaternion Facing(const ZELM_Waypoint& w) {
  const engine::Vector3 d = w.nextWaypoint->transform().position() - w.transform().position();
  return engine::Quaternion::LookRotation(d.normalized(), engine::Vector3::up());
}

// Where the racers start: the race route's first stretch, one behind the other.
engine::Vector3 RacerStart(int i) { return {-12.0f * static_cast<float>(i), 0.5f, -1.75f}; }

// The first seconds after the start cost several times the later ones on both sides.
void BM_CityTrafficFrame(benchmark::State& state) {
  engine::World world;
  LoadCity(world);
  const std::vector<ZELM_Waypoint*> spots = Spots(kTraffic + kPolice);
  const char* types[] = {"traffic/ZELM_Sedan", "traffic/ZELM_Taxi", "traffic/ZELM_Van",
                         "traffic/ZELM_Bus", "traffic/ZELM_Sports", "traffic/ZELM_Sedan"};
  for (size_t i = 0; i < spots.size(); ++i) {
    const std::string name = i < kTraffic ? types[i] : "city/NAVO_PoliceCar";
    auto t = engine::Assets::Template(name);
    engine::SceneObject* o = world.Instantiate(*t, spots[i]->transform().position() + engine::Vector3{0, 0.2f, 0},
                                               Facing(*spots[i]));
    o->GetComponent<ZELM_CarController>()->SetWaypoint(spots[i]->nextWaypoint.get());
  }
  auto route = engine::Assets::Template("city/NAVO_RaceRoute");
  engine::SceneObject* r = world.Instantiate(*route, engine::Vector3::zero(), engine::Quaternion::identity());
  auto* waypoints = r->GetComponentInChildren<VEKO_AIWaypointsContainer>();
  auto racer = engine::Assets::Template("city/NAVO_RacerVehicle");
  for (int i = 0; i < kRacers; ++i) {
    engine::SceneObject* o = world.Instantiate(*racer, RacerStart(i), engine::Quaternion::Euler(0, 90, 0));
    if (auto* ai = o->GetComponentInChildren<VEKO_AI>(true)) {
      ai->waypointsContainer.Reset(waypoints);
      ai->sceneObject().SetActive(true);
    }
  }
  world.Run(100, kDt);  // under way
  for (auto _ : state) world.Run(1, kDt);
  state.counters["cars"] = static_cast<double>(spots.size() + kRacers);
  state.SetItemsProcessed(state.iterations() * kCityCars);
}
BENCHMARK(BM_CityTrafficFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);


void BM_CityBareRigs(benchmark::State& state) {
  engine::World world;
  LoadCity(world);
  const std::vector<ZELM_Waypoint*> spots = Spots(kTraffic + kPolice);
  for (ZELM_Waypoint* w : spots) bench::BareRig(world, w->transform().position() + engine::Vector3{0, 0.2f, 0}, Facing(*w));
  for (int i = 0; i < kRacers; ++i) bench::BareRig(world, RacerStart(i), engine::Quaternion::Euler(0, 90, 0));
  world.Run(100, kDt);
  for (auto _ : state) world.Run(1, kDt);
  state.counters["cars"] = static_cast<double>(spots.size() + kRacers);
  state.SetItemsProcessed(state.iterations() * kCityCars);
}
BENCHMARK(BM_CityBareRigs)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// The spawner's frame upkeep plus one check, with a pool of N cars of which six drive.
void BM_PoolUpkeep(benchmark::State& state) {
  Setup();
  const int n = static_cast<int>(state.range(0));
  engine::World world;
  Ground(world);
  for (int i = 0; i < 8; ++i) {
    std::vector<engine::Vector3> pts;
    for (int k = 0; k <= 20; ++k) pts.push_back({i * 20.0f - 70, 0, k * 20.0f - 200});
    ZELM::CreateNewLaneWithWaypoints(pts, 1.5f, 50);
  }
  ZELM_SceneManager::Instance()->UpdateEverything();
  auto& o = world.CreateObject("Spawner");
  o.SetActive(false);
  auto& s = o.AddComponent<ZELM_TrafficSpawner>();
  s.trafficVehicles.push_back({"traffic/ZELM_Sedan", n});
  s.followType = ZELM_TrafficSpawner::FollowType::Off;
  s.radius = 250;
  o.SetActive(true);
  world.Run(150, kDt);
  for (auto _ : state) {
    s.Update();
    s.Check();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PoolUpkeep)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);

std::shared_ptr<engine::NavMeshData> CityMesh() {
  Setup();
  std::ifstream in(engine::Assets::PathOf("traffic/Gameplay_night.navmesh"), std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return engine::NavMeshData::Deserialize(bytes);
}

const engine::Vector3 kFrom{-495, 0, -500}, kTo{500, 0, 495};

void BM_CrossCityPath(benchmark::State& state) {
  auto mesh = CityMesh();
  if (!mesh) {
    state.SkipWithError("the shipped navigation mesh does not load");
    return;
  }
  engine::NavMeshPath path;
  for (auto _ : state) {
    mesh->CalculatePath(kFrom, kTo, path);
    benchmark::DoNotOptimize(path.Length());
  }
  state.counters["corners"] = static_cast<double>(path.corners.size());
  state.counters["complete"] = path.status == engine::NavMeshPathStatus::PathComplete;
}
BENCHMARK(BM_CrossCityPath)->Unit(benchmark::kMicrosecond);

// Reading the shipped city's stored mesh, with everything a load prepares for its queries.
void BM_LoadCityMesh(benchmark::State& state) {
  Setup();
  std::ifstream in(engine::Assets::PathOf("traffic/Gameplay_night.navmesh"), std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (auto _ : state) benchmark::DoNotOptimize(engine::NavMeshData::Deserialize(bytes));
}
BENCHMARK(BM_LoadCityMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StraightLine(benchmark::State& state) {
  engine::Vector3 a = kFrom, b = kTo;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(engine::Vector3::Distance(a, b));
  }
}
BENCHMARK(BM_StraightLine);

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(argc, argv,
                     {{"city_frame_6_traffic_4_police_3_racers_vs_13_bare_rigs", "BM_CityTrafficFrame/iterations:3000",
                       "BM_CityBareRigs/iterations:3000"},
                      {"open_ground_6_traffic_vs_6_bare_rigs", "BM_TrafficFrame/iterations:3000", "BM_BareRigs/iterations:3000"},
                      {"loops_6_traffic_vs_6_circling_bare_rigs", "BM_TrafficLoopFrame/iterations:3000",
                       "BM_CirclingBareRigs/iterations:3000"},
                      {"pool_upkeep_480_vs_120", "BM_PoolUpkeep/480", "BM_PoolUpkeep/120"},
                      {"pool_upkeep_120_vs_30", "BM_PoolUpkeep/120", "BM_PoolUpkeep/30"},
                      {"cross_city_path_vs_straight_line", "BM_CrossCityPath", "BM_StraightLine"},
                      {"cross_city_path_vs_city_frame", "BM_CrossCityPath", "BM_CityTrafficFrame/iterations:3000"}});
}
