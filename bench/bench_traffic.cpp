// bench_traffic: one frame of six traffic cars driving their lanes, beside six bare four-wheel rigs stepped the
// same way in the same run; the spawner's upkeep and check for pools of 30, 120 and 480 cars (it must grow
// with the pool, not its square); and a path query with its corners across the shipped city's navigation mesh
// beside the straight-line distance between the same two points.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "engine/core/Assets.h"
#include "engine/core/Layers.h"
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

namespace {

constexpr float kDt = 0.02f;
constexpr int kCars = 6;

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
  state.SetItemsProcessed(state.iterations() * kCars);
}
BENCHMARK(BM_TrafficFrame)->Unit(benchmark::kMicrosecond);

void BM_BareRigs(benchmark::State& state) {
  engine::World world;
  Ground(world);
  for (int i = 0; i < kCars; ++i) {
    auto& root = world.CreateObject("Rig");
    root.transform().SetPosition({i * 30.0f, 0.2f, -495});
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.center = {0, 0.8f, 0};
    box.size = {1.8f, 0.7f, 4.4f};
    root.AddComponent<engine::RigidBody>().mass = 1350;
    const engine::Vector3 spots[4] = {
        {-0.8f, 0.45f, 1.4f}, {0.8f, 0.45f, 1.4f}, {-0.8f, 0.45f, -1.4f}, {0.8f, 0.45f, -1.4f}};
    for (int w = 0; w < 4; ++w) {
      auto& o = root.CreateChild("Wheel");
      o.transform().SetLocalPosition(spots[w]);
      auto& wc = o.AddComponent<engine::WheelCollider>();
      wc.radius = 0.33f;
      wc.suspensionDistance = 0.2f;
      wc.motorTorque = w >= 2 ? 150.0f : 0.0f;
      if (w == 0) wc.ConfigureVehicleSubsteps(5, 9, 6);  // as the traffic car sets its wheels
    }
  }
  world.Run(100, kDt);
  for (auto _ : state) world.Run(1, kDt);
  state.SetItemsProcessed(state.iterations() * kCars);
}
BENCHMARK(BM_BareRigs)->Unit(benchmark::kMicrosecond);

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
                     {{"traffic_frame_vs_bare_rigs", "BM_TrafficFrame", "BM_BareRigs"},
                      {"pool_upkeep_480_vs_120", "BM_PoolUpkeep/480", "BM_PoolUpkeep/120"},
                      {"pool_upkeep_120_vs_30", "BM_PoolUpkeep/120", "BM_PoolUpkeep/30"},
                      {"cross_city_path_vs_straight_line", "BM_CrossCityPath", "BM_StraightLine"},
                      {"cross_city_path_vs_traffic_frame", "BM_CrossCityPath", "BM_TrafficFrame"}});
}
