#pragma once

namespace Plonq {

// The amounts of the big-coin, big-money, gift-box and ad-buff rewards.
class BigMoneyMgr {
 public:
  // True while the big-money dialog is up; the reward-dialog gate refuses meanwhile.
  static inline bool inBigMoneyUI = false;
};

}  // namespace Plonq
