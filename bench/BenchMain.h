#pragma once
// Shared main for the benchmark programs: runs Google Benchmark, then prints one
// `ratio <name> <ours / baseline>` line per comparison from the times measured in this run.
// Unless asked otherwise, each benchmark runs three times with the runs of all benchmarks shuffled together,
// and a ratio takes each side's fastest run: on a shared machine a slow spell then lands on no one side.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace bench {

struct Ratio {
  std::string name;
  std::string ours;  // benchmark name, e.g. "BM_Frame/10000"
  std::string baseline;
};

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
        const double t = r.GetAdjustedRealTime();
        auto [it, fresh] = times.emplace(r.benchmark_name(), t);
        if (!fresh && t < it->second) it->second = t;
      }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

// `ratio <name> <(ours - minus) / baseline>`: what `ours` adds to `minus`, in units of the baseline.
struct Difference {
  std::string name;
  std::string ours;
  std::string minus;
  std::string baseline;
};

inline int Main(int argc, char** argv, const std::vector<Ratio>& ratios,
                const std::vector<Difference>& differences = {}) {
  engine::Log::SetConsoleEnabled(false);
  std::vector<char*> args(argv, argv + argc);
  bool repetitionsGiven = false;
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]).starts_with("--benchmark_repetitions")) repetitionsGiven = true;
  char repetitions[] = "--benchmark_repetitions=3";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char singles[] = "--benchmark_display_aggregates_only=false";
  if (!repetitionsGiven) {
    args.push_back(repetitions);
    args.push_back(interleave);
    args.push_back(singles);
  }
  args.push_back(nullptr);
  argc = static_cast<int>(args.size()) - 1;
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\033[0m\n");  // the console table may end inside a colour
  for (const Ratio& r : ratios) {
    auto ours = reporter.times.find(r.ours);
    auto base = reporter.times.find(r.baseline);
    if (ours != reporter.times.end() && base != reporter.times.end() && base->second > 0)
      std::printf("ratio %s %.3f\n", r.name.c_str(), ours->second / base->second);
  }
  for (const Difference& d : differences) {
    auto ours = reporter.times.find(d.ours);
    auto minus = reporter.times.find(d.minus);
    auto base = reporter.times.find(d.baseline);
    if (ours != reporter.times.end() && minus != reporter.times.end() && base != reporter.times.end() &&
        base->second > 0)
      std::printf("ratio %s %.3f\n", d.name.c_str(), (ours->second - minus->second) / base->second);
  }
  return 0;
}

}  // namespace bench
