// bench_engine: the cost of the object model's frame against a plain loop over the same components,
// routine scheduling (a frame, and finishing one routine among many), and the store's atomic save
// against a plain write of the same JSON text.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "BenchMain.h"
#include "engine/core/World.h"
#include "engine/storage/FileUtil.h"
#include "engine/storage/KeyValueStore.h"

namespace {

// A component with a little work per frame, so the loop overhead is what differs.
class Spinner : public engine::Component {
 public:
  CD_COMPONENT(Spinner, engine::Component)
  float angle = 0;
  void Update() override { angle += 0.5f * engine::Time::deltaTime(); }
};

void BM_FrameOfObjects(benchmark::State& state) {
  engine::World world;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) world.CreateObject("o").AddComponent<Spinner>();
  world.Step(0.016f);
  for (auto _ : state) world.Step(0.016f);
}
BENCHMARK(BM_FrameOfObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PlainVectorOfComponents(benchmark::State& state) {
  engine::World world;  // Time::deltaTime() reads the world's clock in both cases
  const int n = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Spinner>> spinners;
  for (int i = 0; i < n; ++i) spinners.push_back(std::make_unique<Spinner>());
  for (auto _ : state) {
    for (auto& s : spinners) s->Update();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainVectorOfComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Waiter : public engine::Component {
 public:
  CD_COMPONENT(Waiter, engine::Component)
  engine::Routine Wait() {
    for (;;) co_await engine::WaitForSeconds(3600);
  }
  engine::Routine Done() { co_return; }
};

// A frame while 10,000 routines wait for a time that does not come.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  engine::World world;
  const int n = static_cast<int>(state.range(0));
  auto& w = world.CreateObject("w").AddComponent<Waiter>();
  for (int i = 0; i < n; ++i) w.StartRoutine(w.Wait());
  world.Step(0.016f);
  for (auto _ : state) world.Step(0.016f);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A routine that starts and finishes at once while `n` others wait: finishing must not look at them.
void BM_RoutineFinishAmongWaiting(benchmark::State& state) {
  engine::World world;
  const int n = static_cast<int>(state.range(0));
  auto& w = world.CreateObject("w").AddComponent<Waiter>();
  for (int i = 0; i < n; ++i) w.StartRoutine(w.Wait());
  for (auto _ : state) w.StartRoutine(w.Done());
}
BENCHMARK(BM_RoutineFinishAmongWaiting)->Arg(0)->Arg(10000);

void BM_EmptyFrame(benchmark::State& state) {
  engine::World world;
  world.CreateObject("w").AddComponent<Waiter>();
  for (auto _ : state) world.Step(0.016f);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

constexpr int kKeys = 1000;

struct BenchDir {
  BenchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "citydrive-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data()) != nullptr) path = tmpl;
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

void Fill(engine::KeyValueStore& store) {
  for (int i = 0; i < kKeys; ++i) {
    const std::string key = "key_" + std::to_string(i);
    switch (i % 3) {
      case 0: store.SetInt(key, i * 37); break;
      case 1: store.SetFloat(key, static_cast<float>(i) * 0.125f); break;
      default: store.SetString(key, "value 值 " + std::to_string(i)); break;
    }
  }
}

void BM_KeyValueStoreSave_1000(benchmark::State& state) {
  BenchDir dir;
  engine::KeyValueStore store(dir.path / "prefs.json");
  Fill(store);
  for (auto _ : state) {
    if (!store.Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_KeyValueStoreSave_1000);

void BM_PlainOfstream_1000(benchmark::State& state) {
  BenchDir dir;
  const auto file = dir.path / "prefs.json";
  std::string text;
  {
    engine::KeyValueStore store(file);
    Fill(store);
    store.Save();
    engine::FileUtil::ReadText(file, text);
  }
  for (auto _ : state) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_PlainOfstream_1000);

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(
      argc, argv,
      {{"object_model_frame_10000", "BM_FrameOfObjects/10000", "BM_PlainVectorOfComponents/10000"},
       {"waiting_routines_frame_10000", "BM_FrameWithWaitingRoutines/10000", "BM_EmptyFrame"},
       {"routine_finish_among_10000", "BM_RoutineFinishAmongWaiting/10000", "BM_RoutineFinishAmongWaiting/0"},
       {"kvstore_save_1000", "BM_KeyValueStoreSave_1000", "BM_PlainOfstream_1000"}});
}
