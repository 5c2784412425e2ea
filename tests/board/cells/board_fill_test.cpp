#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/LoadingUI.h"
#include "shell/UIManager.h"
#include "tests/board/cells/CellsTestSupport.h"

namespace Plonq::test {
namespace {

using nlohmann::json;
using PDM = PlayerDataManager;
using BoardFillTest = CellsTest;

json Band(std::initializer_list<std::pair<const char*, int>> entries) {
  json list = json::array();
  for (auto [type, count] : entries) list.push_back({{"type", type}, {"count", count}});
  return list;
}

// --- blast ---

// Cells 1.5 apart: the four orthogonal neighbours are within 2 units, the diagonals are not.
TEST_F(BoardFillTest, BlastKillsCellsWithinTwoUnitsAndDoesNotChain) {
  // Threshold 0: no refill until the whole board is empty, so only the blast changes cells.
  MakeBoard(
      3, 4, 1.5f,
      Tables({{"1000000000", json::array()}}, {{"1000000000", RefillBand(0.0f, "coin")}}, {{"1000000", 10}}));
  Start();
  SetAll(T::coin);
  // Row-major indices: centre bomb at (1,1) = 5; a second bomb beside it at (1,2) = 6, whose own
  // neighbours (0,2) = 2, (2,2) = 10 and (1,3) = 7 lie beyond the first bomb's reach.
  Set({{5, T::boom}, {6, T::boom}, {0, T::entity}});
  cells[4]->setObstacleType(T::entity);
  const int32_t coin0 = PDM::Coin();
  cells[5]->Hit();
  for (size_t i : {5u, 6u, 1u, 9u, 4u}) EXPECT_NE(cells[i]->obstacleType(), T::boom) << i;
  // Killed now: itself, the second bomb, the coin cells above and below and the grey block left.
  for (size_t i : {1u, 9u, 4u, 6u}) EXPECT_EQ(cells[i]->obstacleType(), T::empty) << i;
  for (size_t i : {2u, 10u, 7u, 0u, 8u})
    EXPECT_NE(cells[i]->obstacleType(), T::empty) << i << " is out of reach";
  EXPECT_EQ(cells[0]->obstacleType(), T::entity) << "diagonal, 2.12 units away";
  // The two coin cells paid their hit points times coins per hit.
  EXPECT_EQ(PDM::Coin() - coin0, 2 * 5 * 10);
  EXPECT_EQ(Count(T::empty), 5);
  RunFor(0.6);
  EXPECT_EQ(Count(T::empty), 5) << "the kills' delayed refills found the board full enough";
}

// With refills on, the hit's own refill comes at once and each killed cell's 0.5 s later.
TEST_F(BoardFillTest, BlastRefillsAtOnceAndAgainHalfASecondLater) {
  MakeBoard(3, 4, 1.5f);
  Start();
  SetAll(T::coin);
  cells[5]->setObstacleType(T::boom);
  cells[5]->Hit();
  EXPECT_EQ(Count(T::empty), 4) << "five killed, one refilled at once";
  RunFor(0.4);
  EXPECT_EQ(Count(T::empty), 4);
  RunFor(0.2);
  EXPECT_EQ(Count(T::empty), 0);
}

// --- refill ---

TEST_F(BoardFillTest, NoRefillAfterBigCoinBigBigMoneyAndRainbow) {
  MakeBoard(2, 5);
  Start();
  for (T t : {T::bigCoin, T::bigbigMoney, T::rainBow, T::count}) {
    SCOPED_TRACE(static_cast<int>(t));
    SetAll(T::empty);
    cells[0]->setObstacleType(t);
    mgr->obstacleConfig.push_back({T::count, 1, "x"});
    cells[0]->Hit();
    EXPECT_EQ(NonEmpty(), 0);
    EXPECT_TRUE(Logged("消除后要生成空的，肯定不能让生成"));
  }
  // The refilled types, by contrast, each place one cell.
  for (T t : {T::coin, T::money, T::lightCoin, T::iceMoney, T::boom, T::bigMoney}) {
    SCOPED_TRACE(static_cast<int>(t));
    SetAll(T::empty);
    cells[0]->setObstacleType(t);
    HitUntilEmpty(cells[0]);
    EXPECT_EQ(NonEmpty(), 1);
  }
}

TEST_F(BoardFillTest, RefillOnlyWhileEnoughCellsAreEmpty) {
  // 10 cells, threshold 0.8: refill while at least 2 cells are empty.
  MakeBoard(
      2, 5, 3.0f,
      Tables({{"1000000000", json::array()}}, {{"1000000000", RefillBand(0.8f, "coin")}}, {{"1000000", 10}}));
  Start();
  SetAll(T::coin);
  cells[0]->setObstacleType(T::empty);
  mgr->CheckCreateObstacles(T::coin);  // 1 of 10 empty: 0.1 < 0.2
  EXPECT_EQ(Count(T::empty), 1);
  cells[1]->setObstacleType(T::empty);
  mgr->CheckCreateObstacles(T::coin);  // 2 of 10: 0.2 is not below 0.2
  EXPECT_EQ(Count(T::empty), 1);
}

// Which of the eight weight tables a refill draws from.
TEST_F(BoardFillTest, RefillTableChoice) {
  struct Case {
    T type;
    int32_t moneyCells, bandMoney;
    double grey;
    int table;
  };
  const std::vector<Case> cases{
      {T::coin, 0, 5, 0.19, 0},    {T::coin, 0, 5, 0.2, 1},         {T::empty, 3, 5, 0.0, 0},
      {T::entity, 3, 5, 0.5, 1},   {T::lightCoin, 1, 5, 0.1, 0},    {T::boom, 1, 5, 0.3, 1},
      {T::money, 6, 5, 0.1, 3},    {T::money, 6, 5, 0.2, 4},        {T::iceMoney, 1, 5, 0.0, 7},
      {T::bigMoney, 3, 5, 0.0, 5}, {T::money, 2, 5, 0.0, 6},        {T::money, 5, 5, 0.5, 5},
      {T::money, 1, 0, 0.0, 3},    {T::money, 0, 0, 0.0, 6},        {T::bigCoin, 0, 5, 0.0, -1},
      {T::rainBow, 0, 5, 0.0, -1}, {T::bigbigMoney, 0, 5, 0.0, -1}, {T::count, 0, 5, 0.0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ObstacleManager::RefillTableIndex(c.type, c.moneyCells, c.bandMoney, c.grey), c.table)
        << static_cast<int>(c.type) << " money " << c.moneyCells << "/" << c.bandMoney << " grey " << c.grey;
}

// Table 2 (here: always money) replaces the coin-like draw only with the gate open, money cells
// wanted by the band, none on the board and money below the limit.
TEST_F(BoardFillTest, MoneyRedrawNeedsGateBandNoMoneyCellAndRoomBelowTheLimit) {
  json refill = RefillBand(1.0f, "coin");
  refill["hitCoin"]["2"] = Weights("money");
  struct Case {
    bool gateOpen;
    int bandMoney;
    bool moneyOnBoard;
    int64_t money;
    T placed;
  };
  const std::vector<Case> cases{{true, 2, false, 0, T::money},
                                {false, 2, false, 0, T::coin},
                                {true, 0, false, 0, T::coin},
                                {true, 2, true, 0, T::coin},
                                {true, 2, false, 9999999, T::coin}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gateOpen ? "open" : "closed") + " band " + std::to_string(c.bandMoney) +
                 (c.moneyOnBoard ? " money cell" : "") + " money " + std::to_string(c.money));
    engine.scene().Clear();
    cells.clear();
    PlayerStateHooks::Reset();
    if (c.gateOpen) OpenGate();
    PDM::Money(c.money);
    MakeBoard(2, 5, 3.0f,
              Tables({{"100000000000", Band({{"money", c.bandMoney}})}}, {{"100000000000", refill}},
                     {{"1000000", 10}}));
    Start();
    SetAll(T::empty);
    cells[9]->setObstacleType(c.moneyOnBoard ? T::money : T::entity);
    mgr->CheckCreateObstacles(T::coin);
    int placed = 0;
    for (size_t i = 0; i < 9; ++i)
      if (cells[i]->obstacleType() != T::empty) {
        ++placed;
        EXPECT_EQ(cells[i]->obstacleType(), c.placed);
      }
    EXPECT_EQ(placed, 1);
  }
}

TEST_F(BoardFillTest, RefilledMoneyFollowsGateBonusTimeAndTheLimit) {
  MakeBoard(2, 5, 3.0f,
            Tables({{"1000000000", json::array()}}, {{"1000000000", RefillBand(1.0f, "money")}},
                   {{"1000000", 10}}));
  Start();
  struct Case {
    bool gateOpen, bonus;
    int64_t money;
    const char* outcome;
    T placed;
  };
  const std::vector<Case> cases{
      {true, false, 0, "money", T::money},       {false, false, 0, "money", T::coin},
      {true, false, 9999999, "money", T::coin},  {false, true, 0, "entity", T::money},
      {false, true, 9999999, "entity", T::coin}, {false, false, 0, "entity", T::entity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.outcome) + (c.gateOpen ? " open" : " closed") + (c.bonus ? " bonus" : ""));
    PlayerStateHooks::Reset();
    if (c.gateOpen) OpenGate();
    MainGameUI::Isjili = c.bonus;
    PDM::Money(c.money);
    for (auto& w : mgr->currentHitCreateObstacleProbabilityConfig)
      for (auto& [t, weight] : w)
        weight = std::string(c.outcome) == (t == T::coin ? "coin" : t == T::money ? "money" : "entity");
    SetAll(T::empty);
    mgr->CheckCreateObstacles(T::entity);
    EXPECT_EQ(NonEmpty(), 1);
    EXPECT_EQ(Count(c.placed), 1);
  }
}

TEST_F(BoardFillTest, GreyRefillAvoidsProtectedCellsAndPlacesNothingWithoutAFreeOne) {
  MakeBoard(1, 4, 3.0f,
            Tables({{"1000000000", json::array()}}, {{"1000000000", RefillBand(1.0f, "entity")}},
                   {{"1000000", 10}}));
  Start();
  for (int i = 0; i < 3; ++i) cells[static_cast<size_t>(i)]->dontEntity = true;
  for (int round = 0; round < 5; ++round) {
    SetAll(T::empty);
    mgr->CheckCreateObstacles(T::coin);
    EXPECT_EQ(cells[3]->obstacleType(), T::entity);
    EXPECT_EQ(NonEmpty(), 1);
  }
  SetAll(T::empty);
  cells[3]->setObstacleType(T::coin);
  mgr->CheckCreateObstacles(T::coin);
  EXPECT_EQ(NonEmpty(), 1) << "no empty cell without the mark: nothing placed";
}

TEST_F(BoardFillTest, BonusTimeRefillComesTwoToFourSecondsLater) {
  OpenGate();
  MakeBoard(1, 4);
  Start();
  SetAll(T::empty);
  MainGameUI::Isjili = true;
  cells[0]->setObstacleType(T::money);
  HitUntilEmpty(cells[0]);
  EXPECT_EQ(NonEmpty(), 0);
  RunFor(1.9);
  EXPECT_EQ(NonEmpty(), 0);
  RunFor(2.3);
  EXPECT_EQ(NonEmpty(), 1);
  EXPECT_EQ(Count(T::money), 1) << "bonus time refills money below the limit";
}

// --- the build ---

TEST_F(BoardFillTest, BuildPlacesTheBandAndOneRainbow) {
  OpenGate();
  PDM::RainBowStepCount(7);
  MakeBoard(4, 5, 3.0f,
            Tables({{"1000", Band({{"money", 3}, {"entity", 2}, {"coin", 10}})}},
                   {{"1000", RefillBand(0.9f, "coin")}}, {{"1000", 10}}));
  Start();
  EXPECT_EQ(mgr->buildsDone(), 1);
  EXPECT_EQ(Count(T::rainBow), 1);
  EXPECT_EQ(PDM::RainBowStepCount(), 0);
  // The rainbow may sit on a placed cell, so each count is the band's or one fewer.
  EXPECT_GE(Count(T::money), 2);
  EXPECT_GE(Count(T::entity), 1);
  EXPECT_GE(Count(T::coin), 9);
  EXPECT_LE(NonEmpty(), 16);
  EXPECT_GE(NonEmpty(), 15);
}

TEST_F(BoardFillTest, BuildTurnsMoneyIntoCoinsWhileTheGateIsClosedOrAtTheLimit) {
  for (bool gateOpen : {false, true}) {
    engine.scene().Clear();
    cells.clear();
    PlayerStateHooks::Reset();
    if (gateOpen) OpenGate();
    PDM::Money(gateOpen ? 9999999 : 0);
    MakeBoard(2, 5, 3.0f,
              Tables({{"100000000000", Band({{"money", 5}})}}, {{"100000000000", RefillBand(0.9f, "coin")}},
                     {{"1000", 10}}));
    Start();
    EXPECT_EQ(Count(T::money), 0);
    EXPECT_GE(Count(T::coin), 4);
  }
}

TEST_F(BoardFillTest, BandLargerThanTheBoardLeavesOnlyTheRainbow) {
  MakeBoard(2, 5, 3.0f,
            Tables({{"1000", Band({{"coin", 8}, {"money", 3}})}}, {{"1000", RefillBand(0.9f, "coin")}},
                   {{"1000", 10}}));
  Start();
  EXPECT_TRUE(Logged("配置表中的数量大于场景中的数量了"));
  EXPECT_EQ(NonEmpty(), 1);
  EXPECT_EQ(Count(T::rainBow), 1);
}

// A band that asks for every cell spends retries on occupied draws. On 20 cells the shared budget of
// 200 is ample; on 100 cells it runs out long before the last cells (about 420 misses are expected),
// so the fill stops short instead of drawing on and on.
TEST_F(BoardFillTest, FillSharesABoundedRetryBudget) {
  MakeBoard(4, 5, 3.0f,
            Tables({{"1000", Band({{"coin", 15}, {"entity", 5}})}}, {{"1000", RefillBand(0.9f, "coin")}},
                   {{"1000", 10}}));
  Start();
  EXPECT_EQ(mgr->buildsDone(), 1);
  EXPECT_LE(Count(T::coin), 15);
  EXPECT_LE(Count(T::entity), 5);
  EXPECT_GE(NonEmpty(), 19) << "all placed (the rainbow may cover one)";

  engine.scene().Clear();
  cells.clear();
  MakeBoard(10, 10, 3.0f,
            Tables({{"1000", Band({{"coin", 99}, {"entity", 1}})}}, {{"1000", RefillBand(0.9f, "coin")}},
                   {{"1000", 10}}));
  Start();
  EXPECT_EQ(mgr->buildsDone(), 1);
  EXPECT_LT(Count(T::coin), 99);
  EXPECT_GT(Count(T::coin), 60);
  EXPECT_LE(Count(T::entity), 1);
}

// Rows of 5: row 0 is protected but for its last cell, row 1 is protected throughout. Whatever the
// draws, a grey block never stays on a protected cell of row 0 (it swaps with the free one), and
// in row 1 it keeps its place for want of a partner.
TEST_F(BoardFillTest, GreyBlocksMoveOffProtectedCellsWithinTheirRow) {
  OpenGate();
  MakeBoard(2, 5, 3.0f,
            Tables({{"1000", Band({{"entity", 1}, {"coin", 7}})}}, {{"1000", RefillBand(0.9f, "coin")}},
                   {{"1000", 10}}));
  for (ObstacleController* c : cells) c->dontEntity = true;
  cells[4]->dontEntity = false;
  Start();
  int greyInRow1 = 0;
  for (int build = 0; build < 40; ++build) {
    mgr->CreateSceneObstacleForConfig();
    Steps(2);
    for (size_t i = 0; i < 4; ++i)
      EXPECT_NE(cells[i]->obstacleType(), T::entity) << "build " << build << " cell " << i;
    for (size_t i = 5; i < 10; ++i) greyInRow1 += cells[i]->obstacleType() == T::entity;
  }
  EXPECT_GT(greyInRow1, 0) << "row 1 has no free cell, so its grey blocks stay";
}

TEST_F(BoardFillTest, ANewerBuildCancelsOneStillWaitingForTheLoadingScreen) {
  UIManager* hub = nullptr;
  platform::GameObject* loading = nullptr;
  {
    platform::Scene::BuildScope build(scene());
    loading = scene().CreateObject("LoadingUI");
    auto* ui = loading->AddComponent<LoadingUI>();
    hub = scene().CreateObject("UIManager")->AddComponent<UIManager>();
    hub->loadingUI = ui;
  }
  MakeBoard(4, 5, 3.0f,
            Tables({{"1000", Band({{"coin", 6}})}}, {{"1000", RefillBand(0.9f, "coin")}}, {{"1000", 10}}));
  Steps(2);
  ASSERT_TRUE(loading->activeInHierarchy());
  EXPECT_TRUE(mgr->buildPending());
  EXPECT_EQ(NonEmpty(), 0);
  mgr->CreateSceneObstacleForConfig();
  mgr->CreateSceneObstacleForConfig();
  Steps(3);
  EXPECT_EQ(mgr->buildsDone(), 0);
  loading->SetActive(false);
  Steps(3);
  EXPECT_EQ(mgr->buildsDone(), 1) << "three builds asked, one fill";
  EXPECT_FALSE(mgr->buildPending());
  EXPECT_LE(NonEmpty(), 7);
  EXPECT_GE(NonEmpty(), 6);
  EXPECT_EQ(mgr->reselectionLoops(), 1);
  (void)hub;
}

TEST_F(BoardFillTest, RebuildsKeepOneReselectionLoop) {
  OpenGate();
  MakeBoard(2, 5);
  Start();
  for (int i = 0; i < 4; ++i) {
    mgr->CreateSceneObstacleForConfig();
    Steps(2);
  }
  EXPECT_EQ(mgr->buildsDone(), 5);
  EXPECT_EQ(mgr->reselectionLoops(), 1);
}

}  // namespace
}  // namespace Plonq::test
