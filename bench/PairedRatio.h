#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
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
  double baselineNs = 0, measuredNs = 0;  // median time of one step of each
  int rounds = 0;

  // `baseline` and `measured` each run one step per call; `steps` of them make a round.
  template <class Baseline, class Measured>
  static PairedRatio Run(Baseline&& baseline, Measured&& measured, int rounds, int steps) {
    using Clock = std::chrono::steady_clock;
    const auto time = [steps](auto& step) {
      const auto start = Clock::now();
      for (int i = 0; i < steps; ++i) step();
      return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / steps;
    };
    std::vector<double> ratios, base, meas;
    for (int r = 0; r < rounds; ++r) {
      double b = 0, m = 0;
      if (r % 2 == 0) {
        b = time(baseline);
        m = time(measured);
      } else {
        m = time(measured);
        b = time(baseline);
      }
      if (b <= 0) continue;
      ratios.push_back(m / b);
      base.push_back(b);
      meas.push_back(m);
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
    out.baselineNs = at(base, 0.5);
    out.measuredNs = at(meas, 0.5);
    return out;
  }

  // One line: "<label>: median R (middle half a-b, all c-d, N rounds; aim L) ok|OVER".
  void Print(const std::string& label, double aim) const {
    std::printf(
        "%s ratio (median of %d paired rounds): %.3f (middle half %.3f-%.3f, all %.3f-%.3f; %.0f ns vs %.0f "
        "ns "
        "a step; aim %.2f) %s\n",
        label.c_str(), rounds, median, low, high, min, max, measuredNs, baselineNs, aim,
        rounds > 0 && median <= aim ? "ok" : "OVER");
    std::fflush(stdout);
  }
};

}  // namespace plonq::bench
