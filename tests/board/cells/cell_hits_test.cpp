/*
 * Checks what a single cell does when it is hit, killed or given a new type: what it pays, how its
 * hit points, look and collision circle change, and what ends a ball that touches it. Most tests
 * call Hit or Kill directly on a tiny board and compare the player's coins and money before and
 * after; only the ball test goes through the physics. Setting a type renews the hit points, so a
 * test that needs unusual ones must set the type first and hp afterwards. The flags on
 * BtnAdController stand for the ad buffs, and MainGameUI::Isjili for bonus time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/board/cells/CellsTestSupport.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
using CellHitsTest = CellsTest;

// What one hit on a fresh cell pays, by type, bonus time and the x2 buff (10 coins per hit).
TEST_F(CellHitsTest, OneHitPaysByTypeBonusTimeAndDoubleBuff) {
  MakeBoard(1, 1);
  auto* ad = scene().CreateObject("BtnAd")->AddComponent<BtnAdController>();
  Start();
  // All coin amounts below are multiples of this value.
  ASSERT_EQ(mgr->currentHitCoinConfig, 10);
  // Gains for one hit. A coin cell pays 10 coins and a light coin three times that; the buff
  // doubles both. Money pays 10, doubled by bonus time and again by the buff, so both together
  // give 10 * 2 * 2 = 40. Bonus time leaves the coin cell at 10. The types with zeros pay nothing
  // on this hit, even with the buff.
  struct Case {
    T type;
    bool bonus, x2;
    int32_t coins, money;
  };
  const std::vector<Case> cases{
      {T::coin, false, false, 10, 0},     {T::coin, false, true, 20, 0},
      {T::coin, true, false, 10, 0},      {T::money, false, false, 0, 10},
      {T::money, true, false, 0, 20},     {T::money, false, true, 0, 20},
      {T::money, true, true, 0, 40},      {T::lightCoin, false, false, 30, 0},
      {T::lightCoin, false, true, 60, 0}, {T::bigMoney, false, false, 0, 100},
      {T::bigMoney, false, true, 0, 200}, {T::iceMoney, false, true, 0, 0},
      {T::entity, false, true, 0, 0},     {T::boom, false, true, 0, 0},
      {T::bigCoin, false, true, 0, 0},    {T::bigbigMoney, false, true, 0, 0},
      {T::rainBow, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + (c.bonus ? " bonus" : "") + (c.x2 ? " x2" : ""));
    MainGameUI::Isjili = c.bonus;
    ad->Rewardx2 = c.x2;
    // Needed in every case, because the previous hit may have emptied the cell and a refill put
    // something else there.
    cells[0]->setObstacleType(c.type);
    // The balances carry over from case to case, so only the differences are compared.
    const int32_t coin0 = PDM::Coin();
    const int64_t money0 = PDM::Money();
    cells[0]->Hit();
    EXPECT_EQ(PDM::Coin() - coin0, c.coins);
    EXPECT_EQ(PDM::Money() - money0, c.money);
  }
}

TEST_F(CellHitsTest, IceMoneyShowsItsHitsAndPaysOnlyWhenBroken) {
  MakeBoard(1, 1);
  auto* ad = scene().CreateObject("BtnAd")->AddComponent<BtnAdController>();
  Start();
  for (bool x2 : {false, true}) {
    ad->Rewardx2 = x2;
    cells[0]->setObstacleType(T::iceMoney);
    const int64_t money0 = PDM::Money();
    cells[0]->Hit();
    cells[0]->Hit();
    // Two of the three hit points are gone and nothing has been paid yet.
    EXPECT_EQ(PDM::Money(), money0) << "nothing before the last hit";
    EXPECT_EQ(cells[0]->hp, 1);
    cells[0]->Hit();
    // The whole reward comes with the third hit: 50, or 100 with the buff.
    EXPECT_EQ(PDM::Money() - money0, x2 ? 100 : 50);
    // The type after the break is left open, since the refill may use this cell again at once.
    EXPECT_NE(cells[0]->obstacleType(), T::iceMoney);
  }
  // Killed by a blast it pays nothing.
  cells[0]->setObstacleType(T::iceMoney);
  const int64_t money0 = PDM::Money();
  cells[0]->Kill(false);
  EXPECT_EQ(PDM::Money(), money0);
  // A killed cell is still empty right after the call, unlike one broken by Hit, whose refill
  // comes immediately.
  EXPECT_EQ(cells[0]->obstacleType(), T::empty);
}

TEST_F(CellHitsTest, GreyBlockTakesNoHitsAndCoinCellEmptiesAfterItsHitPoints) {
  MakeBoard(1, 2);
  Start();
  Set({{0, T::entity}, {1, T::coin}});
  const int32_t coin0 = PDM::Coin();
  // The grey block has a single hit point, so ten hits show that they are ignored and not merely
  // counted down.
  for (int i = 0; i < 10; ++i) cells[0]->Hit();
  EXPECT_EQ(cells[0]->obstacleType(), T::entity);
  EXPECT_EQ(cells[0]->hp, 1);
  EXPECT_EQ(PDM::Coin(), coin0);

  auto* sr = cells[1]->gameObject().GetComponent<platform::SpriteRenderer>();
  cells[1]->Hit();
  EXPECT_FLOAT_EQ(sr->color().a, 1.0f) << "alpha is the hit points before the hit over the configured ones";
  // The second hit finds 4 of 5 hit points, hence an alpha of 4/5 although only 3 remain
  // afterwards.
  cells[1]->Hit();
  EXPECT_FLOAT_EQ(sr->color().a, 4.0f / 5.0f);
  // Hits three to five break the cell, and five hits at 10 coins make 50.
  for (int i = 0; i < 3; ++i) cells[1]->Hit();
  EXPECT_EQ(PDM::Coin() - coin0, 50);
  // Emptied, then refilled at once by the always-coin refill table.
  EXPECT_EQ(cells[1]->obstacleType(), T::coin);
  // The refilled cell starts with full hit points.
  EXPECT_EQ(cells[1]->hp, 5);
}

// A kill pays once: remaining hit points times coins per hit (ten times that for a light coin).
TEST_F(CellHitsTest, KillPaysOneTimeByType) {
  MakeBoard(1, 1);
  Start();
  // Expected payment of one kill. A coin cell hit twice has 5 - 2 = 3 hit points left and pays 3 *
  // 10 = 30; a light coin hit once has 2 left and pays 2 * 10 * 10 = 200. Money and big money pay
  // a flat 10 and 100, whatever hit points remain.
  struct Case {
    T type;
    int hitsBefore;
    int32_t coins, money;
  };
  const std::vector<Case> cases{{T::coin, 0, 50, 0},       {T::coin, 2, 30, 0},  {T::lightCoin, 0, 300, 0},
                                {T::lightCoin, 1, 200, 0}, {T::money, 0, 0, 10}, {T::bigMoney, 0, 0, 100},
                                {T::entity, 0, 0, 0},      {T::boom, 0, 0, 0},   {T::bigbigMoney, 0, 0, 0},
                                {T::rainBow, 0, 0, 0},     {T::empty, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    cells[0]->setObstacleType(c.type);
    for (int i = 0; i < c.hitsBefore; ++i) cells[0]->Hit();
    // Read after the preparatory hits, so that their own payments are not counted.
    const int32_t coin0 = PDM::Coin();
    const int64_t money0 = PDM::Money();
    cells[0]->Kill(false);
    EXPECT_EQ(PDM::Coin() - coin0, c.coins);
    EXPECT_EQ(PDM::Money() - money0, c.money);
    EXPECT_EQ(cells[0]->obstacleType(), T::empty);
  }
}

TEST_F(CellHitsTest, TypeChangeSetsHitPointsLookAndCircle) {
  MakeBoard(1, 1);
  Start();
  ObstacleController* c = cells[0];
  auto* sr = c->gameObject().GetComponent<platform::SpriteRenderer>();
  auto* circle = c->collisionCircle();
  ASSERT_NE(circle, nullptr);

  c->setObstacleType(T::empty);
  // An empty cell stays in the scene and is only hidden, with its circle off so that balls pass
  // through.
  EXPECT_FALSE(sr->enabled());
  EXPECT_FALSE(circle->enabled());

  c->setObstacleType(T::money);
  EXPECT_EQ(c->hp, 3);
  EXPECT_EQ(sr->sprite(), "cell_money");
  EXPECT_TRUE(sr->enabled());
  EXPECT_TRUE(circle->enabled());
  EXPECT_FLOAT_EQ(circle->radius(), 0.3f);

  // A rainbow always breaks on its first hit, has the wide circle and pulses.
  mgr->obstacleConfig.push_back({T::rainBow, 7, "x"});
  c->setObstacleType(T::rainBow);
  EXPECT_EQ(c->hp, 1);
  EXPECT_FLOAT_EQ(circle->radius(), 0.5f);
  // The pulse has enlarged the cell already, before any time has passed.
  EXPECT_FLOAT_EQ(c->transform().localScale().x, 1.1f);

  // A light coin cannot be hit in its first second.
  c->setObstacleType(T::lightCoin);
  EXPECT_FALSE(circle->enabled());
  RunFor(0.9);
  EXPECT_FALSE(circle->enabled());
  // 1.1 s after the change, just past the protected second.
  RunFor(0.2);
  EXPECT_TRUE(circle->enabled());

  // A light coin that changed type before its second is over leaves the new type's circle alone.
  c->setObstacleType(T::lightCoin);
  c->setObstacleType(T::empty);
  // Runs past the moment when the light coin's circle would have come on; the empty cell must not
  // become solid by it.
  RunFor(1.2);
  EXPECT_FALSE(circle->enabled());

  // A type without configuration gets 0 hit points: it pays on every hit and never empties.
  mgr->obstacleConfig.clear();
  c->setObstacleType(T::coin);
  EXPECT_EQ(c->hp, 0);
  // As many hits as would break a coin cell with its configured 5 hit points.
  for (int i = 0; i < 5; ++i) c->Hit();
  EXPECT_EQ(c->obstacleType(), T::coin);
}

TEST_F(CellHitsTest, UnstoppableBuffTurnsGreyBlockRequestsIntoCoins) {
  MakeBoard(1, 3);
  auto* ad = scene().CreateObject("BtnAd")->AddComponent<BtnAdController>();
  Start();
  ad->Unstoppable = true;
  // The request is redirected while the type is being set, so the cell gets the coin's hit points
  // as well.
  cells[0]->setObstacleType(T::entity);
  EXPECT_EQ(cells[0]->obstacleType(), T::coin);
  EXPECT_EQ(cells[0]->hp, 5);
  EXPECT_TRUE(Logged("当前在ad buff中，不能生成灰色方块，默认生成金币"));
  ad->Unstoppable = false;
  // The buff is looked up at each change; once it is off, a grey block can be placed again.
  cells[1]->setObstacleType(T::entity);
  EXPECT_EQ(cells[1]->obstacleType(), T::entity);
}

TEST_F(CellHitsTest, UsedUpBigCoinRestartsTheBigBigMoneyWaitButBigBigMoneyDoesNot) {
  MakeBoard(1, 2);
  Start();
  // An arbitrary value; no time passes between the lines below, so it can change only through a
  // hit.
  mgr->adMoneyBornTime = 50;
  cells[0]->setObstacleType(T::bigbigMoney);
  cells[0]->Hit();
  EXPECT_FLOAT_EQ(mgr->adMoneyBornTime, 50);
  cells[1]->setObstacleType(T::bigCoin);
  cells[1]->Hit();
  EXPECT_FLOAT_EQ(mgr->adMoneyBornTime, 0);
  // A used-up big coin is not refilled, so the cell stays empty.
  EXPECT_EQ(cells[1]->obstacleType(), T::empty);
}

// A ball that touches a bomb ends on every contact, also when the bomb survives the hit.
TEST_F(CellHitsTest, BallTouchingABombEnds) {
  MakeBoard(1, 1);
  platform::PhysicsWorld::Of(engine)->setGravity({0, -20});
  Start();
  mgr->obstacleConfig.push_back({T::boom, 3, "cell_bomb"});
  // The lookup takes the first entry of a type, so the bomb entry with 1 hit point has to go
  // before the new one with 3 is used.
  std::erase_if(mgr->obstacleConfig, [](const ObstacleConfig& c) { return c.type == T::boom && c.hp == 1; });
  cells[0]->setObstacleType(T::boom);
  ASSERT_EQ(cells[0]->hp, 3);
  platform::GameObject* ball = nullptr;
  {
    platform::Scene::BuildScope build(scene());
    ball = scene().CreateObject("Ball");
    ball->setTag("Ball");
    // Starts above the cell and falls onto it.
    ball->transform().setPosition({0, 1.5f, 0});
    ball->AddComponent<platform::Rigidbody2D>();
    ball->AddComponent<platform::CircleCollider2D>(0.2f);
    ball->AddComponent<BallController>();
  }
  // Enough for a free fall of about 10 units, far more than the 1.5 to the cell.
  RunFor(1.0);
  EXPECT_FALSE(ball->activeSelf());
  EXPECT_EQ(cells[0]->obstacleType(), T::boom);
  // Exactly one hit: the ball ended on its first contact and did not bounce back for another.
  EXPECT_EQ(cells[0]->hp, 2);
}

// Huge hit points and hit-coin values (a broken table or save) aborted the sanitizer build with a
// signed overflow in the products; they are computed wide and clamped.
TEST_F(CellHitsTest, HugeHitPointsAndHitValuesCannotOverflow) {
  MakeBoard(1, 1);
  auto* ad = scene().CreateObject("BtnAd")->AddComponent<BtnAdController>();
  Start();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // The buff doubles a product that is already far beyond 32 bits.
  ad->Rewardx2 = true;
  mgr->currentHitCoinConfig = kMax;
  for (const T type : {T::coin, T::lightCoin, T::bigMoney}) {
    SCOPED_TRACE(static_cast<int>(type));
    // An earlier type may have left the balance at its cap, which would hide the gain of this one.
    PDM::Coin(0);
    cells[0]->setObstacleType(type);
    // After the type change, which would otherwise replace the value with the configured hit
    // points.
    cells[0]->hp = kMax;
    cells[0]->Hit();
    EXPECT_EQ(cells[0]->hp, kMax - 1);
    if (type != T::bigMoney) {
      EXPECT_EQ(PDM::Coin(), 999900) << "the clamped gain, under the coin cap";
    }
    // Here the payment multiplies the remaining hit points by the hit value, roughly 4.6e18 for a
    // coin cell before clamping.
    cells[0]->Kill(false);
    EXPECT_EQ(cells[0]->obstacleType(), T::empty);
  }
  cells[0]->setObstacleType(T::coin);
  // The other end of the range: taking one more hit point from the smallest value would overflow,
  // so the hit has to leave it unchanged.
  cells[0]->hp = std::numeric_limits<int32_t>::min();
  cells[0]->Hit();
  EXPECT_EQ(cells[0]->hp, std::numeric_limits<int32_t>::min());
}

}  // namespace
}  // namespace Plonq::test
