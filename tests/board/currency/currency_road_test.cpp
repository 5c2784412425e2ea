/*
 * Follows coins, money and balls from a GameManager call to the saved balance. Small or
 * effect-free changes are paid inside the call, while larger ones start icon flights and wait as
 * pending credits until icons land or a quit settles them. The tests move the virtual clock
 * between those moments and use BusProbe to record the balance at each change event, so both the
 * number and the order of payments can be checked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "common/Summary.h"
#include "tests/board/currency/CurrencyFixture.h"

namespace Plonq::test {
namespace {
using Zorvy::Helper::Event::M_EventID;

// The PlayerDataManager names also serve as setters when given a value, so these wrappers offer
// plain readers of the type BusProbe takes.
int64_t Coin() { return PlayerDataManager::Coin(); }
int64_t Money() { return PlayerDataManager::Money(); }
int64_t Ball() { return PlayerDataManager::Ball(); }

TEST_F(CurrencyTest, CoinsBelowThreeHundredAreCreditedAtOnce) {
  BusProbe changes(M_EventID::ChangeCoin, Coin);
  gm->AddCoin(299, std::string("bottomHole"));
  EXPECT_EQ(PlayerDataManager::Coin(), 299);
  // The probe reads the balance while the event is raised, so 299 here also proves that the
  // balance is written before the event.
  EXPECT_EQ(changes.seen, std::vector<int64_t>{299});
  EXPECT_EQ(flights->flyingCount(), 0);
  EXPECT_EQ(PlayerDataManager::TodayGetBigCoinTimes(), 0);
}

TEST_F(CurrencyTest, ThreeHundredCoinsAreCreditedOnlyWhenTheLastIconLands) {
  BusProbe changes(M_EventID::ChangeCoin, Coin);
  gm->AddCoin(300, std::string("addCoinUI"));
  EXPECT_EQ(PlayerDataManager::Coin(), 0);
  // The icon count varies from call to call, so the test checks its range and then compares the
  // flights with the count actually chosen.
  EXPECT_GE(gm->effectCoinNum, 20);
  EXPECT_LE(gm->effectCoinNum, 30);
  EXPECT_EQ(flights->flyingCount(), gm->effectCoinNum);
  EXPECT_EQ(PlayerDataManager::TodayGetBigCoinTimes(), 1) << "counted when asked, not when paid";
  EXPECT_EQ(gm->pendingCredits(), 1);

  RunFor(0.5);  // the icons are still popping up
  EXPECT_EQ(PlayerDataManager::Coin(), 0);
  EXPECT_EQ(changes.count(), 0);

  RunFor(2.5);
  EXPECT_EQ(PlayerDataManager::Coin(), 300);
  EXPECT_EQ(changes.seen, std::vector<int64_t>{300}) << "one credit, on the last arrival";
  EXPECT_EQ(flights->flyingCount(), 0);
  EXPECT_EQ(gm->pendingCredits(), 0);
}

TEST_F(CurrencyTest, OverlappingBigCoinGainsEachCreditTheirOwnAmount) {
  gm->AddCoin(500, std::string());
  RunFor(0.3);
  // The first flight is still in the air, so each must keep its own amount: 500 + 700 = 1200. One
  // shared amount overwritten by the second call would give 1400.
  gm->AddCoin(700, std::string());
  RunFor(4);
  EXPECT_EQ(PlayerDataManager::Coin(), 1200);
}

// A quit while awards are still in the air pays them before the game exits, and only once.
TEST_F(CurrencyTest, AwardsStillFlyingAtQuitAreCredited) {
  // Outside bonus time money goes to the balance; in bonus time the plain money road would fill
  // the pot.
  gm->isBonusTime = [] { return false; };
  int actions = 0;
  gm->AddCoin(5000, std::string("addCoinUI"));
  gm->AddMoney(25, true, "addMoneyUI", 2);
  gm->AddBall(20, true, "slotMachine", 0, [&actions] { ++actions; });
  gm->AddBall(4, true, "bottomHole", 1);
  RunFor(0.05);
  // After 0.05 s nothing has landed, so each of the four calls still has its credit open.
  EXPECT_EQ(gm->pendingCredits(), 4);
  engine.NotifyQuit();
  EXPECT_EQ(PlayerDataManager::Coin(), 5000);
  EXPECT_EQ(PlayerDataManager::Money(), 25);
  // Both ball awards are paid: 20 + 4 = 24.
  EXPECT_EQ(PlayerDataManager::Ball(), 24);
  EXPECT_EQ(gm->pendingCredits(), 0);
  RunFor(5);  // the icons that still land pay nothing more
  EXPECT_EQ(PlayerDataManager::Coin(), 5000);
  EXPECT_EQ(PlayerDataManager::Money(), 25);
  EXPECT_EQ(PlayerDataManager::Ball(), 24);
  EXPECT_EQ(actions, 0) << "the completion belongs to the arrival, which the quit replaced";

  // Money paid in tenths: the quit pays what the icons still in the air carry.
  gm->AddMoney(25, true, "addMoneyUI", 2);
  // By now some tenths have landed but not the last, so the balance lies between 25 and 50, and
  // settling must add only the rest to reach exactly 50.
  RunFor(1.2);
  EXPECT_GT(PlayerDataManager::Money(), 25);
  EXPECT_LT(PlayerDataManager::Money(), 50);
  gm->SettleFlights();  // what the quit runs; the engine sends its quit only once
  EXPECT_EQ(PlayerDataManager::Money(), 50);
  RunFor(3);
  EXPECT_EQ(PlayerDataManager::Money(), 50);
}

TEST_F(CurrencyTest, WithoutAFlightAreaBigGainsArePaidAtOnce) {
  // With no area there are no icons and so no arrival to pay on; the credit has to happen in the
  // call or it would be lost.
  gm->coinParitcle = nullptr;
  gm->AddCoin(5000, std::string());
  gm->AddMoney(25, true, "addMoneyUI", 2);
  gm->AddBall(20, true, "slotMachine");
  EXPECT_EQ(PlayerDataManager::Coin(), 5000);
  EXPECT_EQ(PlayerDataManager::Money(), 25);
  EXPECT_EQ(PlayerDataManager::Ball(), 20);
}

// The ad big money pays in ten tenths; the tenth part takes the remainder.
TEST_F(CurrencyTest, AdBigMoneyPaysTenthsOnEachArrival) {
  struct Case {
    int32_t amount;
    std::vector<int64_t> parts;
  };
  // The share is a whole-number division: 25 / 10 = 2, nine shares make 18 and the last icon
  // brings 7. For 5 the share is 0, yet those nine arrivals still raise their events.
  const std::vector<Case> cases = {
      {25, {2, 2, 2, 2, 2, 2, 2, 2, 2, 7}},
      {5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 5}},
      {1000, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    PlayerDataManager::Money(0);
    BusProbe changes(M_EventID::ChangeMoney, Money);
    gm->AddMoney(c.amount, true, "addMoneyUI", 2);
    EXPECT_EQ(PlayerDataManager::Money(), 0) << "nothing is paid at the call";
    EXPECT_EQ(changes.count(), 0);
    RunFor(3);
    std::vector<int64_t> parts;
    int64_t previous = 0;
    // Events carry running balances, so subtracting the previous one recovers each payment.
    for (int64_t balance : changes.seen) {
      parts.push_back(balance - previous);
      previous = balance;
    }
    EXPECT_EQ(parts, c.parts);
    EXPECT_EQ(PlayerDataManager::Money(), c.amount);
  }
}

TEST_F(CurrencyTest, AdBigMoneyLandsOnScheduleAndIgnoresBonusTime) {
  gm->isBonusTime = [] { return true; };
  BusProbe changes(M_EventID::ChangeMoney, Money);
  gm->AddMoney(100, true, std::string(), 1);
  RunFor(2.4);  // nine icons left by 2.3 s; the last lands at 2.6 s
  EXPECT_LT(changes.count(), 10);
  RunFor(0.4);
  EXPECT_EQ(changes.count(), 10);
  // The pot stays at 0 although bonus time is on: this kind of money goes straight to the balance.
  EXPECT_EQ(PlayerDataManager::Money(), 100);
  EXPECT_EQ(gm->GetJiliNum(), 0);
}

TEST_F(CurrencyTest, BonusTimeMoneyGoesToThePotWhileSpendingLowersTheBalance) {
  PlayerDataManager::Money(500000);
  std::vector<int32_t> shown;
  gm->onJiliNumChanged = [&shown](int32_t pot) { shown.push_back(pot); };
  gm->isBonusTime = [] { return true; };
  BusProbe changes(M_EventID::ChangeMoney, Money);

  gm->AddMoney(10, false, "bottomHole", 1);
  EXPECT_EQ(PlayerDataManager::Money(), 500000);
  EXPECT_EQ(gm->GetJiliNum(), 10);
  // A zero amount still raises the change event, which makes it one of the three counted below,
  // but it does not report the pot again.
  gm->AddMoney(0, platform::Vec3{});
  EXPECT_EQ(gm->GetJiliNum(), 10) << "nothing to add";
  gm->AddMoney(-200000);
  // A negative amount skips the pot even in bonus time: 500000 - 200000 = 300000.
  EXPECT_EQ(PlayerDataManager::Money(), 300000);
  EXPECT_EQ(gm->GetJiliNum(), 10);
  EXPECT_EQ(changes.count(), 3) << "every change is announced, pot or balance";
  EXPECT_EQ(shown, std::vector<int32_t>{10});

  gm->isBonusTime = [] { return false; };
  gm->AddMoney(40);
  EXPECT_EQ(PlayerDataManager::Money(), 300040);
}

TEST_F(CurrencyTest, ImmediateBallChangesCountEveryCall) {
  BusProbe changes(M_EventID::ChangeBall, Ball);
  // The probe is already listening, yet the first recorded value is 4, so setting the balance
  // directly raises no event. The calls then give 5 - 1 = 4, 4 + 3 = 7 and 7 - 2 = 5.
  PlayerDataManager::Ball(5);
  int actions = 0;
  gm->AddBall(-1, false, "clickScreenDropBall", 0, [&actions] { ++actions; });
  gm->AddBall(3, false, "autoAdd");
  gm->AddBall(-2, true, "spend");  // a spending never flies
  EXPECT_EQ(PlayerDataManager::Ball(), 5);
  EXPECT_EQ(changes.seen, (std::vector<int64_t>{4, 7, 5}));
  EXPECT_EQ(actions, 1);
  // Spendings count as well as gains, so three calls make 3.
  EXPECT_EQ(PlayerDataManager::TodayGetBallTimes(), 3);
  EXPECT_EQ(flights->flyingCount(), 0);
}

TEST_F(CurrencyTest, ZeroBallsWithTheEffectRunTheCompletionAtOnce) {
  int actions = 0;
  gm->AddBall(0, true, "prop", 2, [&actions] { ++actions; });
  // No icons means no last arrival to run the completion, so the call must run it itself.
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(PlayerDataManager::Ball(), 0);
  EXPECT_EQ(PlayerDataManager::TodayGetBallTimes(), 1);
  EXPECT_EQ(flights->flyingCount(), 0);
}

TEST_F(CurrencyTest, BallFlightsCreditOnTheLastArrival) {
  struct Case {
    int32_t amount;
    int minIcons, maxIcons;
  };
  // Small flights start at their trigger's point, here well below the target.
  std::vector<int> triggers;
  gm->ballFlyOrigin = [&triggers](int trigger, int) {
    triggers.push_back(trigger);
    return platform::Vec3{0, -600, 0};
  };
  // Up to ten balls fly as one icon each; 11 is the first amount to use the large flight of 20 to
  // 30 icons, so icons and balls no longer match one to one.
  for (const Case& c : {Case{10, 10, 10}, Case{11, 20, 30}, Case{1, 1, 1}}) {
    SCOPED_TRACE(c.amount);
    PlayerDataManager::Ball(0);
    int actions = 0;
    BusProbe changes(M_EventID::ChangeBall, Ball);
    gm->AddBall(c.amount, true, "slotMachine", 3, [&actions] { ++actions; });
    EXPECT_GE(flights->flyingCount(), c.minIcons);
    EXPECT_LE(flights->flyingCount(), c.maxIcons);
    EXPECT_EQ(PlayerDataManager::Ball(), 0);
    RunFor(0.1);
    EXPECT_EQ(actions, 0);
    RunFor(3);
    EXPECT_EQ(PlayerDataManager::Ball(), c.amount);
    // However many icons fly, the whole amount arrives as a single credit with one event.
    EXPECT_EQ(changes.seen, std::vector<int64_t>{c.amount});
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(flights->flyingCount(), 0);
  }
  EXPECT_EQ(triggers, (std::vector<int>{3, 3})) << "only the small flights ask for an origin";
}

TEST_F(CurrencyTest, GoldWoodAddsOneUpToTheCap) {
  // The argument does not set the size of the gain: asking for 5 adds 1.
  gm->AddGoldWood(5);
  EXPECT_EQ(PlayerDataManager::GoldWood(), 1);
  PlayerDataManager::MaxGoldWood(3);
  PlayerDataManager::GoldWood(3);
  gm->AddGoldWood(1);
  EXPECT_EQ(PlayerDataManager::GoldWood(), 3);
}

TEST_F(CurrencyTest, HoleGatesFlipJustAboveTheirLimits) {
  // The limit itself still passes: 18000 is allowed and 18001 is not.
  PlayerDataManager::Money(18000);
  EXPECT_TRUE(gm->isCanGenerateIceMoney());
  PlayerDataManager::Money(18001);
  EXPECT_FALSE(gm->isCanGenerateIceMoney());
  // The coin balance is capped far below the light-coin limit, so that gate stays open.
  PlayerDataManager::Coin(5000000);
  EXPECT_TRUE(gm->isCanGenerateLightCoin());
  EXPECT_TRUE(gm->isCanGenerateBoom());
}

TEST_F(CurrencyTest, TheRunSummaryReadsTheBalancesLive) {
  PlayerDataManager::Coin(120);
  PlayerDataManager::Money(3450);
  PlayerDataManager::Ball(7);
  // Changes the balance after it was set, so the line must show 7 - 1 = 6 and not an earlier
  // value.
  gm->AddBall(-1, false);
  const std::string line = plonq::Summary::Line({});
  EXPECT_NE(line.find("coins=120"), std::string::npos) << line;
  EXPECT_NE(line.find("money=3450"), std::string::npos) << line;
  EXPECT_NE(line.find("balls=6"), std::string::npos) << line;
}

}  // namespace
}  // namespace Plonq::test
