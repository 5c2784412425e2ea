#pragma once
#include <cstdint>

#include "platform/tween/SequenceRef.h"

namespace Zell::Audio {

// A value that grows with each call at short intervals, for example to raise
// a sound's pitch step by step, and falls back to 1 once `pause` seconds pass
// without a call (never by itself when `pause` is 0).
class State {
 public:
  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  // The pending reset goes with the record.
  ~State();

  double pause = 0;
  double value = 0;
  int32_t index = 0;
  platform::SequenceRef sequence;

  void Reset();
  // Adds `value` and answers the accumulated value before the call.
  double Update(double value);
};

}  // namespace Zell::Audio
