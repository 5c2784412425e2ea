#include "helpers/math/M_Mathf.h"

#include <algorithm>
#include <cstdio>

namespace Zorvy::Helper {
namespace {

std::function<double()>& DrawHook() {
  static std::function<double()> hook;
  return hook;
}

}  // namespace

void M_Mathf::SetUnitDraw(std::function<double()> draw) { DrawHook() = std::move(draw); }

double M_Mathf::NextUnit() {
  if (auto& hook = DrawHook()) return hook();
  // 53 random bits over 2^53: 1 itself is never drawn, so a weight-0 last
  // choice cannot win while another weight is above 0.
  return static_cast<double>(platform::Random::engine()() >> 11) * 0x1.0p-53;
}

std::string M_Mathf::FormatNum(double num, const std::vector<std::string>& units) {
  if (units.empty()) {
    platform::Log::Warning("M_Mathf.FormatNum: no units given");
    return "";
  }
  if (!std::isfinite(num)) {
    platform::Log::Warning("M_Mathf.FormatNum: the number is not finite");
    return "";
  }
  size_t divisions = 0;
  while (num >= 1000) {
    num /= 1000;
    ++divisions;
  }
  // Round-to-nearest is the default mode, which takes halves to the even neighbour.
  const float rounded = std::nearbyint(static_cast<float>(num));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(rounded));
  std::string digits = buffer;
  if (digits == "-0") digits = "0";
  return digits + units[std::min(divisions, units.size() - 1)];
}

}  // namespace Zorvy::Helper
