/*
 * Checks the number shortening and the reward draws behind the big coin and big money gains. The
 * amounts are drawn from ranges, so the tests check bounds over repeated calls instead of exact
 * values, and follow the static step indexes that the fixture resets before each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/board/currency/CurrencyFixture.h"

namespace Plonq::test {
namespace {

TEST(GameManagerGetString, ShortensFromTenThousand) {
  // The unit is chosen before rounding: 999999 is below a million, so it is divided by 1000 and
  // 999.999 rounds to 1000.0k. Likewise 12345 gives 12.3k and 2560000 gives 2.6m.
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {0, "0"},          {9999, "9999"},    {10000, "10.0k"}, {12345, "12.3k"}, {999999, "1000.0k"},
      {1000000, "1.0m"}, {2560000, "2.6m"}, {-5, "-5"}};
  for (const auto& [num, text] : cases) EXPECT_EQ(GameManager::GetString(num), text) << num;
}

TEST_F(CurrencyTest, BigCoinStepsCycleOneTwoThree) {
  PlayerDataManager::Coin(1000);
  // The second and third ranges overlap between 7000 and 7500, so the final index check is needed
  // too: the fourth call wraps round and leaves the index at 1.
  const std::vector<std::pair<int32_t, int32_t>> ranges = {
      {3000, 5000}, {6500, 7500}, {7000, 9000}, {3000, 5000}};
  for (size_t i = 0; i < ranges.size(); ++i) {
    const int32_t amount = BigMoneyMgr::BigCoinNum();
    EXPECT_GE(amount, ranges[i].first) << "call " << i;
    EXPECT_LT(amount, ranges[i].second) << "call " << i;
  }
  EXPECT_EQ(BigMoneyMgr::bigCoinIndex, 1);
}

TEST_F(CurrencyTest, RewardAmountsStayInTheirRanges) {
  PlayerDataManager::Coin(0);
  for (int i = 0; i < 200; ++i) {
    const int32_t big = BigMoneyMgr::BigMoneyNum();
    EXPECT_GE(big, 15000);
    EXPECT_LT(big, 30000);
    const int32_t buffMoney = BigMoneyMgr::AdBuffMoneyNum();
    EXPECT_GE(buffMoney, 1000);
    EXPECT_LT(buffMoney, 1500);
    const int32_t buffCoin = BigMoneyMgr::AdBuffCoinNum();
    EXPECT_GE(buffCoin, 4000);
    EXPECT_LT(buffCoin, 7000);
    EXPECT_GE(BigMoneyMgr::bigMoneyIndex, 1);
    EXPECT_LE(BigMoneyMgr::bigMoneyIndex, 3);
  }
}

TEST_F(CurrencyTest, CoinRandomFollowsTheBalanceBands) {
  struct Case {
    int32_t coin;
    int32_t min, max;
  };
  // The values sit on band edges: 399999 still draws from 7500 to 11000, while 400000 already
  // draws from 6000 to 9500. Both ends count as valid here.
  for (const Case& c : {Case{0, 7500, 11000}, Case{399999, 7500, 11000}, Case{400000, 6000, 9500},
                        Case{889999, 4000, 7500}}) {
    PlayerDataManager::Coin(c.coin);
    for (int i = 0; i < 50; ++i) {
      const int32_t v = GameManager::GetCoinRandom();
      EXPECT_GE(v, c.min) << c.coin;
      EXPECT_LE(v, c.max) << c.coin;
    }
  }
  PlayerDataManager::Coin(890000);
  // From 890000 the result is -1, which is no amount, so callers must test for it before paying.
  EXPECT_EQ(GameManager::GetCoinRandom(), -1);
}

}  // namespace
}  // namespace Plonq::test
