#pragma once

namespace Plonq {

// One batch type of the board's winner ticker: how many lines, and the bounds of the pause after.
struct RandomConfig {
  int count = 1;
  int minMillisecond = 3000;
  int maxMillisecond = 10000;
};

}  // namespace Plonq
