/*
 * Draws random reward amounts from fixed ranges. The coin amounts for BigCoinNum, AdBuffCoinNum
 * and FlyGiftCoinNum depend on the player's current balance through CoinBand; the money amounts
 * don't.
 */
#include "board/BigMoneyMgr.h"

#include "platform/engine/Random.h"
#include "player_state/PlayerDataManager.h"

namespace Plonq {
using platform::Random;

namespace {
// Wraps before it counts up, so the result stays within 1 to 3: from 0 the calls give 1, 2, 3, 1.
int32_t NextStep(int32_t& index) {
  if (index >= 3) index = 0;
  return ++index;
}

// 0 up to 2,999,999 coins, 1 up to 3,999,999, 2 above.
int CoinBand() {
  const int32_t coin = PlayerDataManager::Coin();
  if (coin <= 2999999) return 0;
  if (coin <= 3999999) return 1;
  return 2;
}

int32_t Draw(const int (&bands)[3][2]) {
  const auto& b = bands[CoinBand()];
  return Random::Range(b[0], b[1]);
}
}  // namespace

int32_t BigMoneyMgr::BigMoneyNum() {
  NextStep(bigMoneyIndex);
  return Random::Range(15000, 30000);
}

int32_t BigMoneyMgr::AdBuffMoneyNum() { return Random::Range(1000, 1500); }

int32_t BigMoneyMgr::BigCoinNum() {
  // Indexed by step, then coin band, then range end. A third call with 3,500,000 coins has step 3
  // and band 1, so it draws from 5500 to 7000.
  static constexpr int kSteps[3][3][2] = {
      {{3000, 5000}, {2500, 4000}, {1000, 2000}},
      {{6500, 7500}, {5500, 6500}, {2500, 3500}},
      {{7000, 9000}, {5500, 7000}, {3500, 4500}},
  };
  const int step = NextStep(bigCoinIndex);
  return Draw(kSteps[step - 1]);
}

int32_t BigMoneyMgr::AdBuffCoinNum() {
  static constexpr int kBands[3][2] = {{4000, 7000}, {3000, 5000}, {2500, 4000}};
  return Draw(kBands);
}

int32_t BigMoneyMgr::FlyGiftMoneyNum() { return Random::Range(1100, 1800); }

int32_t BigMoneyMgr::FlyGiftCoinNum() {
  static constexpr int kBands[3][2] = {{8000, 11000}, {5000, 7000}, {3500, 5000}};
  return Draw(kBands);
}

}  // namespace Plonq
