// Target: bench_storage. Cost of the store's atomic save (temp file, fsync, rename) against a plain write
// of the same JSON text, measured in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <cstdio>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/FileUtil.h"
#include "engine/storage/KeyValueStore.h"

namespace {

constexpr int kKeys = 1000;

struct BenchDir {
  BenchDir() {
    // mkdtemp overwrites the trailing X characters in place, so the template has to be a mutable
    // string; path is set only on success.
    std::string tmpl = (std::filesystem::temp_directory_path() / "citydrive-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data()) != nullptr) path = tmpl;
  }
  ~BenchDir() {
    // The error_code overload reports failure without throwing, which matters in a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

// Cycles through three value types by i % 3: key_1 is the float 0.125, key_2 a string with a
// multi-byte character, key_3 the int 111.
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
    // The store writes the text once and it is read back, so the timed loop writes the store's own
    // output. The scope ends the store's life before timing starts.
    engine::KeyValueStore store(file);
    Fill(store);
    store.Save();
    engine::FileUtil::ReadText(file, text);
  }
  for (auto _ : state) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a late write error shows in the check below.
    out.close();
    if (!out) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_PlainOfstream_1000);

// Keeps the console table and remembers each benchmark's time per iteration for the ratio line.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  // Keeps only successful iteration runs, not aggregates such as means; with repetitions the last
  // one wins.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetConsoleEnabled(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto ours = reporter.times.find("BM_KeyValueStoreSave_1000");
  const auto base = reporter.times.find("BM_PlainOfstream_1000");
  // A command-line filter can leave either benchmark out, and then no ratio is printed. Times of
  // 300 and 100 would print 3.000.
  if (ours != reporter.times.end() && base != reporter.times.end() && base->second > 0)
    std::printf("ratio kvstore_save_1000 %.3f\n", ours->second / base->second);
  return 0;
}
