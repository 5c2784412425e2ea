#pragma once
#include <cstdint>
#include <span>

namespace Zell {

// Random draws from the platform's seeded source, and small arithmetic. The
// non-integer members work in 32-bit floats, double arguments included.
class Math {
 public:
  // Both ends included.
  static int32_t Random(int32_t min, int32_t max);
  static float Random(float min, float max);
  static float Random(double min, double max) {
    return Random(static_cast<float>(min), static_cast<float>(max));
  }
  // A uniformly chosen element; an empty array logs and answers 0.
  static int32_t Random(std::span<const int32_t> values);
  // `probability` in percent, drawn against 0..100 (101 values).
  static bool Probably(int32_t probability);

  static int32_t Abs(int32_t v) { return v < 0 ? -v : v; }
  static float Abs(float v) { return v < 0 ? -v : v; }
  static float Abs(double v) { return Abs(static_cast<float>(v)); }
  static int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static float Max(double a, double b) { return Max(static_cast<float>(a), static_cast<float>(b)); }
  static int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
  static float Min(float a, float b) { return a < b ? a : b; }
  static float Min(double a, double b) { return Min(static_cast<float>(a), static_cast<float>(b)); }
  static int32_t Range(int32_t num, int32_t min, int32_t max) {
    return num < min ? min : num > max ? max : num;
  }
  static float Range(float num, float min, float max) { return num < min ? min : num > max ? max : num; }
  static float Cos(float v);
  static float Sin(float v);
  // The angle whose tangent is x over y.
  static float Atan2(float x, float y);
  static float Rad2Deg(float radians);
  static float Deg2Rad(float degrees);
  static float Pow(float value, float pow);
  static float Lerp(float min, float max, float value);
  static float Floor(float v);
  // Halves go to the even neighbour.
  static float Round(float v);
};

}  // namespace Zell
