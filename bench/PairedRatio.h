#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace plonq::bench {

// A ratio that a loaded machine cannot bend much: the baseline and the measured workload run in
// short rounds one right after the other, so each pair of rounds meets the same load, and the ratio
// is the median of the pairs' ratios. The order inside a pair alternates, so neither side always
// runs first (warm or cold).
struct PairedRatio {
  double median = 0, low = 0, high = 0;  // median and the middle half's bounds (quartiles)
  double min = 0, max = 0;
  double cpuMedian = 0;                   // the same on the thread's CPU time: what preemption cannot bend
  double baselineNs = 0, measuredNs = 0;  // median wall time of one step of each
  int rounds = 0;

  // `baseline` and `measured` each run one step per call. A round is `steps` measured steps and as
  // many baseline steps as take about as long (found from a first pair of rounds), so both halves of
  // a pair meet the machine's load over the same stretch of time.
  template <class Baseline, class Measured>
  static PairedRatio Run(Baseline&& baseline, Measured&& measured, int rounds, int steps) {
    using Clock = std::chrono::steady_clock;
    struct Time {
      double wall, cpu;  // ns a step
    };
    const auto cpuNow = [] {
      timespec ts{};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
      return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
    };
    const auto time = [&](auto& step, int n) {
      const double cpu0 = cpuNow();
      const auto start = Clock::now();
      for (int i = 0; i < n; ++i) step();
      const double wall = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
      return Time{wall / n, (cpuNow() - cpu0) / n};
    };
    const Time b0 = time(baseline, steps), m0 = time(measured, steps);
    const int baseSteps =
        b0.cpu > 0 ? std::clamp(static_cast<int>(steps * m0.cpu / b0.cpu), steps, steps * 100) : steps;
    std::vector<double> ratios, cpuRatios, base, meas;
    for (int r = 0; r < rounds; ++r) {
      Time b{}, m{};
      if (r % 2 == 0) {
        b = time(baseline, baseSteps);
        m = time(measured, steps);
      } else {
        m = time(measured, steps);
        b = time(baseline, baseSteps);
      }
      if (b.wall <= 0 || b.cpu <= 0) continue;
      ratios.push_back(m.wall / b.wall);
      cpuRatios.push_back(m.cpu / b.cpu);
      base.push_back(b.wall);
      meas.push_back(m.wall);
    }
    PairedRatio out;
    out.rounds = static_cast<int>(ratios.size());
    if (ratios.empty()) return out;
    const auto at = [](std::vector<double> v, double q) {
      std::sort(v.begin(), v.end());
      return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
    };
    out.median = at(ratios, 0.5);
    out.low = at(ratios, 0.25);
    out.high = at(ratios, 0.75);
    out.min = at(ratios, 0);
    out.max = at(ratios, 1);
    out.cpuMedian = at(cpuRatios, 0.5);
    out.baselineNs = at(base, 0.5);
    out.measuredNs = at(meas, 0.5);
    return out;
  }

  // One line: the wall-time median with its middle half and extremes, the CPU-time median, the
  // steps' times and the aim.
  void Print(const std::string& label, double aim) const {
    std::printf(
        "%s ratio (median of %d paired rounds): %.3f (middle half %.3f-%.3f, all %.3f-%.3f; on CPU time "
        "%.3f; %.0f ns vs %.0f ns a step; aim %.2f) %s\n",
        label.c_str(), rounds, median, low, high, min, max, cpuMedian, measuredNs, baselineNs, aim,
        rounds > 0 && median <= aim ? "ok" : "OVER");
    std::fflush(stdout);
  }
};

}  // namespace plonq::bench
