#pragma once
#include <cstdint>

#include "platform/reactive/Stream.h"

namespace platform {

// Timed streams on the player loop. Their time starts after the frame they
// were subscribed in, like timers.
//   Observable::Interval(1.0f).Take(3).Subscribe([](int64_t i) { ... }).AddTo(this);
class Observable {
 public:
  // 0, 1, 2, ... every `seconds` of game time (or real time).
  static Stream<int64_t> Interval(float seconds, bool realTime = false);
  // Once, 0, after `seconds`; then the subscription ends.
  static Stream<int64_t> Timer(float seconds, bool realTime = false);
  // Every frame: 0, 1, 2, ...
  static Stream<int64_t> EveryUpdate();
};

}  // namespace platform
