#pragma once

namespace Plonq {

// Kinds of fly effect; stored and passed as the integer.
enum class EffType : int {
  Ball = 0,
  Coin = 1,
  Money = 2,
  Wood = 3,
  Sphora = 4,
  Amazon = 5,
  Moneybar = 6,
};

}  // namespace Plonq
