#pragma once
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>

namespace Zorvy::Helper {

// Balance and counter arithmetic that cannot overflow: computed wide and clamped to the range of the
// result type, so a saved balance at a limit, or a huge designer value, gives the limit instead of
// undefined behaviour. Caps of the game's own (the coin ceiling and the like) apply after these.
struct SafeSum {
  template <std::integral To = std::int32_t>
  static constexpr To Clamp(std::int64_t v) {
    if constexpr (sizeof(To) >= sizeof(std::int64_t)) {
      return static_cast<To>(v);
    } else {
      return static_cast<To>(
          std::clamp<std::int64_t>(v, std::numeric_limits<To>::min(), std::numeric_limits<To>::max()));
    }
  }
  // a + b, clamped to To.
  template <std::integral To = std::int32_t>
  static constexpr To Add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
      return b > 0 ? std::numeric_limits<To>::max() : std::numeric_limits<To>::min();
    return Clamp<To>(sum);
  }
  // a * b, clamped to To.
  template <std::integral To = std::int32_t>
  static constexpr To Mul(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
      return (a < 0) != (b < 0) ? std::numeric_limits<To>::min() : std::numeric_limits<To>::max();
    return Clamp<To>(product);
  }
};

}  // namespace Zorvy::Helper
