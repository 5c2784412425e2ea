#pragma once
#include <cstdint>

namespace Plonq {

// The amounts of the big-coin, big-money, gift-box and ad-buff rewards.
class BigMoneyMgr {
 public:
  // True while the big-money dialog is up; the reward-dialog gate refuses meanwhile.
  static inline bool inBigMoneyUI = false;
  static bool InBigMoneyUI() { return inBigMoneyUI; }
  static void InBigMoneyUI(bool on) { inBigMoneyUI = on; }

  // Steps 1, 2, 3, 1, ... of the big-money and big-coin rewards; 0 before the first.
  static inline int32_t bigMoneyIndex = 0;
  static inline int32_t bigCoinIndex = 0;

  // Money in thousandths, coins as counts. The coin amounts shrink as the balance grows.
  static int32_t BigMoneyNum();
  static int32_t AdBuffMoneyNum();
  static int32_t BigCoinNum();
  static int32_t AdBuffCoinNum();
  static int32_t FlyGiftMoneyNum();
  static int32_t FlyGiftCoinNum();

  // Back to the state of a fresh process (tests).
  static void Reset() {
    inBigMoneyUI = false;
    bigMoneyIndex = 0;
    bigCoinIndex = 0;
  }
};

}  // namespace Plonq
