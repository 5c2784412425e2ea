/*
 * Random draws go through the platform's source, with the chance and pick forms built on the
 * integer draw; the rest is small float arithmetic.
 */
#include "helpers/zell/utils/Math.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Zell {

int32_t Math::Random(int32_t min, int32_t max) {
  if (max < min) return min;
  // Range64 gets one past max as its end, in 64 bits so that adding 1 to INT32_MAX does not
  // overflow.
  return static_cast<int32_t>(platform::Random::Range64(min, static_cast<int64_t>(max) + 1));
}

float Math::Random(float min, float max) { return platform::Random::Range(min, max); }

int32_t Math::Random(std::span<const int32_t> values) {
  // Random(0, -1) would answer 0, an index an empty array does not have.
  if (values.empty()) {
    platform::Log::Warning("Zell.Math.Random: no values to choose from");
    return 0;
  }
  return values[static_cast<size_t>(Random(0, static_cast<int32_t>(values.size()) - 1))];
}

// A probability of 50 passes on draws 0 to 49; 0 or less never passes.
bool Math::Probably(int32_t probability) { return Random(0, 100) < probability; }

float Math::Cos(float v) { return std::cos(v); }
float Math::Sin(float v) { return std::sin(v); }
float Math::Atan2(float x, float y) { return std::atan2(x, y); }
float Math::Rad2Deg(float radians) { return radians * (180.0f / std::numbers::pi_v<float>); }
float Math::Deg2Rad(float degrees) { return degrees * (std::numbers::pi_v<float> / 180.0f); }
float Math::Pow(float value, float pow) { return std::pow(value, pow); }

float Math::Lerp(float min, float max, float value) {
  value = Range(value, 0.0f, 1.0f);
  return min + (max - min) * value;
}

float Math::Floor(float v) { return std::floor(v); }

float Math::Round(float v) {
  const float f = std::floor(v);
  const float diff = v - f;
  if (diff > 0.5f) return f + 1;
  if (diff < 0.5f) return f;
  // 2.5 gives 2 and 3.5 gives 4; for -2.5 the floor is -3, odd, so the answer is -2.
  return std::fmod(f, 2.0f) == 0 ? f : f + 1;
}

}  // namespace Zell
