/*
 * Checks the lottery from its plain rules up to its moving parts. Draw values, clock text, the
 * countdown label and table reading are static functions tested without a scene. Block tests build
 * a small board, send hits at chosen heights and watch the balances, and the last test lets real
 * physics blow a ball out of a wind area. Block tests that use their own tables call Build() and
 * run one step first, because the shipped tables are loaded by then and can be replaced.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/GameManager.h"
#include "framework/res/BuiltinAssets.h"
#include "minigames/lottery/BlColorBallBlock.h"
#include "minigames/lottery/BlColorBallGameUI.h"
#include "minigames/lottery/BlColorBallGameView.h"
#include "minigames/lottery/LotteryClock.h"
#include "minigames/lottery/WindComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/physics/BoxCollider2D.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "tests/board/BoardTestSupport.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
using nlohmann::json;
using Hit = BlColorBallBlock::HitResult;

// Entries "A1" to "A5" name the first five numbers in order and "R1" names the last, so "A3" is 33
// and "R1" is 12.
const std::vector<int> kWin{7, 19, 33, 48, 61, 12};

// The run count is an index from 0, held at the last entry: with three entries, run 2 is "A3", and
// runs 3, 4 and 10 stay there.
TEST(LotteryDraw, TheRunCountPicksTheEntryAndTheLastOneRepeats) {
  const std::vector<std::string> list{"A1", "A2", "A3"};
  for (int runs : {2, 3, 4, 10}) EXPECT_EQ(BlColorBallGameView::BallValueFor(list, runs, kWin), 33) << runs;
  EXPECT_EQ(BlColorBallGameView::BallValueFor(list, 0, kWin), 7);
  EXPECT_EQ(BlColorBallGameView::BallValueFor({}, 0, kWin), 0) << "an empty list draws a losing 0";
}

TEST(LotteryDraw, EntriesNameSlotsOrDrawLosingNumbers) {
  struct Case {
    const char* entry;
    int value;
  };
  // Names are matched exactly, so a lower-case "a1" is as unknown as "X" or an empty entry and
  // draws 0.
  for (Case c : {Case{"A1", 7}, Case{"A3", 33}, Case{"A5", 61}, Case{"R1", 12}, Case{"a1", 0}, Case{"X", 0},
                 Case{"", 0}})
    EXPECT_EQ(BlColorBallGameView::BallValueFor({c.entry}, 0, kWin), c.value) << c.entry;

  // A win needs the entry of the slot the player is at: at progress 2 "A3" wins and "A1" loses.
  EXPECT_EQ(BlColorBallGameView::BallValueFor({"A3"}, 0, kWin), kWin[2]);
  EXPECT_NE(BlColorBallGameView::BallValueFor({"A1"}, 0, kWin), kWin[2]);

  // A fixed seed makes the 2000 random draws the same in each run.
  platform::Random::Seed(7);
  for (int i = 0; i < 2000; ++i) {
    const int m1 = BlColorBallGameView::BallValueFor({"M1"}, 0, kWin);
    ASSERT_GE(m1, 1);
    ASSERT_LE(m1, 69);
    for (int w : kWin) ASSERT_NE(m1, w) << "M1 never shows a winning number, the red one included";
    const int m2 = BlColorBallGameView::BallValueFor({"M2"}, 0, kWin);
    ASSERT_GE(m2, 1);
    // "M2" draws from 1 to 26 and has to avoid only the last winning number, 12; unlike "M1" it
    // may show one of the other five.
    ASSERT_LE(m2, 26);
    ASSERT_NE(m2, kWin[5]);
  }
}

TEST(LotteryClockText, KeepsMillisecondsThroughItsTextAndArithmetic) {
  const DateTime t = *DateTime::FromParts(2027, 3, 1, 0, 30, 5);
  // The extra 250 ms are added to the converted value, so the text and the parser both have to
  // carry them.
  const int64_t ms = LotteryClock::ToMillis(t) + 250;
  EXPECT_EQ(LotteryClock::ToIso(ms), "2027-03-01T00:30:05.250");
  EXPECT_EQ(LotteryClock::FromIso("2027-03-01T00:30:05.250"), ms);
  // Digits after the point are a fraction of a second: .2500000 is 250 ms, not 2500000.
  EXPECT_EQ(LotteryClock::FromIso("2027-03-01T00:30:05.2500000"), ms);
  // A space may stand in for the T, and a missing fraction counts as 0 ms.
  EXPECT_EQ(LotteryClock::FromIso("2027-03-01 00:30:05"), ms - 250);
  // In turn: empty, a day that does not exist, no seconds, a point without digits, and a letter in
  // the year. The check is for an empty result, not for a zero time.
  for (const char* bad :
       {"", "2027-02-30T00:00:00", "2027-03-01T00:30", "2027-03-01T00:30:05.", "x027-03-01T00:30:05"})
    EXPECT_FALSE(LotteryClock::FromIso(bad)) << bad;
  // Crosses a month end in both directions: back from 1 March to 28 February in 2027, and forward
  // to 29 February in the leap year 2028.
  EXPECT_EQ(LotteryClock::AddSeconds(t, -3600)->ToString(), "2027-02-28 23:30:05");
  EXPECT_EQ(LotteryClock::AddSeconds(*DateTime::FromParts(2028, 2, 28, 23, 0, 0), 7200)->ToString(),
            "2028-02-29 01:00:00");
}

TEST(LotteryLabel, CountsDownInWholeSeconds) {
  // Fractions are cut off, not rounded: 7199.98 becomes 7199 s, or 01:59:59, where rounding would
  // show two full hours. Negative time shows as zero.
  EXPECT_EQ(BlColorBallGameUI::CountdownLabel(7199.98), "Next free in <color=#FFFF00>01:59:59</color>");
  EXPECT_EQ(BlColorBallGameUI::CountdownLabel(61), "Next free in <color=#FFFF00>00:01:01</color>");
  EXPECT_EQ(BlColorBallGameUI::CountdownLabel(-3), "Next free in <color=#FFFF00>00:00:00</color>");
}

// One block and a drum view (for its draw flag) with the board singleton that pays.
class BlockTest : public BoardTest {
 public:
  // The scope lasts to the end of the function, so the objects wake together and the block already
  // has its mask.
  void Build() {
    platform::Scene::BuildScope build(scene());
    MakeCamera();
    game = scene().CreateObject("GameManager")->AddComponent<GameManager>();
    view = scene().CreateObject("BlColorBallGameView")->AddComponent<BlColorBallGameView>();
    line = scene().CreateObject("Mask");
    // The mask's height, y = 1, is the pay line that hits are measured against.
    line->transform().setPosition({0, 1, 0});
    block = scene().CreateObject("Block")->AddComponent<BlColorBallBlock>();
    block->mask = line;
  }
  void SetGate(bool open) {
    // The hook is called after this function has returned, so the flag is captured by value; it is
    // inverted because the hook asks whether the gate is closed.
    PlayerStateHooks::Current().isRewardClosed = [open] { return !open; };
  }

  // Plain pointers to objects in the scene, null until Build() has run.
  BlColorBallGameView* view = nullptr;
  BlColorBallBlock* block = nullptr;
  platform::GameObject* line = nullptr;
};

TEST_F(BlockTest, TheShippedDrawListLetsEveryNumberBeMatchedInOrder) {
  auto asset = Corlane::Res::BuiltinAssets::Load(BlColorBallGameView::kConfigAsset);
  ASSERT_TRUE(asset && asset->json.is_array() && !asset->json.empty());
  std::vector<std::string> list;
  for (const json& e : asset->json) list.push_back(e.get<std::string>());
  int progress = 0;
  const char* names[] = {"A1", "A2", "A3", "A4", "A5", "R1"};
  // Moves on only when the next expected name turns up and ignores what lies between, so A1, M1,
  // A2 would give a progress of 2.
  for (size_t k = 0; k < list.size() && progress < 6; ++k)
    if (list[k] == names[progress]) ++progress;
  EXPECT_EQ(progress, 6) << "the scripted draws reach the sixth number";
}

TEST_F(BlockTest, TheShippedTablesLoadInKeyOrder) {
  Build();
  Steps(1);
  ASSERT_FALSE(block->blColorBallHitProbability.empty());
  ASSERT_FALSE(block->blColorBallHitCoinConfig.empty());
  // Strictly rising keys also rule out duplicates, which would leave a band that could not be
  // reached.
  for (size_t i = 1; i < block->blColorBallHitProbability.size(); ++i)
    EXPECT_LT(block->blColorBallHitProbability[i - 1].first, block->blColorBallHitProbability[i].first);
  // A band whose weights add up to less than 1 makes a hit pay nothing, so no shipped band may
  // have one.
  for (const auto& [key, p] : block->blColorBallHitProbability) EXPECT_GE(p.money + p.coin, 1) << key;
  for (const auto& [key, coins] : block->blColorBallHitCoinConfig) EXPECT_GT(coins, 0) << key;
}

TEST(BlockTables, BadEntriesAreLeftOutAndKeysSortNumerically) {
  // Only "900" and "40" survive: the others have a key that is not a number, a negative weight, a
  // missing coin weight, or a value that is not an object.
  const json p = json::parse(R"({"900": {"money": 1, "coin": 3}, "40": {"money": 2, "coin": 2},
      "x": {"money": 1, "coin": 1}, "50": {"money": -1, "coin": 1}, "60": {"money": 1}, "70": 5})");
  const auto probs = BlColorBallBlock::ReadProbabilities(p);
  ASSERT_EQ(probs.size(), 2u);
  EXPECT_EQ(probs[0].first, 40);
  EXPECT_EQ(probs[1].first, 900);
  // As text "1000" would come before "200"; the result must put 200 first. A fractional key, a
  // negative amount and a text amount are dropped.
  const auto coins =
      BlColorBallBlock::ReadCoins(json::parse(R"({"1000": 5, "200": 9, "3.5": 1, "7": -2, "8": "x"})"));
  ASSERT_EQ(coins.size(), 2u);
  EXPECT_EQ(coins[0], (std::pair<int64_t, int32_t>{200, 9}));
  EXPECT_TRUE(BlColorBallBlock::ReadCoins(json::array()).empty());
}

TEST_F(BlockTest, BandsFollowTheBalanceAndKeepTheirChoiceAboveEveryKey) {
  Build();
  Steps(1);
  // The money balance picks a weight band and the coin balance picks a coin amount. A key is the
  // top of its band and belongs to it: 500 coins still pay 30, while 4000 fall under the 5000 key
  // and pay 10.
  block->blColorBallHitProbability = {{100, {1, 1}}, {1000, {1, 9}}};
  block->blColorBallHitCoinConfig = {{500, 30}, {5000, 10}};
  struct Step {
    int64_t money;
    int32_t coin;
    float moneyWeight;
    int32_t coins;
  };
  // Above every key on the first lookup takes the last entry; later lookups above every key keep the
  // entry chosen before.
  for (Step s : {Step{5000, 900000, 1, 10}, Step{50, 100, 1, 30}, Step{5000, 900000, 1, 30},
                 Step{500, 4000, 1, 10}, Step{100, 500, 1, 30}}) {
    PDM::Money(s.money);
    PDM::Coin(s.coin);
    block->UpdateBands();
    ASSERT_TRUE(block->currentBlColorBallHitProbability);
    EXPECT_EQ(block->currentBlColorBallHitCoinConfig, s.coins) << s.coin;
  }
  PDM::Money(5000);
  block->UpdateBands();
  EXPECT_FLOAT_EQ(block->currentBlColorBallHitProbability->coin, 1) << "the 100 band is kept above every key";
  PDM::Money(101);
  // 101 is just past the first key, so the 1000 band with coin weight 9 replaces the kept one.
  block->UpdateBands();
  EXPECT_FLOAT_EQ(block->currentBlColorBallHitProbability->coin, 9);
}

TEST_F(BlockTest, HitsPayOnlyDuringADrawAndAboveThePayLine) {
  Build();
  Steps(1);
  SetGate(true);
  // The key lies far above the balance used here, and a money weight of 0 makes the paying hit a
  // coin hit even with the gate open.
  block->blColorBallHitProbability = {{1000000, {0, 5}}};
  block->blColorBallHitCoinConfig = {{999999, 25}};
  PDM::Coin(1000);
  // The hit is well above the line, so only the missing draw can be the reason it is ignored.
  EXPECT_EQ(block->Hit({0, 2}), Hit::Ignored) << "no draw runs";
  view->isRun = true;
  EXPECT_EQ(block->Hit({0, 0.5f}), Hit::BelowLine);
  EXPECT_EQ(block->Hit({0, 1}), Hit::BelowLine) << "on the line is not above it";
  EXPECT_EQ(PDM::Coin(), 1000) << "nothing paid below the line";
  EXPECT_EQ(block->Hit({0, 1.5f}), Hit::Coin);
  EXPECT_EQ(PDM::Coin(), 1025);
}

TEST_F(BlockTest, MoneyNeedsTheGateAndAWeightBelowOnePaysNothing) {
  Build();
  Steps(1);
  view->isRun = true;
  block->blColorBallHitCoinConfig = {{999999, 4}};
  block->blColorBallHitProbability = {{1000000, {1, 0}}};  // every draw is a money hit
  PDM::Money(0);
  PDM::Coin(0);
  SetGate(false);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(block->Hit({0, 3}), Hit::Coin) << "with the gate closed, coins";
  EXPECT_EQ(PDM::Money(), 0);
  // Twenty money hits were turned into coin hits of 4 each: 20 x 4 = 80.
  EXPECT_EQ(PDM::Coin(), 80);
  SetGate(true);
  EXPECT_EQ(block->Hit({0, 3}), Hit::Money);
  EXPECT_EQ(PDM::Money(), 1);

  // The weights add up to 0.75, below the minimum of 1, so the hit pays neither currency and a
  // message is logged.
  block->blColorBallHitProbability = {{1000000, {0.25f, 0.5f}}};
  // Drops the band chosen from the old table, so the next hit starts without it.
  block->currentBlColorBallHitProbability.reset();
  EXPECT_EQ(block->Hit({0, 3}), Hit::Nothing);
  EXPECT_EQ(PDM::Money(), 1);
  EXPECT_EQ(PDM::Coin(), 80);
  EXPECT_TRUE(log.Contains("less than 1"));
}

}  // namespace
}  // namespace Plonq::test

namespace Plonq::test {
namespace {

TEST_F(BoardTest, WindRampsItsForcePushesWhatIsInsideAndForgetsWhatLeaves) {
  // Without gravity, only the wind can give a ball vertical speed.
  platform::PhysicsWorld::Of(engine)->setGravity({0, 0});
  WindComponent* wind = nullptr;
  platform::GameObject* ball = nullptr;
  platform::GameObject* outside = nullptr;
  {
    platform::Scene::BuildScope build(scene());
    platform::GameObject* area = scene().CreateObject("Wind");
    // The area is 4 by 4 around the origin, so it reaches from -2 to 2; the ball at x = 6 is well
    // outside.
    area->AddComponent<platform::BoxCollider2D>(platform::Vec2{4, 4})->setIsTrigger(true);
    wind = area->AddComponent<WindComponent>();
    wind->Force = {0, 10};
    auto makeBall = [&](const char* name, platform::Vec2 at) {
      platform::GameObject* go = scene().CreateObject(name);
      go->transform().setPosition({at.x, at.y, 0});
      go->AddComponent<platform::Rigidbody2D>();
      go->AddComponent<platform::CircleCollider2D>(0.2f);
      return go;
    };
    ball = makeBall("in", {0, 0});
    outside = makeBall("out", {6, 0});
  }
  // Physics has to run before the trigger can report the ball that starts inside it.
  Steps(2);
  ASSERT_EQ(wind->objects.size(), 1u);
  EXPECT_EQ(wind->currentForce, platform::Vec2(0, 0));
  wind->StartWind();
  // Halfway up the ramp the force lies between its ends; 1.1 s later it has reached the full 10.
  RunFor(1.0);
  EXPECT_GT(wind->currentForce.y, 1);
  EXPECT_LT(wind->currentForce.y, 9.5f);
  RunFor(1.1);
  EXPECT_FLOAT_EQ(wind->currentForce.y, 10);
  EXPECT_GT(ball->GetComponent<platform::Rigidbody2D>()->velocity().y, 1);
  EXPECT_EQ(outside->GetComponent<platform::Rigidbody2D>()->velocity(), platform::Vec2(0, 0));
  wind->StopWind();
  RunFor(1.05);
  EXPECT_FLOAT_EQ(wind->currentForce.y, 0);
  // The area's top edge is at 2 and the ball's radius is 0.2, so above 2.2 the ball is completely
  // clear of it.
  EXPECT_GT(ball->transform().position().y, 2.2f) << "blown out of the area";
  EXPECT_TRUE(wind->objects.empty()) << "a ball that left is forgotten";
  // Left at the default position, this ball starts inside the area, so destroying it tests removal
  // without the ball ever moving out.
  platform::GameObject* late = scene().CreateObject("late");
  late->AddComponent<platform::Rigidbody2D>();
  late->AddComponent<platform::CircleCollider2D>(0.2f);
  Steps(2);
  ASSERT_EQ(wind->objects.size(), 1u);
  scene().Destroy(late);
  Steps(2);
  EXPECT_TRUE(wind->objects.empty()) << "a destroyed ball leaves the list";
}

}  // namespace
}  // namespace Plonq::test
