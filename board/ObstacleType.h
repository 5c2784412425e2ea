#pragma once

namespace Plonq {

// Kinds of board cells.
enum class ObstacleType : int {
  empty = 0,
  entity = 1,  // grey block
  coin = 2,
  money = 3,
  lightCoin = 4,
  iceMoney = 5,
  boom = 6,
  bigMoney = 7,
  bigCoin = 8,
  count = 9,
  bigbigMoney = 10,
  rainBow = 11,
};

}  // namespace Plonq
