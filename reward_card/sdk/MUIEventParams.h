#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace Quenbrook::Sdk::Event {

// An event's parameters; the SDK itself only fills bool_param1.
struct MUIEventParams {
  int32_t int_param1 = 0;
  int32_t int_param2 = 0;
  int64_t long_param1 = 0;
  int64_t long_param2 = 0;
  std::string str_gameType;
  bool bool_param1 = false;
  float float_param1 = 0;
  std::array<float, 4> color_param1{0, 0, 0, 0};  // red, green, blue, alpha
};

}  // namespace Quenbrook::Sdk::Event
