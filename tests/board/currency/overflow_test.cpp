// Balances and counters at their limits. Each of these aborted the sanitizer build with a signed
// overflow before the sums were computed wide and clamped.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tests/board/currency/CurrencyFixture.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

TEST_F(CurrencyTest, ASavedCoinAtTheLimitTakesTheCapAfterTheSum) {
  for (const int32_t gain : {1, 299, 300, kMax32}) {
    SCOPED_TRACE(gain);
    // Written past the coin setter's cap, as a damaged or edited save holds it.
    platform::Context::Get<platform::PrefsStore>()->SetInt("Coin", kMax32);
    gm->AddCoin(gain, std::string("bottomHole"));
    RunFor(3);  // big gains land with their last icon
    EXPECT_EQ(PDM::Coin(), 999900);
  }
  gm->SetCoin(kMin32);
  gm->AddCoin(kMin32, std::string());
  EXPECT_EQ(PDM::Coin(), kMin32) << "a spending at the floor stays at the floor";
}

TEST_F(CurrencyTest, MoneyAtTheSixtyFourBitLimitsStaysThere) {
  gm->isBonusTime = [] { return false; };
  PDM::Money(kMax64);
  gm->AddMoney(kMax32, false, "bottomHole", 1);
  EXPECT_EQ(PDM::Money(), kMax64);
  gm->AddMoney(kMax32, true, "addMoneyUI", 2);  // the big-money road pays in tenths
  RunFor(4);
  EXPECT_EQ(PDM::Money(), kMax64);
  PDM::Money(kMin64);
  gm->AddMoney(kMin32, false, "", 1);
  EXPECT_EQ(PDM::Money(), kMin64);
}

TEST_F(CurrencyTest, TheBonusPotAtTheLimitStaysThere) {
  gm->isBonusTime = [] { return true; };
  gm->GetJiliNum(kMax32);
  gm->AddMoney(kMax32, false, "bottomHole", 1);
  EXPECT_EQ(gm->GetJiliNum(), kMax32);
}

TEST_F(CurrencyTest, BallsAndTheirCounterAtTheLimitsStayThere) {
  PDM::Ball(kMin32);
  gm->AddBall(-1, false, "clickScreenDropBall");
  EXPECT_EQ(PDM::Ball(), kMin32);
  PDM::Ball(kMax32);
  gm->AddBall(kMax32, false, "prop");
  EXPECT_EQ(PDM::Ball(), kMax32);
  gm->AddBall(20, true, "slotMachine");
  RunFor(4);
  EXPECT_EQ(PDM::Ball(), kMax32);
  EXPECT_EQ(PDM::TodayGetBallTimes(), 3);
  PDM::TodayGetBallTimes(kMax32);
  gm->AddBall(1, false, "autoAdd");
  EXPECT_EQ(PDM::TodayGetBallTimes(), kMax32);
}

TEST_F(CurrencyTest, CountersAtTheLimitStayThere) {
  PDM::TodayGetBigCoinTimes(kMax32);
  gm->AddCoin(300, std::string());
  EXPECT_EQ(PDM::TodayGetBigCoinTimes(), kMax32);
  PDM::CumulativeZivuvurDuration(kMax32);
  PDM::CumulativePowerballDuration(kMax32);
  gm->StartZivuvurTimer();
  RunFor(2.5);
  gm->StartPowerballTimer();
  RunFor(2.5);
  EXPECT_EQ(PDM::CumulativeZivuvurDuration(), kMax32);
  EXPECT_EQ(PDM::CumulativePowerballDuration(), kMax32);
}

}  // namespace
}  // namespace Plonq::test
