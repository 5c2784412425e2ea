#include <set>

#include "tests/board/holes/HolesTestSupport.h"

namespace Plonq::test {
namespace {
using PDM = PlayerDataManager;

class HoleDrawTest : public HolesTest {
 protected:
  void Open() {
    HolesTest::Open();
    ASSERT_TRUE(row->isInitOver);
  }
  // The three holes show these types (amounts by the amount rule).
  void Show(SlotsType a, SlotsType b, SlotsType c) { row->SetBottomHoleType({P(a), P(b), P(c)}); }
};

// The amount rule of a reward set on a hole: the drawn amount ranges, the label and the tip size.
TEST_F(HoleDrawTest, AmountRuleByType) {
  Open();
  SlotsController* hole = Hole(0);
  struct Case {
    SlotsProp given;
    bool bonus;
    int lo, hi;              // amount range shown
    bool labelled;           // the amount label shows the amount
    int smallAt1, smallAt2;  // amounts that make the tip small (-1: none); -2: always small
  };
  const Case cases[] = {
      {P(SlotsType::AddCoin, 100), false, 30, 49, true, -1, -1},
      {P(SlotsType::AddMoney, 100), false, 10, 24, true, 10, 1},
      {P(SlotsType::AddMoney, 6), false, 10, 24, true, 10, 1},
      {P(SlotsType::AddMoney, 100), true, 100, 100, true, 10, 1},  // bonus time keeps a preset amount
      {P(SlotsType::AddMoney, 1), true, 1, 1, true, 10, 1},
      {P(SlotsType::AddBall, 0), false, 3, 9, true, 3, 3},
      {P(SlotsType::ReplaceObstacleToMoney, 5), false, 5, 5, false, -1, -1},
      {P(SlotsType::AllEmptyToCoin, 7), false, 7, 7, false, -2, -2},
      {P(SlotsType::GenerateBoom, 0), false, 0, 0, false, -2, -2},
  };
  for (const Case& c : cases) {
    MainGameUI::Isjili = c.bonus;
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
      hole->SetSlotsProp(c.given);
      const int q = hole->slotsProp.addQty;
      seen.insert(q);
      ASSERT_GE(q, c.lo) << SlotsTypeName(c.given.type);
      ASSERT_LE(q, c.hi) << SlotsTypeName(c.given.type);
      const bool small = c.smallAt1 == -2 || q == c.smallAt1 || q == c.smallAt2;
      EXPECT_EQ(hole->isSmallReward, small) << SlotsTypeName(c.given.type) << " " << q;
      EXPECT_EQ(hole->txtQty->text().empty(), !c.labelled) << SlotsTypeName(c.given.type);
    }
    // Both ends of a random range come up.
    EXPECT_TRUE(seen.count(c.lo) && seen.count(c.hi)) << SlotsTypeName(c.given.type);
  }
  MainGameUI::Isjili = false;
  hole->SetSlotsProp(P(SlotsType::AddMoney, 0));
  EXPECT_EQ(hole->txtQty->text(), LocMoney::MoneyFormat(hole->slotsProp.addQty));
}

// Setting a reward copies it: the table row and the other holes keep their amounts.
TEST_F(HoleDrawTest, AHoleHoldsItsOwnCopy) {
  Open();
  Rows({P(SlotsType::AddCoin, 0, 1)});
  Hole(0)->RandomType();
  EXPECT_EQ(row->slotsPropConfig[0].props[0].addQty, 0);
  EXPECT_GE(Hole(0)->slotsProp.addQty, 30);
}

TEST_F(HoleDrawTest, RepetitionRuleRejectsTypesShownByListedHoles) {
  Open();
  // Two other holes show the two heavy rows: the third can only take the light one.
  Show(SlotsType::AllEmptyToCoin, SlotsType::AllEntityToCoin, SlotsType::AddBall);
  Rows({P(SlotsType::AllEmptyToCoin, 0, 1000), P(SlotsType::AllEntityToCoin, 0, 1000),
        P(SlotsType::InPowerBall, 0, 1)});
  for (int i = 0; i < 20; ++i) {
    Hole(2)->SetSlotsProp(P(SlotsType::AddBall));
    Hole(2)->RandomType();
    ASSERT_EQ(Hole(2)->slotsProp.type, SlotsType::InPowerBall);
  }
  // The hole's own old type is rejected too.
  Rows({P(SlotsType::InPowerBall, 0, 1000), P(SlotsType::StartMachineSlots, 0, 1)});
  Hole(2)->RandomType();
  EXPECT_EQ(Hole(2)->slotsProp.type, SlotsType::StartMachineSlots);
  // Amount types repeat freely.
  for (SlotsType t : {SlotsType::AddCoin, SlotsType::AddMoney, SlotsType::AddBall}) {
    Show(t, t, t);
    Rows({P(t, 0, 1)});
    Hole(1)->RandomType();
    EXPECT_EQ(Hole(1)->slotsProp.type, t);
  }
  // A hole left out of the list does not block its type.
  Show(SlotsType::InPowerBall, SlotsType::AddBall, SlotsType::AddBall);
  row->SlotsControllerList = {Hole(1), Hole(2)};
  Rows({P(SlotsType::InPowerBall, 0, 1)});
  Hole(2)->RandomType();
  EXPECT_EQ(Hole(2)->slotsProp.type, SlotsType::InPowerBall);
}

// A band where the rule accepts nothing ends the draw at once with the fallback and a log.
TEST_F(HoleDrawTest, DrawWithNoAcceptableRowIsBoundedAndFallsBack) {
  Open();
  const std::vector<std::vector<SlotsProp>> bands = {
      {P(SlotsType::AllEmptyToCoin, 0, 1), P(SlotsType::InPowerBall, 0, 5)},  // both shown elsewhere
      {P(SlotsType::AddCoin, 0, 0), P(SlotsType::AddBall, 0, 0)},             // no positive weight
      {},                                                                     // empty band
  };
  for (const auto& band : bands) {
    Show(SlotsType::AllEmptyToCoin, SlotsType::InPowerBall, SlotsType::AddMoney);
    Rows(band);
    log.Clear();
    Hole(2)->RandomType();
    const SlotsType t = Hole(2)->slotsProp.type;
    EXPECT_TRUE(t == SlotsType::AddBall || t == SlotsType::AddCoin) << SlotsTypeName(t);
    EXPECT_FALSE(log.lines().empty());
  }
}

// Special draws walk today's special list in order, one row per draw, then give balls or coins.
TEST_F(HoleDrawTest, SpecialRowsComeInListOrderThenTheFallback) {
  Open();
  row->slotsPropSpecialConfig = {
      {"100", 100, {P(SlotsType::InPowerBall)}},
      {"20000",
       20000,
       {P(SlotsType::ReplaceObstacleToMoney, 7), P(SlotsType::AllEmptyToCoin), P(SlotsType::InPowerBall)}},
      {"50000", 50000, {P(SlotsType::AllEntityToCoin)}}};
  PDM::Money(15000);
  PDM::TodaySpecialWaterPipeUseTimes(0);
  const int triggers = PDM::TodaySpecialHoleTriggerTimes();
  const size_t eventsBefore = Events("specialHole").size();
  Rows({P(SlotsType::Special, 0, 1)});
  // The repetition rule does not apply to the special reward itself.
  Show(SlotsType::AddCoin, SlotsType::AllEmptyToCoin, SlotsType::InPowerBall);
  const SlotsType expected[] = {SlotsType::ReplaceObstacleToMoney, SlotsType::AllEmptyToCoin,
                                SlotsType::InPowerBall};
  for (int i = 0; i < 3; ++i) {
    Hole(0)->RandomType();
    EXPECT_EQ(Hole(0)->slotsProp.type, expected[i]) << i;
    EXPECT_EQ(PDM::TodaySpecialWaterPipeUseTimes(), i + 1);
  }
  for (int i = 0; i < 10; ++i) {
    Hole(0)->RandomType();
    const SlotsType t = Hole(0)->slotsProp.type;
    ASSERT_TRUE(t == SlotsType::AddBall || t == SlotsType::AddCoin) << SlotsTypeName(t);
    EXPECT_EQ(PDM::TodaySpecialWaterPipeUseTimes(), 3);
  }
  EXPECT_EQ(PDM::TodaySpecialHoleTriggerTimes(), triggers + 13);
  const auto holed = Events("ball_holed");
  ASSERT_FALSE(holed.empty());
  EXPECT_EQ(holed.back()["reward_id"], "Special");
  EXPECT_EQ(holed.back()["isSpecial"], true);
  const auto special = Events("specialHole");
  ASSERT_EQ(special.size(), eventsBefore + 13);
  EXPECT_EQ(special[eventsBefore]["rewardType"], "ReplaceObstacleToMoney");
  EXPECT_EQ(special[eventsBefore]["triggerMoney"], 15);
}

TEST_F(HoleDrawTest, SpecialDrawReadsTheFirstSpecialRowWithItsAmount) {
  Open();
  row->slotsPropSpecialConfig = {{"20000", 20000, {P(SlotsType::ReplaceObstacleToMoney, 7)}}};
  PDM::Money(25000);  // beyond every key: the last band, logged
  PDM::TodaySpecialWaterPipeUseTimes(0);
  Rows({P(SlotsType::Special, 0, 1)});
  log.Clear();
  Hole(1)->RandomType();
  EXPECT_EQ(Hole(1)->slotsProp, (SlotsProp{SlotsType::ReplaceObstacleToMoney, 7, 0}));
  EXPECT_FALSE(log.lines().empty());
}

TEST_F(HoleDrawTest, BonusTimeDrawsOnlyMoneyOfTwentySixToFifty) {
  Open();
  MainGameUI::Isjili = true;
  PDM::TodaySpecialWaterPipeUseTimes(0);
  Rows({P(SlotsType::Special, 0, 1), P(SlotsType::GenerateBoom, 0, 1), P(SlotsType::InPowerBall, 0, 1)});
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    Hole(i % 3)->RandomType();
    const SlotsProp& p = Hole(i % 3)->slotsProp;
    ASSERT_EQ(p.type, SlotsType::AddMoney);
    ASSERT_GE(p.addQty, 26);
    ASSERT_LE(p.addQty, 50);
    seen.insert(p.addQty);
  }
  EXPECT_TRUE(seen.count(26) && seen.count(50));
  EXPECT_EQ(PDM::TodaySpecialWaterPipeUseTimes(), 0);
}

// A generator that may not be shown makes the draw end on another row; the reasons, one at a time.
TEST_F(HoleDrawTest, BlockedGeneratorEndsOnAnotherRow) {
  Open();
  struct Case {
    const char* why;
    SlotsType gen;
    std::function<void()> block;
  };
  const Case cases[] = {
      {"light coins on the board", SlotsType::GenerateLightCoin,
       [this] { cellsOnBoard = {ObstacleType::lightCoin}; }},
      {"ice money in flight", SlotsType::GenerateIceMoney,
       [] { BottomSlotsManager::tempFlyListAdd(ObstacleType::iceMoney); }},
      {"shown by another hole", SlotsType::GenerateBoom,
       [this] { Hole(0)->slotsProp.type = SlotsType::GenerateBoom; }},
      {"money gate closed", SlotsType::GenerateIceMoney, [] { PDM::Money(18001); }},
  };
  for (const Case& c : cases) {
    Show(SlotsType::AddCoin, SlotsType::AddCoin, SlotsType::AddCoin);
    cellsOnBoard.clear();
    BottomSlotsManager::tempFlyList.clear();
    PDM::Coin(0);
    PDM::Money(0);
    Rows({P(c.gen, 0, 1000), P(SlotsType::AllEmptyToCoin, 0, 1)});
    Hole(2)->RandomType();
    EXPECT_EQ(Hole(2)->slotsProp.type, c.gen) << "unblocked: " << c.why;
    Show(SlotsType::AddCoin, SlotsType::AddCoin, SlotsType::AddCoin);
    c.block();
    EXPECT_FALSE(row->isCanRefreshEelement(c.gen)) << c.why;
    Hole(2)->RandomType();
    EXPECT_EQ(Hole(2)->slotsProp.type, SlotsType::AllEmptyToCoin) << c.why;
  }
  // A generator search over rows that are all blocked generators ends with the fallback.
  BottomSlotsManager::tempFlyList.clear();
  cellsOnBoard = {ObstacleType::lightCoin, ObstacleType::iceMoney};
  Rows({P(SlotsType::GenerateLightCoin, 0, 1), P(SlotsType::GenerateIceMoney, 0, 1)});
  log.Clear();
  Hole(1)->RandomType();
  const SlotsType t = Hole(1)->slotsProp.type;
  EXPECT_TRUE(t == SlotsType::AddBall || t == SlotsType::AddCoin) << SlotsTypeName(t);
  EXPECT_FALSE(log.lines().empty());
}

TEST_F(HoleDrawTest, NonGeneratorAskedAboutIsLoggedAndAllowed) {
  Open();
  log.Clear();
  EXPECT_TRUE(row->isCanRefreshEelement(SlotsType::AddCoin));
  EXPECT_FALSE(log.lines().empty());
}

TEST_F(HoleDrawTest, NearCompletionZeroesGoldBricksForTheRun) {
  Open();
  Rows({P(SlotsType::GoldBrick, 0, 1000), P(SlotsType::AllEmptyToCoin, 0, 1)});
  PDM::MaxGoldWood(30);
  PDM::GoldWood(29);
  Show(SlotsType::AddCoin, SlotsType::AddCoin, SlotsType::AddCoin);
  Hole(0)->RandomType();
  EXPECT_EQ(Hole(0)->slotsProp.type, SlotsType::AllEmptyToCoin);
  PDM::GoldWood(0);
  Hole(0)->SetSlotsProp(P(SlotsType::AddCoin));
  Hole(0)->RandomType();
  EXPECT_EQ(Hole(0)->slotsProp.type, SlotsType::AllEmptyToCoin) << "the weight stays 0";
  EXPECT_EQ(row->slotsPropConfig[0].props[0].probability, 0);
}

TEST_F(HoleDrawTest, ClosedGateKeepsTheReward) {
  Open();
  Hole(0)->SetSlotsProp(P(SlotsType::AllEntityToCoin));
  SetGate(false);
  Rows({P(SlotsType::AddBall, 0, 1)});
  Hole(0)->RandomType();
  EXPECT_EQ(Hole(0)->slotsProp.type, SlotsType::AllEntityToCoin);
}

}  // namespace
}  // namespace Plonq::test
