/*
 * Drops balls into the holes of the bottom row and checks what a catch pays, blocks, lights and
 * sends flying. Each test that catches a ball first calls Open, then forces a reward through
 * SetSlotsProp or SetBottomHoleType, because a drawn reward would be random, and calls
 * BallInSlots. Results are read from the player balances, from the counters that the fake hooks
 * fill, or from tracked events. Time passes only through RunFor and Steps, so cooldowns and
 * flights are checked at chosen moments. A catch blocks its hole for a while, so a test that
 * reuses a hole waits or sets canInSlots by hand.
 */
#include "board/BallController.h"
#include "board/BallManager.h"
#include "board/GameManager.h"
#include "board/M_CoinParitcle.h"
#include "platform/ui/RectTransform.h"
#include "tests/board/holes/HolesTestSupport.h"

namespace Plonq::test {
namespace {
using PDM = PlayerDataManager;

class HoleCatchTest : public HolesTest {
 protected:
  // Takes a white ball from the pool, or returns null if the pool gives no object. Tests that only
  // look at the payout pass nullptr to BallInSlots instead, since a catch pays without a ball.
  BallController* Ball() {
    platform::GameObject* go = BallManager::ins->GetGoForPool({0, 0, 0}, 1, BallType::White);
    return go ? go->GetComponent<BallController>() : nullptr;
  }
  // Lists the outcome of each catch attempt, oldest first. The key is spelled as the events spell
  // it; an event without it gives an empty string, so positions still match the events.
  std::vector<std::string> Triggers() const {
    std::vector<std::string> out;
    for (auto& e : Events("function_trigger")) out.push_back(e.value("trigger_detall", ""));
    return out;
  }
};

// The first ball pays and blocks the hole for 0.4 s; a second ball in that time is not taken and
// pays nothing; after it the hole takes balls again with a new reward.
TEST_F(HoleCatchTest, SecondBallWithinTheCooldownIsNotConsumed) {
  Open();
  SlotsController* hole = Hole(0);
  // P leaves the quantity at 0 and the amount is drawn when the reward is set, so the expected
  // payout has to be read back from the hole.
  row->SetBottomHoleType({P(SlotsType::AddCoin), P(SlotsType::AddBall), P(SlotsType::AddBall)});
  const int32_t amount = hole->slotsProp.addQty;
  const int32_t coins = PDM::Coin();
  BallController* first = Ball();
  BallController* second = Ball();
  ASSERT_TRUE(first && second);

  EXPECT_TRUE(hole->BallInSlots(first));
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_EQ(PDM::Coin(), coins + amount);
  RunFor(0.3);
  EXPECT_FALSE(hole->BallInSlots(second));
  EXPECT_TRUE(second->gameObject().activeSelf()) << "the ball falls on";
  EXPECT_EQ(PDM::Coin(), coins + amount);
  EXPECT_FALSE(hole->icon->enabled());
  EXPECT_FALSE(hole->txtQty->enabled());
  const auto t = Triggers();
  // Guards the size() - 2 below, which would wrap around on a shorter list. Counting from the end
  // ignores events tracked earlier.
  ASSERT_GE(t.size(), 2u);
  EXPECT_EQ(t[t.size() - 2], "TriggerSuc");
  EXPECT_EQ(t.back(), "Cd_false");

  // The table is swapped while the hole is still blocked, so the re-roll can only draw this row.
  // The other two holes show AddBall, so the repetition rule accepts it.
  Rows({P(SlotsType::AllEmptyToCoin, 0, 1)});
  // 0.3 + 0.15 = 0.45 s since the catch, just past the 0.4 s block.
  RunFor(0.15);
  EXPECT_TRUE(hole->canInSlots);
  EXPECT_TRUE(hole->icon->enabled());
  EXPECT_EQ(hole->slotsProp.type, SlotsType::AllEmptyToCoin) << "the re-roll drew the next reward";
  EXPECT_TRUE(hole->BallInSlots(second));
  EXPECT_EQ(emptyToCoin, 1);
}

TEST_F(HoleCatchTest, BallOutsideTheBoardViewIsNotConsumed) {
  Open();
  game->currentGameViewType = GameViewType::BlColorBallGame;
  Hole(1)->SetSlotsProp(P(SlotsType::AllEntityToCoin));
  BallController* ball = Ball();
  EXPECT_FALSE(Hole(1)->BallInSlots(ball));
  EXPECT_TRUE(ball->gameObject().activeSelf());
  EXPECT_EQ(entityToCoin, 0);
  // A refused ball does not start the cooldown.
  EXPECT_TRUE(Hole(1)->canInSlots);
  EXPECT_EQ(Triggers().back(), "NotMainGame");
}

TEST_F(HoleCatchTest, FixedHoleKeepsItsRewardAndStaysReady) {
  Open();
  SlotsController* hole = Hole(2);
  hole->dontChangeType = true;
  hole->SetSlotsProp(P(SlotsType::AllEmptyToCoin));
  EXPECT_TRUE(hole->BallInSlots(Ball()));
  // No time passes between the two catches, so even a short cooldown would refuse this one.
  EXPECT_TRUE(hole->BallInSlots(Ball()));
  RunFor(1);
  EXPECT_EQ(emptyToCoin, 2);
  EXPECT_EQ(hole->slotsProp.type, SlotsType::AllEmptyToCoin);
}

// Payouts that go straight to a balance or to the board, by type.
TEST_F(HoleCatchTest, PayoutByType) {
  Open();
  SlotsController* hole = Hole(1);
  // Clears the block by hand so that payouts can follow each other without waiting. A failed
  // ASSERT here leaves only the lambda, and the test goes on.
  auto catchWith = [&](SlotsProp p) {
    hole->SetSlotsProp(p);
    hole->canInSlots = true;
    ASSERT_TRUE(hole->BallInSlots(nullptr));
  };
  const int32_t money = static_cast<int32_t>(PDM::Money());
  catchWith(P(SlotsType::AddMoney));
  const int32_t paid = hole->slotsProp.addQty;
  EXPECT_EQ(PDM::Money(), money + paid);

  catchWith(P(SlotsType::ReplaceObstacleToMoney, 5));
  EXPECT_EQ(toMoney, std::vector<int>{5});
  catchWith(P(SlotsType::AllEntityToCoin));
  catchWith(P(SlotsType::AllEmptyToCoin));
  EXPECT_EQ(entityToCoin, 1);
  EXPECT_EQ(emptyToCoin, 1);
  catchWith(P(SlotsType::InPowerBall));
  EXPECT_EQ(lotteryFrom, std::vector<std::string>{"bottomSlots_inPowerball"});
  catchWith(P(SlotsType::StartMachineSlots));
  EXPECT_EQ(machineStarts, 1);

  const int32_t balls = PDM::Ball();
  catchWith(P(SlotsType::AddBall));
  const int32_t added = hole->slotsProp.addQty;
  RunFor(4);  // the balls fly before they are credited
  EXPECT_EQ(PDM::Ball(), balls + added);
  catchWith(P(SlotsType::Moneybar));  // pays nothing, still consumes the ball
}

// Lighting needs the machine idle and the gate open, payouts do not; three lit holes go dark together.
TEST_F(HoleCatchTest, LightingAndTheAllLitEffect) {
  Open();
  for (int i = 0; i < 3; ++i) Hole(i)->SetSlotsProp(P(SlotsType::AllEmptyToCoin));
  machineRunning = true;
  EXPECT_TRUE(Hole(0)->BallInSlots(nullptr));
  EXPECT_FALSE(Hole(0)->isTriggerSlot);
  EXPECT_EQ(emptyToCoin, 1);
  machineRunning = false;
  // Outlasts the 0.4 s cooldown. The re-roll after it changes hole 0, so the rewards are set again
  // below.
  RunFor(0.5);
  for (int i = 0; i < 3; ++i) Hole(i)->SetSlotsProp(P(SlotsType::AllEmptyToCoin));

  EXPECT_TRUE(Hole(0)->BallInSlots(nullptr));
  EXPECT_TRUE(Hole(0)->isTriggerSlot);
  EXPECT_TRUE(Hole(0)->whiteCircle->activeSelf());
  EXPECT_TRUE(Hole(1)->BallInSlots(nullptr));
  EXPECT_TRUE(Hole(1)->isTriggerSlot);
  // The third catch completes the set, and the lights are cleared within this same call, so hole 2
  // is never seen lit from here.
  EXPECT_TRUE(Hole(2)->BallInSlots(nullptr));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Hole(i)->isTriggerSlot) << i;
    EXPECT_FALSE(Hole(i)->whiteCircle->activeSelf()) << i;
    EXPECT_TRUE(Hole(i)->isCurAllJet) << i;
  }
  RunFor(1.2);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Hole(i)->isCurAllJet) << i;
  // The glow under each hole is gone for the rest of the run.
  EXPECT_FALSE(Hole(0)->continuousEffect);

  SetGate(false);
  Hole(0)->canInSlots = true;
  EXPECT_TRUE(Hole(0)->BallInSlots(nullptr));
  EXPECT_FALSE(Hole(0)->isTriggerSlot) << "no lighting while the gate is closed";
}

TEST_F(HoleCatchTest, GeneratorCountBoundaries) {
  struct Case {
    ObstacleType type;
    int64_t balance;
    int cells;
  };
  // Each limit belongs to the higher count: 2000000 coins still give 3 cells and 2000001 give 2.
  // Past the last limit, or below zero, the count is 0, while boom gives 1 at either extreme.
  const Case cases[] = {
      {ObstacleType::lightCoin, 0, 3},       {ObstacleType::lightCoin, 2000000, 3},
      {ObstacleType::lightCoin, 2000001, 2}, {ObstacleType::lightCoin, 3500000, 2},
      {ObstacleType::lightCoin, 3500001, 1}, {ObstacleType::lightCoin, 4500000, 1},
      {ObstacleType::lightCoin, 4500001, 0}, {ObstacleType::lightCoin, -1, 0},
      {ObstacleType::iceMoney, 0, 3},        {ObstacleType::iceMoney, 9000, 3},
      {ObstacleType::iceMoney, 9001, 2},     {ObstacleType::iceMoney, 15000, 2},
      {ObstacleType::iceMoney, 15001, 1},    {ObstacleType::iceMoney, 18000, 1},
      {ObstacleType::iceMoney, 18001, 0},    {ObstacleType::iceMoney, -1, 0},
      {ObstacleType::boom, -1, 1},           {ObstacleType::boom, 99999999, 1},
  };
  for (const Case& c : cases) {
    log.Clear();
    const bool coin = c.type == ObstacleType::lightCoin;
    EXPECT_EQ(SlotsController::GetPropsCount(c.type, coin ? c.balance : 0, coin ? 0 : c.balance), c.cells)
        << static_cast<int>(c.type) << " at " << c.balance;
    EXPECT_EQ(log.lines().empty(), c.cells > 0) << "an off-table balance is logged";
  }
}

// The generator type stays listed until the last of its flights lands, then the cells turn.
TEST_F(HoleCatchTest, FlightTypeListedUntilTheLastFlightLands) {
  Open();
  PDM::Money(9000);  // three ice-money flights
  ObstacleController* cells[] = {PlaceCell(0, {-3.3f, -6.7f, 0}), PlaceCell(1, {-3.3f, 0, 0}),
                                 PlaceCell(2, {-3.3f, 6, 0})};
  // The cells are straight above the hole at distances of 1, 7.7 and 13.7. The checks at 0.5, 1.8
  // and 3.0 s each fall after one more landing.
  SlotsController* hole = Hole(0);  // at (-3.3, -7.7): the flights take 0.2, 1.5 and 2.7 s
  hole->SetSlotsProp(P(SlotsType::GenerateIceMoney));
  ASSERT_TRUE(hole->BallInSlots(nullptr));
  EXPECT_TRUE(BottomSlotsManager::tempFlyContains(ObstacleType::iceMoney));
  EXPECT_EQ(hole->flightsInAir(), 3);
  RunFor(0.5);
  EXPECT_EQ(turned.size(), 1u);
  EXPECT_TRUE(BottomSlotsManager::tempFlyContains(ObstacleType::iceMoney)) << "two flights are still out";
  RunFor(1.3);
  EXPECT_EQ(turned.size(), 2u);
  EXPECT_TRUE(BottomSlotsManager::tempFlyContains(ObstacleType::iceMoney));
  RunFor(1.2);
  ASSERT_EQ(turned.size(), 3u);
  EXPECT_FALSE(BottomSlotsManager::tempFlyContains(ObstacleType::iceMoney));
  EXPECT_EQ(hole->flightsInAir(), 0);
  for (auto& [cell, type] : turned) EXPECT_EQ(type, ObstacleType::iceMoney);
  // Cells are recorded as they turn, so the nearest comes first and the farthest last.
  EXPECT_EQ(turned[0].first, cells[0]);
  EXPECT_EQ(turned[2].first, cells[2]);
}

TEST_F(HoleCatchTest, FlightWithNoCellLeavesNothingListed) {
  Open();
  // A balance of 0 allows three flights, so it is the lack of cells that keeps the count at 0
  // here.
  PDM::Money(0);
  Hole(1)->SetSlotsProp(P(SlotsType::GenerateIceMoney));
  ASSERT_TRUE(Hole(1)->BallInSlots(nullptr));
  EXPECT_FALSE(BottomSlotsManager::tempFlyContains(ObstacleType::iceMoney));
  EXPECT_EQ(Hole(1)->flightsInAir(), 0);
  // Only one area has a cell: one flight, and the type leaves the list when it lands.
  PlaceCell(1, {0, -6, 0});
  Hole(1)->canInSlots = true;
  Hole(1)->SetSlotsProp(P(SlotsType::GenerateIceMoney));
  ASSERT_TRUE(Hole(1)->BallInSlots(nullptr));
  EXPECT_EQ(Hole(1)->flightsInAir(), 1);
  EXPECT_TRUE(BottomSlotsManager::tempFlyContains(ObstacleType::iceMoney));
  RunFor(1);
  EXPECT_FALSE(BottomSlotsManager::tempFlyContains(ObstacleType::iceMoney));
  EXPECT_EQ(turned.size(), 1u);
}

// A flight cut short (the board cleared under it) still takes its type off the list.
TEST_F(HoleCatchTest, FlightCutShortLeavesTheList) {
  Open();
  PDM::Money(0);
  // The fake board offers a bomb a cell of any area, so this one is found. It stands far up, which
  // keeps the flight in the air until it is cut short.
  PlaceCell(2, {0, 8, 0});
  Hole(1)->SetSlotsProp(P(SlotsType::GenerateBoom));
  ASSERT_TRUE(Hole(1)->BallInSlots(nullptr));
  ASSERT_TRUE(BottomSlotsManager::tempFlyContains(ObstacleType::boom));
  platform::Transform* home = &Hole(1)->effecthome->transform();
  // The flying object is the only child here, which makes children()[0] below the right one to
  // destroy.
  ASSERT_EQ(home->children().size(), 1u);
  scene().DestroyImmediate(&home->children()[0]->gameObject());
  // Two steps are too short for a landing, so the type can only have left the list because the
  // object was destroyed.
  Steps(2);
  EXPECT_FALSE(BottomSlotsManager::tempFlyContains(ObstacleType::boom));
  EXPECT_TRUE(turned.empty());
}

}  // namespace
}  // namespace Plonq::test

namespace Plonq::test {
namespace {

// The big amount copies the label; a hole without an amount label shows none but still pays.
TEST_F(HoleCatchTest, BigAmountOnlyUnderALabel) {
  Open();
  auto bigTips = [this](size_t i) {
    int n = 0;
    for (platform::Transform* t : Hole(i)->transform().children())
      if (t->gameObject().name() == "BigTips") ++n;
    return n;
  };
  row->SetBottomHoleType(
      {P(SlotsType::AddCoin), P(SlotsType::ReplaceObstacleToMoney, 4), P(SlotsType::AddBall)});
  ASSERT_TRUE(Hole(0)->BallInSlots(nullptr));
  ASSERT_TRUE(Hole(1)->BallInSlots(nullptr));
  EXPECT_EQ(bigTips(0), 1);
  EXPECT_EQ(bigTips(1), 0);
  EXPECT_EQ(toMoney, std::vector<int>{4});
  RunFor(2.1);
  EXPECT_EQ(bigTips(0), 0) << "gone after 2 s";
}

// Balls paid by a hole start their flight at that hole's own label.
TEST_F(HoleCatchTest, BallPayoutFliesFromItsOwnHolesLabel) {
  Open();
  {
    // The scope closes with this block, before any ball is caught.
    platform::Scene::BuildScope build(scene());
    platform::GameObject* area = scene().CreateObject("Flights");
    area->AddComponent<platform::RectTransform>();
    game->coinParitcle = area->AddComponent<M_CoinParitcle>();
  }
  std::vector<std::pair<int, int>> calls;
  std::vector<float> xs;
  // Keeps a copy of the real callback. The wrapper below replaces it and must call the copy, or it
  // would call itself without end.
  auto holes = game->ballFlyOrigin;
  ASSERT_TRUE(holes);
  game->ballFlyOrigin = [&](int trigger, int index) {
    calls.emplace_back(trigger, index);
    const platform::Vec3 p = holes(trigger, index);
    xs.push_back(p.x);
    return p;
  };
  row->SetBottomHoleType({P(SlotsType::AddBall), P(SlotsType::AddBall), P(SlotsType::AddBall)});
  // Holes are hit out of order so that an index taken from the call count would show up as wrong.
  // xs follows the calls: xs[0] is hole 2, xs[1] hole 0 and xs[2] hole 1.
  for (int i : {2, 0, 1}) ASSERT_TRUE(Hole(static_cast<size_t>(i))->BallInSlots(nullptr));
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], std::make_pair(1, 2));
  EXPECT_EQ(calls[1], std::make_pair(1, 0));
  EXPECT_EQ(calls[2], std::make_pair(1, 1));
  // Left to right on the screen: hole 0, hole 1, hole 2.
  EXPECT_LT(xs[1], xs[2]);
  EXPECT_LT(xs[2], xs[0]);
}

}  // namespace
}  // namespace Plonq::test
