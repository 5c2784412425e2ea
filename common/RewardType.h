#pragma once

namespace Plonq {

// Kind of a side-game reward; stored and passed as the integer. Money counts thousandths of a dollar.
enum class RewardType : int {
  Money = 0,
  Gold = 1,
  Ball = 2,
  Empty = 3,
};

}  // namespace Plonq
