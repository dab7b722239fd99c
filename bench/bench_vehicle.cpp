// One frame of N full cars on the test ground beside N bare wheel-collider rigs of the same size, in one run.
// A full car does everything the game does for it each frame: body and wheel physics, drivetrain, sound
// (sources set and mixed), wheel-slip and exhaust particles, skid marks, lights and flares, wheel blur,
// calipers, dashboard, damage and level of detail. A bare rig is the physics wheel alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchCars.h"
#include "BenchMain.h"

namespace {

constexpr float kStep = 0.02f;

void BM_FullCars(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Assets::SetRoot(bench::AssetsRoot());
  engine::World world;
  bench::LoadGround(world);
  if (bench::SpawnCars(n).empty()) {
    state.SkipWithError("car template missing");
    return;
  }
  world.Run(50, kStep);  // settle on the suspension and pull away
  for (auto _ : state) world.Step(kStep);
  state.SetItemsProcessed(state.iterations() * n);
}
// A fixed count of steps (30 s of driving) keeps both sides on the same stretch of road.
BENCHMARK(BM_FullCars)->Arg(1)->Arg(10)->Arg(50)->Iterations(1500)->Unit(benchmark::kMicrosecond);

void BM_BareRigs(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Assets::SetRoot(bench::AssetsRoot());
  engine::World world;
  bench::LoadGround(world);
  bench::SpawnBareRigs(world, n);
  world.Run(50, kStep);
  for (auto _ : state) world.Step(kStep);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BareRigs)->Arg(1)->Arg(10)->Arg(50)->Iterations(1500)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::Ratio> ratios;
  for (int n : {1, 10, 50})
    ratios.push_back({"full_car_vs_bare_rig_" + std::to_string(n), "BM_FullCars/" + std::to_string(n) + "/iterations:1500",
                      "BM_BareRigs/" + std::to_string(n) + "/iterations:1500"});
  return bench::Main(argc, argv, ratios);
}
