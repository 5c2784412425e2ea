/*
 * Follows the band tables from raw JSON to a filled board. The shipped assets are read both
 * through ObstacleTables and as plain JSON, so that an entry lost in parsing shows up as a
 * difference in size. Small hand-written tables then exercise the parser's rejections and the
 * choice of a band by balance, and the last test builds the real scene and inspects its cells.
 * Balances are static player data, so the tests set them before the selection that reads them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "board/BoardScene.h"
#include "board/ObstacleController.h"
#include "board/ObstacleManager.h"
#include "framework/res/BuiltinAssets.h"
#include "platform/engine/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/board/cells/CellsTestSupport.h"

namespace Plonq::test {
namespace {

using nlohmann::json;
using T = ObstacleType;

// An asset that does not load becomes a null json, so callers can test is_object() before they
// index into it.
json Asset(const char* path) {
  auto a = Corlane::Res::BuiltinAssets::Load(path);
  return a ? a->json : json();
}

// Adds up the columns of each row in each area: rows of 7 and 6 columns give 13. The scene test
// compares the same sum with the cells really built.
int BoardCells(const json& board) {
  int n = 0;
  for (const json& area : board["cells"]["areas"])
    for (const json& row : area["rows"]) n += row["columns"].get<int>();
  return n;
}

class CellTablesTest : public CellsTest {};

// The tables and the board layout that ship: every invariant the cell code relies on.
TEST_F(CellTablesTest, ShippedTablesMeetTheirInvariants) {
  ObstacleTables tables;
  EXPECT_TRUE(tables.LoadShipped()) << "a key or entry was rejected";
  const json board = Asset("scene/board");
  ASSERT_TRUE(board.is_object());
  const int cells = BoardCells(board);
  EXPECT_GE(cells, 40);

  // Every raw key survived parsing (the parser drops a refill band that lacks a weight table).
  auto keys = [](const json& j) {
    // Keys that start with an underscore are not counted: "_note", "100" and "200" give 2.
    int n = 0;
    for (const auto& [k, v] : j.items()) n += k.empty() || k[0] != '_';
    return n;
  };
  EXPECT_EQ(static_cast<int>(tables.obstacleCreateConfig.size()), keys(Asset("tables/ObstacleCreateConfig")));
  EXPECT_EQ(static_cast<int>(tables.hitCreateObstacleConfig.size()),
            keys(Asset("tables/HitCreateObstacleConfig")));
  EXPECT_EQ(static_cast<int>(tables.hitCoinConfig.size()), keys(Asset("tables/MainGameHitCoinConfig")));
  // Has to end the test on failure, because rbegin() is dereferenced below and an empty map has no
  // last element.
  ASSERT_FALSE(tables.obstacleCreateConfig.empty());

  for (const auto& [key, band] : tables.obstacleCreateConfig) {
    SCOPED_TRACE("create band " + std::to_string(key));
    int64_t sum = 0;
    int coin = 0;
    for (const ObstacleCreateConfig& e : band) {
      sum += e.count;
      if (e.type == T::coin) coin += e.count;
      EXPECT_NE(e.type, T::empty);
    }
    EXPECT_LE(sum, cells) << "the band must fit the board";
    // A strict majority without division: of 40 placed cells 21 coins pass and 20 do not. An empty
    // band fails too, as 0 is not above 0.
    EXPECT_GT(coin * 2, sum) << "mostly coin cells";
  }
  // The money bands reach past 32 bits, so every balance finds its band.
  EXPECT_GT(tables.obstacleCreateConfig.rbegin()->first, int64_t{INT32_MAX});
  EXPECT_GT(tables.hitCreateObstacleConfig.rbegin()->first, int64_t{INT32_MAX});
  // A balance takes the first key at or above it, so the last key must not lie below the highest
  // balance.
  EXPECT_GE(tables.hitCoinConfig.rbegin()->first, 999900) << "the coin cap has a band";

  for (const auto& [key, band] : tables.hitCreateObstacleConfig) {
    SCOPED_TRACE("refill band " + std::to_string(key));
    EXPECT_GT(band.createObstacleThreshold, 0.0f);
    EXPECT_LE(band.createObstacleThreshold, 1.0f);
    // The two sizes and the at() calls below together fix the names: "0" to "2" in hitCoin and "3"
    // to "7" in hitMoney. With any other name at() throws, which fails the test.
    ASSERT_EQ(band.hitCoin.size(), 3u);
    ASSERT_EQ(band.hitMoney.size(), 5u);
    for (int k = 0; k < 8; ++k) {
      const auto& group = k < 3 ? band.hitCoin : band.hitMoney;
      const HitCreateObstacleProbability& p = group.at(std::to_string(k));
      EXPECT_GE(p.coin, 0);
      EXPECT_GE(p.money, 0);
      EXPECT_GE(p.entity, 0);
      // Single weights may be 0, as in 0, 0, 5, but a table whose weights are all 0 would leave
      // nothing to draw.
      EXPECT_GT(p.coin + p.money + p.entity, 0) << "table " << k;
    }
  }
  for (const auto& [key, coins] : tables.hitCoinConfig) EXPECT_GT(coins, 0) << key;

  // Every type a cell can be given has hit points and a look that exists.
  const json looks = Asset("looks/sprites");
  std::set<std::string> configured;
  for (const json& e : board["cells"]["obstacleConfig"]) {
    const std::string name = e["type"].get<std::string>();
    const int hp = e["hp"].get<int>();
    const std::string sprite = e["sprite"].get<std::string>();
    SCOPED_TRACE(name);
    configured.insert(name);
    EXPECT_GE(hp, 1);
    EXPECT_TRUE(looks.contains(sprite)) << sprite;
  }
  // The loop above sees only the types that are configured; a type with no entry at all is caught
  // here.
  for (const char* placeable : {"entity", "coin", "money", "lightCoin", "iceMoney", "boom", "bigMoney",
                                "bigCoin", "bigbigMoney", "rainBow"})
    EXPECT_TRUE(configured.count(placeable)) << placeable << " has no hit points";
  const json q = board["qiu"];
  EXPECT_TRUE(looks.contains(q["shan"]["look"].get<std::string>()));
  EXPECT_TRUE(looks.contains(board["cells"]["lightLook"].get<std::string>()));
}

TEST_F(CellTablesTest, ParserSkipsBadKeysAndDropsIncompleteRefillBands) {
  json full = RefillBand(0.9f, "coin");
  // A copy, so that full keeps its table "7". Band 200 lacks just that one and must disappear as a
  // whole, not stay with the other seven.
  json partial = full;
  partial["hitMoney"].erase("7");
  ObstacleTables t;
  const bool ok = t.Parse({{"abc", json::array()},
                           {"-5", json::array()},
                           {"12x", json::array()},
                           {"10000000000", json::array({{{"type", "coin"}, {"count", 3}},
                                                        {{"type", 6}, {"count", 1}},
                                                        {{"type", "nonsense"}, {"count", 1}},
                                                        {{"count", 2}}})}},
                          {{"100", full}, {"200", partial}, {"300", "not an object"}},
                          {{"1000", 10}, {"2000", "ten"}, {"99999999999", 5}});
  // False reports that something was rejected; the usable entries are stored all the same, as the
  // sizes below show.
  EXPECT_FALSE(ok);
  // Left are -5, since a negative key is still a number, and 10000000000, which needs 64 bits.
  // "12x" must not be read as 12.
  ASSERT_EQ(t.obstacleCreateConfig.size(), 2u);
  EXPECT_TRUE(t.obstacleCreateConfig.count(-5));
  const auto& band = t.obstacleCreateConfig.at(10000000000);
  // Two of four entries stay, in their order: a type may be given by name or by number, while an
  // unknown name or a missing type drops only that entry.
  ASSERT_EQ(band.size(), 2u);
  EXPECT_EQ(band[0].type, T::coin);
  EXPECT_EQ(band[1].type, T::boom);
  EXPECT_EQ(t.hitCreateObstacleConfig.size(), 1u);
  EXPECT_TRUE(t.hitCreateObstacleConfig.count(100));
  EXPECT_EQ(t.hitCoinConfig.size(), 2u);
  EXPECT_EQ(t.hitCoinConfig.at(99999999999), 5);

  // Nothing at all: empty tables, no crash.
  ObstacleTables none;
  EXPECT_FALSE(none.Parse(json(), json::array(), 5));
  EXPECT_TRUE(none.obstacleCreateConfig.empty());
}

// Tables that came out empty leave the board without bands: the build places only the rainbow,
// coin cells pay nothing and nothing is refilled.
TEST_F(CellTablesTest, EmptyTablesLeaveTheBoardEmptyButForTheRainbow) {
  OpenGate();
  MakeBoard(2, 3);
  Start();
  mgr->SetTables(ObstacleTables{});
  // The empty tables are set before this build, so the counts below come from a build that had no
  // bands.
  mgr->CreateSceneObstacleForConfig();
  Steps(2);
  EXPECT_EQ(NonEmpty(), 1);
  EXPECT_EQ(Count(T::rainBow), 1);
  EXPECT_EQ(mgr->currentHitCoinConfig, 0);
  for (ObstacleController* c : cells)
    if (c->obstacleType() != T::rainBow) {
      // No coin cell was placed, so one is made by hand to have something to hit. The count of 1
      // at the end shows that it emptied and that nothing came in its place.
      c->setObstacleType(T::coin);
      const int32_t coin0 = PlayerDataManager::Coin();
      HitUntilEmpty(c);
      EXPECT_EQ(PlayerDataManager::Coin(), coin0);
      break;
    }
  EXPECT_EQ(NonEmpty(), 1);
}

// Band selection: the first key at or above the balance; past every key the previous choice
// stays, and only the very first selection falls back to the last band.
TEST_F(CellTablesTest, BandSelection) {
  using PDM = PlayerDataManager;
  // The count serves as the band's label, so reading 1, 2 or 3 back tells which key was chosen.
  auto band = [](int n) { return json::array({{{"type", "coin"}, {"count", n}}}); };
  const ObstacleTables tables = Tables(
      {{"100", band(1)}, {"1000", band(2)}, {"10000000000", band(3)}},
      {{"100", RefillBand(0.5f, "coin")}, {"1000", RefillBand(0.6f, "coin")}}, {{"10", 9}, {"500", 4}});
  // Money decides createCount and threshold, coin decides coinsPerHit. With money 101 the key 100
  // is too low and 1000 gives count 2 and 0.6; money 5000 reaches the create key 10000000000, but
  // lies past both refill keys, so 0.6 stays.
  struct Step {
    int64_t money;
    int32_t coin;
    int createCount;
    float threshold;
    int32_t coinsPerHit;
  };
  // From a first selection with money 0 and with money above every key.
  const std::vector<std::vector<Step>> runs{
      {{0, 0, 1, 0.5f, 9},
       {100, 10, 1, 0.5f, 9},
       {101, 11, 2, 0.6f, 4},
       {5000, 900, 3, 0.6f, 4},
       {50, 0, 1, 0.5f, 9}},
      {{20000, 600, 3, 0.6f, 4}, {99999999999, 600, 3, 0.6f, 4}, {1000, 10, 2, 0.6f, 9}},
  };
  for (const auto& run : runs) {
    engine.scene().Clear();
    // These pointers lead to cells of the scene just cleared. Each run needs a new board, since a
    // selection kept from the run before would hide the first-time fallback.
    cells.clear();
    // Set before the board exists, so that its very first selection already sees the run's
    // starting balance.
    PDM::Money(run[0].money);
    PDM::Coin(run[0].coin);
    MakeBoard(1, 3, 3.0f, tables);
    Steps(1);
    for (const Step& s : run) {
      SCOPED_TRACE("money " + std::to_string(s.money) + " coin " + std::to_string(s.coin));
      PDM::Money(s.money);
      PDM::Coin(s.coin);
      mgr->SelectBands();
      ASSERT_NE(mgr->currentObstacleCreateConfig, nullptr);
      EXPECT_EQ(mgr->currentObstacleCreateConfig->at(0).count, s.createCount);
      ASSERT_NE(mgr->currentHitCreateObstacleConfig, nullptr);
      EXPECT_FLOAT_EQ(mgr->currentHitCreateObstacleConfig->createObstacleThreshold, s.threshold);
      EXPECT_EQ(mgr->currentHitCoinConfig, s.coinsPerHit);
    }
  }
  // The re-selection follows the balance once a second.
  PDM::Money(0);
  PDM::Coin(0);
  // SelectBands() is not called here. The last run ended on count 2, so reading 1 shows that the
  // timed selection ran; the extra 0.1 s puts its tick safely inside the wait.
  RunFor(1.1);
  EXPECT_EQ(mgr->currentObstacleCreateConfig->at(0).count, 1);
  EXPECT_EQ(mgr->currentHitCoinConfig, 9);
}

// The real board: the play field "Qiu" with its base strip and its hidden base, the cells in three
// areas with the designers' marks, filled at once.
TEST_F(CellTablesTest, BoardSceneBuildsTheFieldAndFillsItsCells) {
  {
    platform::Scene::BuildScope build(scene());
    MakeCamera();
    BoardScene::Build(scene(), nullptr);
  }
  Steps(2);
  platform::GameObject* qiu = nullptr;
  for (platform::Transform* t : scene().roots())
    if (t->gameObject().name() == "Qiu") qiu = &t->gameObject();
  ASSERT_NE(qiu, nullptr);
  EXPECT_FLOAT_EQ(qiu->transform().localScale().x, 1);
  platform::Transform* shan = qiu->transform().Find("Shan");
  platform::Transform* base = qiu->transform().Find("DiZuo");
  ASSERT_NE(shan, nullptr);
  ASSERT_NE(base, nullptr);
  EXPECT_FLOAT_EQ(shan->localPosition().y, -6.33f);
  EXPECT_NE(shan->gameObject().GetComponent<platform::SpriteRenderer>(), nullptr);
  EXPECT_FALSE(base->gameObject().activeSelf());

  ASSERT_NE(ObstacleManager::ins, nullptr);
  const auto& list = ObstacleManager::obstacleList;
  EXPECT_EQ(static_cast<int>(list.size()), BoardCells(Asset("scene/board")));
  // A cell missing from its area, or entered in two, changes this sum.
  EXPECT_EQ(ObstacleManager::obstaclesArea0.size() + ObstacleManager::obstaclesArea1.size() +
                ObstacleManager::obstaclesArea2.size(),
            list.size());
  EXPECT_FALSE(ObstacleManager::row4List.empty());
  EXPECT_FALSE(ObstacleManager::slotMachineBoomPosList.empty());
  int filled = 0, rainbows = 0, tagged = 0, protectedCells = 0;
  for (ObstacleController* c : list) {
    filled += c->obstacleType() != T::empty;
    rainbows += c->obstacleType() == T::rainBow;
    tagged += c->gameObject().CompareTag("BoomObstacle");
    protectedCells += c->dontEntity;
    // The search of the row runs only for a protected cell that holds an entity. Beside a free
    // coin cell that is a failure; it is accepted when every free cell in the row is an entity
    // already, because then there was nowhere to move it.
    EXPECT_FALSE(c->dontEntity && c->obstacleType() == T::entity && [&] {
      for (platform::Transform* s : c->transform().parent()->children()) {
        auto* o = s->gameObject().GetComponent<ObstacleController>();
        if (!o->dontEntity && o->obstacleType() != T::entity) return true;
      }
      return false;
    }()) << "a grey block left on a protected cell with a free one in its row";
  }
  // Integer arithmetic: of 40 cells more than 30 must be filled, so 31 is the least that passes.
  EXPECT_GT(filled, static_cast<int>(list.size()) * 3 / 4) << "the board looks full";
  EXPECT_EQ(rainbows, 1);
  EXPECT_GT(tagged, 0);
  EXPECT_GT(protectedCells, 0);
  EXPECT_GT(ObstacleManager::ins->currentHitCoinConfig, 0);
}

}  // namespace
}  // namespace Plonq::test
