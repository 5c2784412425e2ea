#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Math.h"

namespace Zorvy::Helper::Event {

// Optional data of one dispatch, made by the caller. Everything starts at
// zero, false or empty (the colour too: all four channels 0).
struct M_EventParams {
  int32_t int_param1 = 0;
  int32_t int_param2 = 0;
  int64_t long_param1 = 0;
  int64_t long_param2 = 0;
  std::string str_gameType;
  bool bool_param1 = false;
  float float_param1 = 0;
  platform::Color color_param1{0, 0, 0, 0};
};

}  // namespace Zorvy::Helper::Event

namespace Plonq {
using Zorvy::Helper::Event::M_EventParams;
}  // namespace Plonq
