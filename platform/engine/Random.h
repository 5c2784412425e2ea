#pragma once
#include <cstdint>
#include <random>

namespace platform {

// The one random source of the process. Seeded once (--seed, or a test);
// never re-seeded per call, so draws within one tick differ.
class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t seed();
  // Integers: a included, b excluded (a when b <= a).
  static int Range(int a, int b);
  static int64_t Range64(int64_t a, int64_t b);
  // Reals: both ends included.
  static float Range(float a, float b);
  static double RangeDouble(double a, double b);
  static float Value();  // [0, 1]
  static std::mt19937_64& engine();
};

}  // namespace platform
