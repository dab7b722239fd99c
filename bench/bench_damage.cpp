// bench_damage: nearest-vertex lookups on a 20,000-vertex body through the octree beside a linear scan; one
// collision's deformation of that body applied on the main thread and on the pool; the body's stored damage
// state saved and loaded in its JSON form; a frame of 10 dented full cars beside 10 intact ones and 10 bare
// wheel rigs, for what the dents add per car.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "BenchCars.h"
#include "BenchMain.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/storage/KeyValueStore.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_Damage.h"
#include "vehicle/Others/VEKO_DamageData.h"
#include "vehicle/Others/VEKO_Octree.h"
#include "vehicle/Settings/VEKO_Settings.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

namespace {

using engine::Vector3;

constexpr int kRings = 100, kSegments = 200;  // 20,000 vertices

// A rounded box the size of a car body (superellipsoid), vertices only.
std::shared_ptr<engine::Mesh> Body() {
  std::vector<Vector3> v;
  v.reserve(kRings * kSegments);
  // Raises the magnitude to the power and puts the sign back, because std::pow of a negative base
  // with a fractional exponent is NaN. With e = 0.3 values are pushed towards 1, so 0.5 becomes
  // about 0.81, which flattens the sides and leaves rounded edges.
  auto sp = [](float c, float e) { return std::copysign(std::pow(std::fabs(c), e), c); };
  for (int r = 0; r < kRings; ++r) {
    // The half-ring offset makes the latitudes run from -1.485 to 1.485, just short of a quarter
    // turn (about 1.571), so no ring collapses into a single point at the top or bottom and the
    // vertices stay distinct.
    const float lat = -1.5f + 3.0f * (r + 0.5f) / kRings;
    for (int s = 0; s < kSegments; ++s) {
      const float lon = 6.2831853f * s / kSegments;
      v.push_back({0.9f * sp(std::cos(lat), 0.3f) * sp(std::cos(lon), 0.3f), 0.7f + 0.6f * sp(std::sin(lat), 0.3f),
                   2.2f * sp(std::cos(lat), 0.3f) * sp(std::sin(lon), 0.3f)});
    }
  }
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(std::move(v));
  mesh->RecalculateBounds();
  return mesh;
}

// Picks 1000 random vertices and shifts each by up to 0.05 on every axis, so a query lies near the
// surface but rarely on a vertex. The fixed seed gives the octree and the linear scan the same
// points. The upper bound is size() - 1 because uniform_int_distribution includes both ends.
std::vector<Vector3> Queries(const engine::Mesh& mesh) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<size_t> pick(0, mesh.vertices().size() - 1);
  std::uniform_real_distribution<float> jitter(-0.05f, 0.05f);
  std::vector<Vector3> q;
  for (int i = 0; i < 1000; ++i)
    q.push_back(mesh.vertices()[pick(rng)] + Vector3{jitter(rng), jitter(rng), jitter(rng)});
  return q;
}

// The tree is filled before the timed loop, so only lookups are measured, 1000 of them per
// iteration.
void BM_OctreeNearest(benchmark::State& state) {
  auto mesh = Body();
  VEKO_Octree tree(mesh->bounds());
  for (const Vector3& v : mesh->vertices()) tree.Insert(v);
  const auto queries = Queries(*mesh);
  for (auto _ : state)
    for (const Vector3& p : queries) benchmark::DoNotOptimize(tree.FindNearestVertex(p));
}
BENCHMARK(BM_OctreeNearest)->Unit(benchmark::kMicrosecond);

// Uses the same mesh and queries as the octree case. One iteration is 1000 queries times 20,000
// vertices, or 20 million distance tests.
void BM_LinearNearest(benchmark::State& state) {
  auto mesh = Body();
  const auto queries = Queries(*mesh);
  for (auto _ : state)
    for (const Vector3& p : queries) {
      Vector3 best;
      // Starting at infinity lets the first vertex win at once; the strict comparison then keeps
      // the earliest vertex on a tie.
      float bestSqr = std::numeric_limits<float>::infinity();
      for (const Vector3& v : mesh->vertices())
        if (const float d = (v - p).sqrMagnitude(); d < bestSqr) {
          bestSqr = d;
          best = v;
        }
      benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_LinearNearest)->Unit(benchmark::kMicrosecond);

// A car with just the generated body and a damage component, held in its own world. The
// constructor sets the shared settings before it creates the car and runs one frame before any hit
// arrives. The car and damage pointers refer to components of objects in that world, so they are
// good only while the Rig lives.
struct Rig {
  engine::World world;
  VEKO_CarController* car = nullptr;
  VEKO_Damage* damage = nullptr;
  Rig() {
    engine::Log::SetConsoleEnabled(false);
    engine::Assets::SetRoot(std::string(CITYDRIVE_SOURCE_DIR) + "/assets");
    engine::KeyValueStore::SetSharedPath(std::filesystem::temp_directory_path() / "bench_damage_prefs.json");
    VEKO_Settings::Instance()->multithreading = false;
    VEKO_SceneManager::Instance();
    auto& root = world.CreateObject("Car");
    // Without gravity the car does not fall, as there is no ground here and Hit uses a fixed
    // contact point.
    root.AddComponent<engine::RigidBody>().useGravity = false;
    car = &root.AddComponent<VEKO_CarController>();
    root.CreateChild("Body").AddComponent<engine::MeshFilter>().SetSharedMesh(Body());
    damage = &root.CreateChild("Damage").AddComponent<VEKO_Damage>();
    damage->saveName = "Bench";
    world.Run(1, 0.02f);
  }
  // Hands a made-up collision straight to the damage component, with no physics contact behind it.
  // The point lies at z = 2.2, the front end of the generated body, and the impulse points along
  // -z, into it.
  void Hit() {
    engine::Collision c;
    c.impulse = {0, 0, -40000};
    c.contacts.push_back({});
    c.contacts[0].point = {0.3f, 0.8f, 2.2f};
    damage->OnCollision(c);
  }
};

// One collision recorded and given to the mesh in the next frame.
void DeformOnce(benchmark::State& state, bool pool) {
  Rig rig;
  VEKO_SceneManager::Instance()->mutlithreadingSupported = pool;
  for (auto _ : state) {
    rig.Hit();
    // At least one frame runs per hit even if no worker pass is pending, so the time includes the
    // frame itself; BM_BareFrame gives that share.
    do {
      rig.world.Run(1, 0.02f);
    } while (rig.damage->WorkerPassesPending());
  }
  // The scene manager is shared between benchmarks, so the flag is put back for those that run
  // later.
  VEKO_SceneManager::Instance()->mutlithreadingSupported = false;
}
void BM_DeformMain(benchmark::State& state) { DeformOnce(state, false); }
void BM_DeformPool(benchmark::State& state) { DeformOnce(state, true); }
BENCHMARK(BM_DeformMain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeformPool)->Unit(benchmark::kMicrosecond);

void BM_SaveDamage(benchmark::State& state) {
  Rig rig;
  rig.Hit();
  rig.world.Run(1, 0.02f);
  for (auto _ : state) VEKO_DamageData::SaveDamageRaw(rig.car, "Bench");
}
BENCHMARK(BM_SaveDamage)->Unit(benchmark::kMillisecond);

void BM_LoadDamage(benchmark::State& state) {
  Rig rig;
  rig.Hit();
  rig.world.Run(1, 0.02f);
  // Stores a record first, under the same name, so the timed loads have something to read.
  VEKO_DamageData::SaveDamageRaw(rig.car, "Bench");
  for (auto _ : state) VEKO_DamageData::LoadDamageRaw(rig.car, "Bench");
}
BENCHMARK(BM_LoadDamage)->Unit(benchmark::kMillisecond);

void BM_ToJson(benchmark::State& state) {
  Rig rig;
  rig.Hit();
  rig.world.Run(1, 0.02f);
  // The damage data is filled once outside the loop, leaving only the conversion to JSON in the
  // timing.
  VEKO_Damage::DamageData d;
  d.Initialize(*rig.damage);
  for (auto _ : state) benchmark::DoNotOptimize(VEKO_DamageData::ToJson(d));
}
BENCHMARK(BM_ToJson)->Unit(benchmark::kMillisecond);

// The frame's own cost without any damage work, for scale.
void BM_BareFrame(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) rig.world.Run(1, 0.02f);
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond);

// 10 full cars driving; with `dented`, each has taken a hit at the front and its dents are in the mesh.
void CarsFrame(benchmark::State& state, bool dented) {
  engine::Log::SetConsoleEnabled(false);
  engine::Assets::SetRoot(bench::AssetsRoot());
  engine::KeyValueStore::SetSharedPath(std::filesystem::temp_directory_path() / "bench_damage_prefs.json");
  VEKO_Settings::Instance()->multithreading = false;
  engine::World world;
  bench::LoadGround(world);
  const auto cars = bench::SpawnCars(10);
  if (cars.empty()) {
    state.SkipWithError("car template missing");
    return;
  }
  // 50 steps of 0.02 s give the cars one second of driving before the hit.
  world.Run(50, 0.02f);
  if (dented) {
    for (VEKO_CarController* car : cars) {
      VEKO_Damage* damage = car->Damage();
      if (!damage) {
        state.SkipWithError("car without damage");
        return;
      }
      engine::Collision c;
      // The impulse and contact point are written in the car's own axes and turned into world
      // space, so each car is struck at its own front wherever it stands and faces.
      c.impulse = car->transform().TransformDirection({0, 0, -40000});
      c.contacts.push_back({});
      c.contacts[0].point = car->transform().TransformPoint({0.3f, 0.8f, 2.2f});
      damage->OnCollision(c);
    }
    bool pending = true;
    // Steps until no car has a pass pending, at most 200 steps (4 s), so a pass that never ends
    // cannot hang the benchmark. The first step always runs because pending starts true.
    for (int i = 0; i < 200 && pending; ++i) {
      world.Step(0.02f);
      pending = false;
      for (VEKO_CarController* car : cars) pending = pending || car->Damage()->WorkerPassesPending();
    }
  } else {
    // Matches the single step the dented side takes at the least, so both start timing after 51
    // steps when the dents finish at once.
    world.Run(1, 0.02f);
  }
  for (auto _ : state) world.Step(0.02f);
}
void BM_DentedCarsFrame(benchmark::State& state) { CarsFrame(state, true); }
void BM_IntactCarsFrame(benchmark::State& state) { CarsFrame(state, false); }
// The fixed count makes both sides cover the same 30 s of simulated driving. It also becomes part
// of the benchmark's name, so the names in main must change with it.
BENCHMARK(BM_DentedCarsFrame)->Iterations(1500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IntactCarsFrame)->Iterations(1500)->Unit(benchmark::kMicrosecond);

void BM_BareRigsFrame(benchmark::State& state) {
  engine::Assets::SetRoot(bench::AssetsRoot());
  engine::World world;
  bench::LoadGround(world);
  bench::SpawnBareRigs(world, 10);
  // 51 steps, the same lead-in as the intact cars: 50 and then 1.
  world.Run(51, 0.02f);
  for (auto _ : state) world.Step(0.02f);
}
BENCHMARK(BM_BareRigsFrame)->Iterations(1500)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(argc, argv,
                     {{"octree_vs_linear_nearest", "BM_OctreeNearest", "BM_LinearNearest"},
                      {"deform_pool_vs_main", "BM_DeformPool", "BM_DeformMain"},
                      {"deform_main_vs_bare_frame", "BM_DeformMain", "BM_BareFrame"}},
                     // 10 cars against 10 rigs: at most 1 means each dented car adds at most one rig step.
                     {{"dented_cars_added_per_bare_rig", "BM_DentedCarsFrame/iterations:1500",
                       "BM_IntactCarsFrame/iterations:1500", "BM_BareRigsFrame/iterations:1500"}});
}
