#pragma once

namespace Plonq {

// The current full-screen view.
enum class GameViewType : int {
  BlColorBallGame = 0,  // the number lottery
  MainGame = 1,         // the board
  ScratchCard = 2,
  RedeemUI = 3,
  NiuDan = 4,  // the capsule machine
  Fruit = 5,
};

}  // namespace Plonq
