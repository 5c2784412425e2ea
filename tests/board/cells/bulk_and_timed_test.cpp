/*
 * Checks the operations that change many cells at once, the board lookups, and the timed arrival
 * of big-big-money and rainbow cells. A test builds a board, runs Start, and then overwrites cells
 * with Set or SetAll, so the random initial fill does not affect the result. Conversions without
 * an effect are checked right after the call; flights and timed placements need RunFor or Steps to
 * advance the clock first. Callbacks and lists on ObstacleManager are static, so a test that
 * installs a callback capturing its locals must clear it before those locals go out of scope.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/board/cells/CellsTestSupport.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
using BulkTest = CellsTest;
using TimedCellsTest = CellsTest;

// --- counted conversions ---

TEST_F(BulkTest, EmptyToMoneyCountTakesEmptyThenGreyThenCoinCells) {
  // Indices are row-major with nine cells to a row, so 0, 9 and 18 start the three rows.
  MakeBoard(3, 9);
  Start();
  SetAll(T::coin);  // 27 cells: 3 empty, 4 grey, 20 coin
  // The empty cells are spread over all three rows and the grey ones over two, so a conversion
  // that merely walked the board from the first cell would give other counts.
  Set({{0, T::empty},
       {9, T::empty},
       {18, T::empty},
       {1, T::entity},
       {2, T::entity},
       {10, T::entity},
       {11, T::entity}});
  ASSERT_EQ(Count(T::coin), 20);
  // Ten is more than the 3 empty and 4 grey cells together, so the last 3 must come from the coin
  // cells: 20 - 3 = 17 stay.
  mgr->EmptyToMoneyCount(10);
  EXPECT_EQ(Count(T::money), 10);
  EXPECT_EQ(Count(T::empty), 0);
  EXPECT_EQ(Count(T::entity), 0);
  EXPECT_EQ(Count(T::coin), 17);
}

TEST_F(BulkTest, CountedConversionsStopAtTheCountOrWhenCellsRunOut) {
  MakeBoard(2, 5);
  Start();
  // Expected counts after one call on the same ten cells. EmptyToMoneyCount(4) takes 2 empty and 2
  // grey cells, leaving 1 grey; EntityToMoney(4) takes 3 grey and 1 empty, leaving 1 empty.
  // EntityToMoney(7) goes on to 2 coin cells. A count of 50 stops at the 9 convertible cells, and
  // zero or a negative count changes nothing.
  struct Case {
    bool greyFirst;  // EntityToMoney, else EmptyToMoneyCount
    int32_t count;
    int money, empty, grey, coin;
  };
  // 2 empty, 3 grey, 4 coin, 1 bomb.
  const std::vector<Case> cases{
      {false, 1, 1, 1, 3, 4}, {false, 4, 4, 0, 1, 4},  {true, 2, 2, 2, 1, 4},  {true, 4, 4, 1, 0, 4},
      {true, 7, 7, 0, 0, 2},  {false, 50, 9, 0, 0, 0}, {false, 0, 0, 2, 3, 4}, {true, -3, 0, 2, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.greyFirst ? "EntityToMoney " : "EmptyToMoneyCount ") +
                 std::to_string(c.count));
    // All ten cells are written again, because the previous case left money cells behind.
    Set({{0, T::empty},
         {1, T::empty},
         {2, T::entity},
         {3, T::entity},
         {4, T::entity},
         {5, T::coin},
         {6, T::coin},
         {7, T::coin},
         {8, T::coin},
         {9, T::boom}});
    if (c.greyFirst)
      mgr->EntityToMoney(c.count);
    else
      mgr->EmptyToMoneyCount(c.count);
    EXPECT_EQ(Count(T::money), c.money);
    EXPECT_EQ(Count(T::empty), c.empty);
    EXPECT_EQ(Count(T::entity), c.grey);
    EXPECT_EQ(Count(T::coin), c.coin);
    EXPECT_EQ(Count(T::boom), 1) << "bombs are never converted";
  }
}

TEST_F(BulkTest, WholeBoardConversions) {
  MakeBoard(2, 3);
  Start();
  // One cell of each of six types, so that position i in an expected list tells what became of
  // that type.
  auto mixed = [this] {
    Set({{0, T::empty}, {1, T::entity}, {2, T::coin}, {3, T::money}, {4, T::boom}, {5, T::rainBow}});
  };
  // The operation is stored as a callable because it has to run after the board is reset; after[i]
  // is the type expected in cell i.
  struct Case {
    std::function<void(ObstacleManager&)> op;
    std::vector<T> after;
  };
  const std::vector<Case> cases{
      {[](ObstacleManager& m) { m.AllEntityToCoin(); },
       {T::empty, T::coin, T::coin, T::money, T::boom, T::rainBow}},
      {[](ObstacleManager& m) { m.AllEmptyToCoin(); },
       {T::coin, T::entity, T::coin, T::money, T::boom, T::rainBow}},
      {[](ObstacleManager& m) { m.EmptyToMoney(); },
       {T::money, T::entity, T::coin, T::money, T::boom, T::rainBow}},
      {[](ObstacleManager& m) { m.AllToMoneyExceptEmpty(); },
       {T::empty, T::money, T::money, T::money, T::money, T::money}},
      {[](ObstacleManager& m) { m.AllToMoney(); }, std::vector<T>(6, T::money)},
      {[](ObstacleManager& m) { m.AllToBigMoney(); }, std::vector<T>(6, T::bigMoney)},
      {[](ObstacleManager& m) { m.AllToBoom(); }, std::vector<T>(6, T::boom)},
  };
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(k);
    // Each operation starts from the mixed board, otherwise it would see the cells its predecessor
    // converted.
    mixed();
    cases[k].op(*mgr);
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i]->obstacleType(), cases[k].after[i]) << i;
  }
  // Converted cells take their type's hit points.
  mixed();
  // The former empty, bomb and rainbow cells must end with the 3 hit points of money too, not keep
  // what they had.
  mgr->AllToMoney();
  for (ObstacleController* c : cells) EXPECT_EQ(c->hp, 3);
}

TEST_F(BulkTest, RandomBoomTurnsTheFirstCellsInListOrder) {
  MakeBoard(4, 5);
  Start();
  SetAll(T::coin);
  mgr->RandomBoom();
  // The number of bombs is random, so only its range can be checked: from half of the 20 cells to
  // one less than all.
  const int booms = Count(T::boom);
  EXPECT_GE(booms, 10);
  EXPECT_LE(booms, 19);
  // Walks the manager's own list, since that is the order the conversion follows. As the first
  // `booms` entries are all bombs and the total is the same number, no bomb can lie further back.
  for (int i = 0; i < booms; ++i)
    EXPECT_EQ(ObstacleManager::obstacleList[static_cast<size_t>(i)]->obstacleType(), T::boom);
  // On a board of bombs it stops at once.
  SetAll(T::boom);
  // There is no cell left to convert here, so the call has to return without waiting for one.
  mgr->RandomBoom();
  EXPECT_EQ(Count(T::boom), 20);
}

TEST_F(BulkTest, EffectConversionsChangeEachCellWhenItsFlightLands) {
  MakeBoard(3, 3);
  Start();
  SetAll(T::coin);
  std::vector<T> started, landed;
  // Both callbacks hold references to the local vectors above and are reset at the end of the
  // test.
  ObstacleManager::onFlyStart = [&](T t) { started.push_back(t); };
  ObstacleManager::onFlyEnd = [&](T t) { landed.push_back(t); };
  // The flights start here, high above the board, so that the rows land at clearly different
  // times.
  ObstacleManager::origin777 = {0, 20, 0};
  mgr->AllToLightCoin();
  EXPECT_EQ(started.size(), 9u);
  EXPECT_EQ(Count(T::lightCoin), 0) << "nothing changes before the flights land";
  // The nearest cell (top row, 20 - 3 = 17 units at 5 per second) lands after 3.4 s; the farthest after ~4.6
  // s.
  RunFor(3.3);
  EXPECT_EQ(Count(T::lightCoin), 0);
  // Now at 3.6 s. The top row has landed, its corners after about 3.45 s, while the middle row is
  // at least 20 units away and needs 4 s.
  RunFor(0.3);
  EXPECT_GT(Count(T::lightCoin), 0);
  EXPECT_LT(Count(T::lightCoin), 9);
  // 5.1 s in total, past the farthest corner at about 4.6 s.
  RunFor(1.5);
  EXPECT_EQ(Count(T::lightCoin), 9);
  // One landing is reported for each cell, with the new type as its argument.
  EXPECT_EQ(landed, std::vector<T>(9, T::lightCoin));

  // The bomb cells.
  SetAll(T::coin);
  // The bomb position is set up by hand, both as the mark on the cell and as the entry in the
  // manager's list.
  cells[4]->isSlotMachineBoomPos = true;
  ObstacleManager::slotMachineBoomPosList = {cells[4]};
  mgr->slotMachineBoomReward();
  RunFor(5);
  // A single bomb on the board shows that the reward left the eight other cells alone.
  EXPECT_EQ(Count(T::boom), 1);
  EXPECT_EQ(cells[4]->obstacleType(), T::boom);
  // These are static and would otherwise outlive the vectors they refer to.
  ObstacleManager::onFlyStart = nullptr;
  ObstacleManager::onFlyEnd = nullptr;
  ObstacleManager::origin777 = {};
}

// Six rows of two: row r goes to area r % 3, so area 1 holds rows 1 and 4 and its second row is row 4.
TEST_F(BulkTest, IceMoneyConversionTakesTheSecondRowOfAreaOne) {
  MakeBoard(6, 2);
  Start();
  // Row 4 of a board two cells wide starts at index 4 * 2 = 8.
  ASSERT_EQ(ObstacleManager::row4List, (std::vector<ObstacleController*>{cells[8], cells[9]}));
  ASSERT_EQ(ObstacleManager::obstaclesArea1.size(), 4u);
  SetAll(T::coin);
  mgr->Row4ToIceMoney();
  // The conversion works through flights, so the cells change only after some seconds.
  RunFor(6);
  // Together with the two checks below, the count shows that row 1, which is in the same area, was
  // not converted.
  EXPECT_EQ(Count(T::iceMoney), 2);
  EXPECT_EQ(cells[8]->obstacleType(), T::iceMoney);
  EXPECT_EQ(cells[9]->obstacleType(), T::iceMoney);
}

// --- queries ---

TEST_F(BulkTest, GetObstaclePrefersTypesInOrderAndAnswersNoneWithoutCandidates) {
  MakeBoard(3, 3);  // row r is area r
  Start();
  SetAll(T::coin);
  // Area 0: a grey block wins over empty and coin cells.
  Set({{0, T::empty}, {1, T::entity}});
  // Cell 0 is empty and cell 2 holds a coin, so the grey cell is chosen by type and not by
  // position.
  EXPECT_EQ(ObstacleManager::GetObstacle(T::money, 0), cells[1]);
  cells[1]->setObstacleType(T::coin);
  // With the grey block gone, the empty cell comes before the coin cells.
  EXPECT_EQ(ObstacleManager::GetObstacle(T::money, 0), cells[0]);
  // Area 1 holds only rainbows and bombs: none.
  Set({{3, T::rainBow}, {4, T::boom}, {5, T::boom}});
  EXPECT_EQ(ObstacleManager::GetObstacle(T::coin, 1), nullptr);
  EXPECT_TRUE(Logged("没有可用障碍物(障碍块"));
  // The areas are 0 to 2; a number on either side of that range gives no cell instead of reading
  // outside the lists.
  EXPECT_EQ(ObstacleManager::GetObstacle(T::coin, 3), nullptr);
  EXPECT_EQ(ObstacleManager::GetObstacle(T::coin, -1), nullptr);
  // Ice money: money cells first, then any cell not yet ice; an all-ice area gives none.
  Set({{6, T::iceMoney}, {7, T::money}, {8, T::iceMoney}});
  EXPECT_EQ(ObstacleManager::GetObstacle(T::iceMoney, 2), cells[7]);
  cells[7]->setObstacleType(T::iceMoney);
  EXPECT_EQ(ObstacleManager::GetObstacle(T::iceMoney, 2), nullptr);
  // A big coin cell is accepted for ice money, although it is no money cell.
  cells[8]->setObstacleType(T::bigCoin);
  EXPECT_EQ(ObstacleManager::GetObstacle(T::iceMoney, 2), cells[8]);
}

TEST_F(BulkTest, GetObstacleForABombLooksOnlyAtTaggedCells) {
  MakeBoard(2, 3);
  Start();
  // Grey blocks would be the first choice for a money request, so getting none here shows that a
  // bomb request does not fall back on untagged cells.
  SetAll(T::entity);
  EXPECT_EQ(ObstacleManager::GetObstacle(T::boom, 0), nullptr) << "no tagged cell";
  EXPECT_TRUE(Logged("没有可用障碍物(优先障碍球位置"));
  cells[2]->gameObject().setTag("BoomObstacle");
  cells[4]->gameObject().setTag("BoomObstacle");
  Set({{2, T::coin}, {4, T::lightCoin}});
  // Cell 2 is in row 0 and cell 4 in row 1, so neither belongs to the requested area 2.
  EXPECT_EQ(ObstacleManager::GetObstacle(T::boom, 2), cells[2])
      << "coin before light coin; the area is ignored";
  // The tag alone is not enough: a cell that already holds a bomb or a rainbow is no candidate.
  Set({{2, T::boom}, {4, T::rainBow}});
  EXPECT_EQ(ObstacleManager::GetObstacle(T::boom, 0), nullptr);
}

TEST_F(BulkTest, ContainsAndNearList) {
  // Neighbours are 1.9 units apart and the two ends 3.8, so only the middle cell is near both
  // others.
  MakeBoard(1, 3, 1.9f);
  Start();
  Set({{0, T::coin}, {1, T::empty}, {2, T::money}});
  EXPECT_TRUE(ObstacleManager::JundgeIsCotainElement(T::coin));
  EXPECT_FALSE(ObstacleManager::JundgeIsCotainElement(T::boom));
  // Empty cells are never near; the cell itself is.
  EXPECT_EQ(ObstacleManager::GetNearObstacleList(cells[0]), std::vector<ObstacleController*>{cells[0]});
  // Any type but empty makes the middle cell count, a grey block included.
  cells[1]->setObstacleType(T::entity);
  EXPECT_EQ(ObstacleManager::GetNearObstacleList(cells[1]),
            (std::vector<ObstacleController*>{cells[0], cells[1], cells[2]}));
  EXPECT_TRUE(ObstacleManager::GetNearObstacleList(nullptr).empty());
}

TEST_F(BulkTest, ConfigLookupTakesTheFirstEntryOrAnEmptyRecord) {
  MakeBoard(1, 1);
  Start();
  // A second coin entry behind the existing one; the lookup must still find the first, with 5 hit
  // points.
  mgr->obstacleConfig.push_back({T::coin, 99, "other"});
  EXPECT_EQ(ObstacleManager::GetObstacleConfigByType(T::coin).hp, 5);
  // No entry has this type, and the caller gets a default record instead of an error.
  const ObstacleConfig none = ObstacleManager::GetObstacleConfigByType(T::count);
  EXPECT_EQ(none.type, T::empty);
  EXPECT_EQ(none.hp, 0);
  EXPECT_TRUE(none.sprite.empty());
}

// --- the timed cells ---

TEST_F(TimedCellsTest, NothingIsPlacedWhileTheGateIsClosed) {
  MakeBoard(2, 5);
  Start();
  SetAll(T::coin);
  // Enough steps for two rainbows at 20 each, so only the closed gate can hold them back.
  PDM::RainBowStepCount(45);
  RunFor(40);
  EXPECT_EQ(Count(T::bigbigMoney), 0);
  EXPECT_EQ(Count(T::rainBow), 0);
  EXPECT_FLOAT_EQ(mgr->adMoneyBornTime, 30) << "the clock stands still";
}

TEST_F(TimedCellsTest, BigBigMoneyComesOnceNoBigCellIsCountedAndNeverReplacesBigCoinOrRainbow) {
  OpenGate();
  MakeBoard(1, 3);
  Start();
  // After the next two lines cell 0 is the only big cell left, and cell 2 is a grey block that may
  // be replaced.
  SetAll(T::bigCoin);
  cells[1]->setObstacleType(T::rainBow);
  cells[2]->setObstacleType(T::entity);
  // The first count (after 2 s past the wait) finds a big cell: nothing comes.
  RunFor(3);
  EXPECT_EQ(Count(T::bigbigMoney), 0);
  cells[0]->setObstacleType(T::money);
  // Long enough for the next count, which now finds no big cell and lets the placement happen.
  RunFor(2.5);
  EXPECT_EQ(Count(T::bigbigMoney), 1);
  EXPECT_NE(cells[1]->obstacleType(), T::bigbigMoney) << "a rainbow cell is never replaced";
  EXPECT_EQ(mgr->checkBigMoneyDt, 90);
  // The placement restarted the clock, and at most 2.5 s have passed since.
  EXPECT_LT(mgr->adMoneyBornTime, 3);
  // The next one waits 90 s after the placement, and only once the board has no big cell.
  SetAll(T::coin);
  // The clock is at 82.5 s at most, still short of the 90 s wait.
  RunFor(80);
  EXPECT_EQ(Count(T::bigbigMoney), 0);
  // The clock would now be past 95 s, which leaves time for the count that has to follow the wait.
  RunFor(15);
  EXPECT_EQ(Count(T::bigbigMoney), 1);
}

TEST_F(TimedCellsTest, BigBigMoneyWithNoSuitableCellPlacesNothingAndDoesNotHang) {
  OpenGate();
  MakeBoard(1, 4);
  Start();
  Set({{0, T::rainBow}, {1, T::bigCoin}, {2, T::rainBow}, {3, T::rainBow}});
  // Overrides the stored count, as if no big cell were there, so the search for a place starts
  // although cell 1 holds a big coin.
  mgr->curAdMoneyItemCount = 0;
  RunFor(1);
  EXPECT_EQ(Count(T::bigbigMoney), 0);
  // The long wait begins even when the search found no cell, so it is not repeated on every frame.
  EXPECT_EQ(mgr->checkBigMoneyDt, 90);
}

TEST_F(TimedCellsTest, RainbowStepsPlaceOneRainbowAtATime) {
  OpenGate();
  MakeBoard(2, 5);
  Start();
  SetAll(T::coin);
  // SetAll removed the rainbow of the initial build, but the stored count changes only when the
  // board is counted again.
  mgr->checkAdItemCount();
  PDM::RainBowStepCount(45);
  Steps(2);
  EXPECT_EQ(Count(T::rainBow), 1);
  // One rainbow costs 20 steps. The remaining 25 would pay for another, but the first is still on
  // the board.
  EXPECT_EQ(PDM::RainBowStepCount(), 25);
  // Gone, but not yet noticed: nothing; once a count has noticed it, the next one comes.
  for (ObstacleController* c : cells)
    if (c->obstacleType() == T::rainBow) c->setObstacleType(T::coin);
  Steps(2);
  EXPECT_EQ(Count(T::rainBow), 0);
  // Counting by hand spares the test the wait for the periodic count.
  mgr->checkAdItemCount();
  Steps(2);
  EXPECT_EQ(Count(T::rainBow), 1);
  EXPECT_EQ(PDM::RainBowStepCount(), 5);
  // With every cell a big-big-money cell there is no place for a rainbow.
  SetAll(T::bigbigMoney);
  // With the stored count at zero, only the lack of a suitable cell can stop the rainbow.
  mgr->curAdRainbowCount = 0;
  mgr->GenRainBow();
  EXPECT_EQ(Count(T::rainBow), 0);
  EXPECT_EQ(mgr->curAdRainbowCount, 0);
}

TEST_F(TimedCellsTest, BonusTimeAndASuspendedBoardHoldPlacementsButNotTheClock) {
  OpenGate();
  MakeBoard(2, 5);
  Start();
  SetAll(T::coin);
  // Just the price of one rainbow, so a placement made too early would show up in the first pass
  // that allowed it.
  PDM::RainBowStepCount(20);
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass == 0 ? "bonus time" : pass == 1 ? "side view (hook)" : "side view (GameManager)");
    MainGameUI::Isjili = pass == 0;
    bool suspended = pass == 1;
    // The hook refers to a variable of this loop pass and is therefore cleared at the end of the
    // pass.
    if (pass == 1) ObstacleManager::boardSuspended = [&suspended] { return suspended; };
    if (pass == 2) game->isJili = true;
    const float before = mgr->adMoneyBornTime;
    RunFor(5);
    EXPECT_EQ(Count(T::bigbigMoney), 0);
    EXPECT_EQ(Count(T::rainBow), 0);
    // Only placements are held back; the waiting time goes on counting through all three passes.
    EXPECT_NEAR(mgr->adMoneyBornTime - before, 5, 0.1);
    MainGameUI::Isjili = false;
    suspended = false;
    game->isJili = false;
    if (pass == 2) {
      // Right after: both come.
      RunFor(2.5);
      EXPECT_EQ(Count(T::bigbigMoney), 1);
      EXPECT_EQ(Count(T::rainBow), 1);
    }
    // Must happen before `suspended` goes out of scope.
    ObstacleManager::boardSuspended = nullptr;
  }
}

}  // namespace
}  // namespace Plonq::test
