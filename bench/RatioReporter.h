#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace plonq::bench {

// Console output plus one closing line: the fastest repetition of `measured`
// against the fastest of `baseline`, and whether it is within `limit`.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter(std::string baseline, std::string measured, std::string label, double limit)
      : baseline_(std::move(baseline)),
        measured_(std::move(measured)),
        label_(std::move(label)),
        limit_(limit) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      auto [it, fresh] = times_.emplace(r.run_name.function_name, r.GetAdjustedRealTime());
      if (!fresh) it->second = std::min(it->second, r.GetAdjustedRealTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto base = times_.find(baseline_);
    auto measured = times_.find(measured_);
    if (base == times_.end() || measured == times_.end() || base->second <= 0) return;
    double ratio = measured->second / base->second;
    std::printf("%s ratio (fastest repetitions): %.3f (aim %.2f) %s\n", label_.c_str(), ratio, limit_,
                ratio <= limit_ ? "ok" : "OVER");
  }

 private:
  std::string baseline_, measured_, label_;
  double limit_;
  std::map<std::string, double> times_;
};

// The whole main of a ratio benchmark, with the game's log off.
inline int RunRatioBenchmarks(int argc, char** argv, RatioReporter& reporter) {
  platform::Log::SetEnabled(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace plonq::bench
