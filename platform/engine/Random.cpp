/*
 * Draws from one process-wide generator, seeded by the system's random device until Seed is
 * called; the seed stays readable so that a sequence can be repeated.
 */
#include "platform/engine/Random.h"

namespace platform {
namespace {
uint64_t g_seed = std::random_device{}();
// Must stay below g_seed, which its initialiser reads.
std::mt19937_64 g_engine{g_seed};
}  // namespace

void Random::Seed(uint64_t seed) {
  g_seed = seed;
  g_engine.seed(seed);
}
uint64_t Random::seed() { return g_seed; }
std::mt19937_64& Random::engine() { return g_engine; }

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // The distribution includes both its bounds, so b - 1 keeps b out: Range(0, 3) gives 0, 1 or 2.
  return std::uniform_int_distribution<int>(a, b - 1)(g_engine);
}
int64_t Random::Range64(int64_t a, int64_t b) {
  if (b <= a) return a;
  return std::uniform_int_distribution<int64_t>(a, b - 1)(g_engine);
}
double Random::RangeDouble(double a, double b) {
  if (b <= a) return a;
  // [a, b]: draw on 53 bits and scale by the closed interval.
  double u = static_cast<double>(g_engine() >> 11) / static_cast<double>((1ULL << 53) - 1);
  return a + (b - a) * u;
}
float Random::Range(float a, float b) { return static_cast<float>(RangeDouble(a, b)); }
float Random::Value() { return static_cast<float>(RangeDouble(0.0, 1.0)); }

}  // namespace platform
