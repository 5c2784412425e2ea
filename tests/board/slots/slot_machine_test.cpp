/*
 * Checks the slot machine from its tables through the weighted draw to complete runs. The table
 * tests parse and inspect bands without a machine; the draw tests call Draw directly and compare
 * the set of types that came out; the run tests replace the table with Rows(), start the machine
 * and step time to the outcome. A run spins, stops the reels one after another, applies the
 * outcome and clears isRun about half a second later. A new start is refused until then, so tests
 * with several runs wait beyond the outcome.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "board/GameManager.h"
#include "board/SlotMachine.h"
#include "framework/res/BuiltinAssets.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/tween/Tweens.h"
#include "tests/board/slots/SlotsTestSupport.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
using T = SlotMachineType;

// From a start to the outcome: 2 s, a second per reel, then 0.5 s (Null) or 1.5 s (a win).
constexpr double kNullRun = 5.6;
// Both constants include 0.1 s of slack: a win is due at 2 + 3 + 1.5 = 6.5 s and a Null at 5.5 s.
// Checks made right after these waits rely on it.
constexpr double kWinRun = 6.6;

// --- tables ---

class SlotMachineTables : public BoardTest {};

TEST_F(SlotMachineTables, ShippedTablesGiveEveryBandARowThatCanComeOutAndANullRow) {
  std::vector<std::pair<std::string, SlotMachineTable>> tables{{"slot", LoadSlot777Config()},
                                                               {"hole", LoadHole777Config()}};
  for (auto& [name, table] : tables) {
    ASSERT_FALSE(table.empty()) << name;
    for (const SlotMachineBand& band : table) {
      auto has = [&band](auto pred) { return std::any_of(band.rows.begin(), band.rows.end(), pred); };
      // InPowerBall does not count as a row that can come out, because the draw skips it whatever
      // its weight. A band holding only that row and Null would have no win to give.
      EXPECT_TRUE(has([](const SlotMachine& r) { return r.probability > 0 && r.type != T::InPowerBall; }))
          << name << " " << band.key;
      EXPECT_TRUE(has([](const SlotMachine& r) { return r.adProbability > 0 && r.type != T::InPowerBall; }))
          << name << " " << band.key;
      EXPECT_TRUE(has([](const SlotMachine& r) { return r.type == T::Null; })) << name << " " << band.key;
      // A win shows three of a kind of a symbol the machine has (14 in the shipped scene).
      for (const SlotMachine& r : band.rows) {
        auto s = r.Symbols();
        // Rows without an image are exempt here, since an empty text has no symbols.
        if (r.img.empty()) continue;
        ASSERT_TRUE(s) << name << " " << r.img;
        EXPECT_TRUE((*s)[0] == (*s)[1] && (*s)[1] == (*s)[2] && (*s)[0] < 14) << name << " " << r.img;
      }
    }
  }
  // The hole table keeps the file's order: the small bands come first although they sort later as text.
  const SlotMachineTable hole = LoadHole777Config();
  ASSERT_EQ(hole.size(), 3u);
  EXPECT_EQ(hole[0].key, "5000");
  EXPECT_EQ(hole[2].key, "10000000000");
}

TEST_F(SlotMachineTables, HoleTableSkipsWhatItCannotReadAndKeepsTheRest) {
  // Five entries of this text are refused: type 99, a quantity above the int32 range, a key that
  // is no number, a key above the int64 range and a band that is no list. A type may be given by
  // name or by number, so 8 reads as AddBall.
  const SlotMachineTable t = ParseHole777Config(R"({
    "900": [{"type": "Null"}, {"type": 99}, {"type": "AddBall", "addQty": 5000000000},
            {"type": 8, "addQty": 30, "probability": -4, "adProbability": 2, "duration": 10, "img": "6-6-6"}],
    "abc": [{"type": "Null"}],
    "99999999999999999999": [{"type": "Null"}],
    "100": "no list",
    "-5": [{"type": "Fruit", "probability": 1}]
  })");
  // Bad rows are dropped one by one without losing their band: "900" keeps two of its four. A
  // negative threshold is accepted, and "-5" stays second as in the text.
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].key, "900");
  ASSERT_EQ(t[0].rows.size(), 2u);
  EXPECT_EQ(t[0].rows[1].type, T::AddBall);
  EXPECT_EQ(t[0].rows[1].probability, 0) << "a negative weight draws nothing";
  EXPECT_EQ(t[0].rows[1].adProbability, 2);
  EXPECT_FLOAT_EQ(t[0].rows[1].duration, 10);
  EXPECT_EQ(t[1].threshold, -5);
  EXPECT_TRUE(ParseHole777Config("[1, 2]").empty());
  EXPECT_TRUE(ParseHole777Config("{ not json").empty());
  // The five refused entries and the two unusable texts below them in this test make seven, and
  // each is expected to leave at least one problem in the log.
  EXPECT_GE(log.Problems(), 7);
}

TEST_F(SlotMachineTables, SymbolsAreThreeIndicesOrNone) {
  // An index may have more than one digit, as in "0-12-3". A leading or doubled dash leaves an
  // empty part, so "-1-2-3" is rejected and not read as a negative index.
  struct Case {
    const char* img;
    bool ok;
  } cases[] = {{"4-4-4", true},    {"0-12-3", true}, {"", false},       {"4-4", false},
               {"4-4-4-4", false}, {"a-b-c", false}, {"-1-2-3", false}, {"4--4", false}};
  for (const Case& c : cases) {
    SlotMachine r;
    r.img = c.img;
    EXPECT_EQ(r.Symbols().has_value(), c.ok) << c.img;
  }
  SlotMachine r = Row(T::AddBall, 1, 0, "6-6-6", 30);
  EXPECT_EQ(r.ToString(),
            "type==<color=red>AddBall</color>,addQty==<color=red>30</color>,img==<color=red>6-6-6</color>");
}

// --- the draw ---

class SlotDrawTest : public SlotsTest {
 protected:
  void SetUp() override { Build(); }
  // Collects the different types seen in n draws. The draws are random, so a test may only expect
  // types with a fair share of the weight: at a share of one fifth, missing a type 300 times in a
  // row is practically impossible.
  std::set<T> Outcomes(const std::vector<SlotMachine>& band, bool forceWin, bool fromAd, int n = 300) {
    std::set<T> out;
    for (int i = 0; i < n; ++i) out.insert(machine->Draw(band, forceWin, fromAd).type);
    return out;
  }
};

TEST_F(SlotDrawTest, AForcedWinIsNeverNullNorARowWithoutNormalWeight) {
  const std::vector<SlotMachine> band{Row(T::Null, 300, 300), Row(T::AllToMoney, 0, 500),
                                      Row(T::InPowerBall, 100, 100), Row(T::EmptyToMoney, 1, 200),
                                      Row(T::AddBall, 2, 0)};
  // Null, InPowerBall and the row with normal weight 0 are out, which leaves weights 1 and 2.
  EXPECT_EQ(Outcomes(band, true, false), (std::set<T>{T::EmptyToMoney, T::AddBall}));
  // From an ad the ad weights draw, among the same rows.
  EXPECT_EQ(Outcomes(band, true, true), std::set<T>{T::EmptyToMoney});
  // Without a forced win the normal weight no longer filters, so AllToMoney is back with its ad
  // weight. The draw is 300 to 500 to 200, and AddBall is absent because its ad weight is 0.
  EXPECT_EQ(Outcomes(band, false, true), (std::set<T>{T::Null, T::AllToMoney, T::EmptyToMoney}));
}

TEST_F(SlotDrawTest, InPowerBallNeverComesOut) {
  // The blocked row outweighs the other 1000 to 1, so if it took part in the draw at all, 300
  // draws would show it.
  const std::vector<SlotMachine> band{Row(T::InPowerBall, 1000, 1000), Row(T::AddBall, 1, 1)};
  EXPECT_EQ(Outcomes(band, false, false), std::set<T>{T::AddBall});
  EXPECT_EQ(Outcomes(band, true, true), std::set<T>{T::AddBall});
}

TEST_F(SlotDrawTest, ABandWithNothingToDrawShowsNullInsteadOfHanging) {
  const std::vector<SlotMachine> onlyBlocked{Row(T::Null, 5), Row(T::InPowerBall, 5, 5),
                                             Row(T::AllToMoney, 0, 0)};
  // A forced win rules out the Null row too, so no candidate is left. Null is then the fallback
  // and not a drawn result, and the log says so.
  EXPECT_EQ(machine->Draw(onlyBlocked, true, false).type, T::Null);
  EXPECT_EQ(machine->Draw(onlyBlocked, true, true).type, T::Null);
  EXPECT_TRUE(log.Contains("no row that may come out"));
  EXPECT_EQ(machine->Draw({}, false, false).type, T::Null);
}

TEST_F(SlotDrawTest, LightCoinsBecomeNullAboveTheCoinLimit) {
  // Null has weight 0 here, so a Null result can only come from the coin limit replacing the drawn
  // row. The limit itself still pays: 4800000 keeps the coins and one more does not. The
  // replacement also overrides a forced win.
  const std::vector<SlotMachine> band{Row(T::CoinToLightCoin, 1, 1, "2-2-2"), Row(T::Null, 0, 0)};
  struct Case {
    int32_t coin;
    bool forceWin;
    T expected;
  } cases[] = {{4800000, false, T::CoinToLightCoin},
               {4800001, false, T::Null},
               {4800000, true, T::CoinToLightCoin},
               {4800001, true, T::Null}};
  for (const Case& c : cases) {
    // The coin setter caps far lower; a balance this high can only come from a stored value.
    platform::Context::Get<platform::PrefsStore>()->SetInt("Coin", c.coin);
    ASSERT_EQ(PDM::Coin(), c.coin);
    EXPECT_EQ(machine->Draw(band, c.forceWin, false).type, c.expected) << c.coin << " " << c.forceWin;
  }
}

TEST_F(SlotDrawTest, NearlyCompletePropsAreTakenOutOfTheTable) {
  // Gives Moneybar 87, Sphora exactly 950000 and the other types 949999, one short of that limit.
  SlotMachineManager::hooks().gameDataProgress = [](T t) {
    return t == T::Moneybar ? 87 : t == T::Sphora ? 950000 : 949999;
  };
  platform::Context::Get<platform::PrefsStore>()->SetInt("MaxGoldWood", 20);
  PDM::GoldWood(19);
  Rows({Row(T::Moneybar, 5, 5), Row(T::Sphora, 5, 5), Row(T::Amazon, 5, 5), Row(T::GoldBrick, 5, 5)});
  // Rows are not erased: both weights go to 0 and the row keeps its index, which the checks below
  // depend on. GoldBrick is taken out with 19 of 20 stored.
  machine->ApplyNearCompletion();
  const auto& rows = machine->slot777Config[0].rows;
  EXPECT_EQ(rows[0].probability + rows[0].adProbability, 0);
  EXPECT_EQ(rows[1].probability + rows[1].adProbability, 0);
  EXPECT_EQ(rows[2].probability, 5) << "949999 is not yet nearly complete";
  EXPECT_EQ(rows[3].probability + rows[3].adProbability, 0);
}

TEST_F(SlotDrawTest, AnEmptyImageIsNeverThreeOfAKind) {
  // The symbols are random, so many tries are needed to catch a rare match or an index outside
  // ImgList.
  for (int i = 0; i < 500; ++i) {
    auto s = machine->GetNullImgs();
    EXPECT_FALSE(s[0] == s[1] && s[1] == s[2]);
    for (int v : s) EXPECT_TRUE(v >= 0 && v < static_cast<int>(machine->ImgList.size()));
  }
}

// --- runs ---

class SlotRunTest : public SlotsTest {
 protected:
  void SetUp() override { Build(); }
};

TEST_F(SlotRunTest, ANullRunLandsOnALosingLineWithoutAWinDisplay) {
  Rows({Row(T::Null, 1)});
  // The losing line is random, so several runs are checked. The repeats also show that the
  // counters grow by one per run and that a finished run leaves the machine ready for the next.
  for (int run = 0; run < 6; ++run) {
    platform::Vibrator::ClearHistory();
    machine->StartMachine();
    EXPECT_TRUE(machine->isRun);
    // This stops at 5.4 s, just before the outcome is due at 5.5 s, and the next 0.2 s step goes
    // past it.
    RunFor(kNullRun - 0.2);
    EXPECT_EQ(machine->outcomesApplied(), run)
        << "a Null outcome is applied 0.5 s after the last reel's second";
    RunFor(0.2);
    EXPECT_EQ(machine->outcomesApplied(), run + 1);
    EXPECT_FALSE(ThreeOfAKind(Line())) << run;
    EXPECT_EQ(machine->countDown->transform().localScale().x, 0);
    EXPECT_EQ(machine->win->transform().localScale().x, 0);
    EXPECT_TRUE(platform::Vibrator::history().empty());
    // The run ends about half a second after its outcome. Without this wait the next StartMachine
    // in the loop would be refused.
    RunFor(0.6);
    EXPECT_FALSE(machine->isRun);
  }
  EXPECT_EQ(Events("function_trigger").size(), 12u) << "Run_false and SlotMachineGetNull each run";
  EXPECT_EQ(Events("rotate_slots").back().value("slots_num", 0), 6);
  EXPECT_EQ(PDM::RunSlotMachineTimes(), 6);
  EXPECT_TRUE(boardChanges.empty());
}

TEST_F(SlotRunTest, LandedReelsRestTheTargetAtTheCentreAndTheOthersBelowIt) {
  Rows({Row(T::AddBall, 1, 1, "6-6-6", 30)});
  machine->StartMachine();
  RunFor(kWinRun);
  for (size_t r = 0; r < 3; ++r) {
    SlotMachineItem* reel = Reel(r);
    ASSERT_TRUE(reel->stopped()) << r;
    platform::SpriteRenderer* landed = reel->lastSpriteTemp.get();
    ASSERT_NE(landed, nullptr);
    EXPECT_EQ(landed->sprite(), machine->ImgList[6]);
    for (size_t i = 0; i < reel->sprites.size(); ++i) {
      const platform::Vec3 p = reel->sprites[i]->transform().localPosition();
      if (reel->sprites[i].get() == landed)
        EXPECT_EQ(p, (platform::Vec3{0, 0, 0}));
      else
        EXPECT_EQ(p, (platform::Vec3{0, -SlotMachineItem::kSpace * static_cast<float>(i + 1), 0}))
            << r << " " << i;
    }
  }
  EXPECT_EQ(machine->countDown->sprite(), machine->ImgList[6]) << "the middle reel's symbol, large";
  ASSERT_FALSE(platform::Vibrator::history().empty());
  EXPECT_EQ(platform::Vibrator::history().back().timingsMs, std::vector<int64_t>{50});
  EXPECT_EQ(Events("slot_machines_win").at(0).value("reward_id", ""), "AddBall");
}

TEST_F(SlotRunTest, ReelsLandOnTheRowsSymbolsAndFreezeWhenTheRunEnds) {
  Rows({Row(T::EmptyToMoney, 1, 1, "1-1-1", 8)});
  machine->StartMachine();
  RunFor(kWinRun);
  EXPECT_EQ(Line(), (std::vector<std::string>(3, machine->ImgList[1])));
  ASSERT_EQ(boardChanges.size(), 1u);
  // The row's addQty reaches the board together with the type, so the 8 set above must arrive
  // unchanged.
  EXPECT_EQ(boardChanges[0], (std::pair<T, int32_t>{T::EmptyToMoney, 8}));
  RunFor(0.6);
  EXPECT_FALSE(machine->isRun);
}

TEST_F(SlotRunTest, OneRunAtATimeAndOnlyOnTheBoardOutsideBonusTime) {
  Rows({Row(T::Null, 1)});
  machine->StartMachine();
  // The second call is refused but still reported, with function_result false. That is why two
  // triggers stand against one started run.
  machine->StartMachine();
  EXPECT_EQ(machine->runsStarted(), 1);
  auto triggers = Events("function_trigger");
  ASSERT_EQ(triggers.size(), 2u);
  EXPECT_EQ(triggers[1].value("trigger_detall", ""), "Run_true");
  EXPECT_FALSE(triggers[1].value("function_result", true));
  RunFor(kNullRun + 0.6);

  game->currentGameViewType = GameViewType::Fruit;
  machine->StartMachine();
  EXPECT_FALSE(machine->isRun);
  game->currentGameViewType = GameViewType::MainGame;
  MainGameUI::Isjili = true;
  // Taken after the refused start in the Fruit view, so that whatever that attempt reported does
  // not count against the bonus time check.
  const size_t before = Events("function_trigger").size();
  machine->StartMachine();
  EXPECT_FALSE(machine->isRun);
  EXPECT_EQ(Events("function_trigger").size(), before) << "bonus time refuses before anything is reported";
  EXPECT_EQ(machine->runsStarted(), 1);
}

TEST_F(SlotRunTest, CancelDuringTheStopSequenceGivesNothingAndStopsTheShake) {
  Rows({Row(T::AllToMoney, 1, 1, "0-0-0")});
  machine->StartMachine();
  // At 2.5 s the spin is over and the first reel is in its stopping second, so the cancel lands in
  // the middle of the sequence.
  RunFor(2.5);
  machine->Cancel();
  // A cancelled run also holds isRun for half a second: still set after 0.4 s, cleared by 0.6 s.
  RunFor(0.4);
  EXPECT_TRUE(machine->isRun);
  RunFor(0.2);
  EXPECT_FALSE(machine->isRun);
  // Waits a whole run longer, so an outcome that was still scheduled would show up. The reels must
  // also not rest on the cancelled row's 0-0-0.
  RunFor(kWinRun);
  EXPECT_EQ(machine->outcomesApplied(), 0);
  EXPECT_TRUE(boardChanges.empty());
  for (size_t r = 0; r < 3; ++r) EXPECT_TRUE(Reel(r)->stopped()) << r;
  EXPECT_FALSE(ThreeOfAKind(Line()));
  EXPECT_FALSE(platform::Tweens::IsTweening(machine->frame.get()));
  EXPECT_EQ(machine->frame->transform().localPosition(), machine->frameOldPos);
  EXPECT_EQ(machine->ani_money->currentAnimation(), "disappear");
}

TEST_F(SlotRunTest, TheFourthBigRewardResetsTheCountAndPaysAtOnceWithoutAnAd) {
  // The first win takes the count from 2 to 3, and the second is the fourth reward, which sets it
  // back to 0.
  PDM::SlotMachineBigRewardTimes(2);
  Rows({Row(T::CoinToLightCoin, 1, 1, "2-2-2")});
  machine->StartMachine();
  RunFor(kWinRun);
  EXPECT_EQ(PDM::SlotMachineBigRewardTimes(), 3);
  ASSERT_EQ(boardChanges.size(), 1u);
  RunFor(2);
  machine->StartMachine();
  RunFor(kWinRun);
  EXPECT_EQ(PDM::SlotMachineBigRewardTimes(), 0) << "no interstitial was ready";
  ASSERT_EQ(boardChanges.size(), 2u);
  EXPECT_EQ(boardChanges[1].first, T::CoinToLightCoin);
  // These 20 balls belong to the first win. The second win's balls are still due, although its
  // board change has already been made.
  EXPECT_EQ(machine->freeBallsDropped(), 20);
  RunFor(machine->invokeTime * 2.3);
  EXPECT_EQ(machine->freeBallsDropped(), 40) << "20 free balls after invokeTime x 2.3";
  EXPECT_EQ(PDM::TodaySlotManchineInterstitialCount(), 0);
}

TEST_F(SlotRunTest, TheOneMoreSpinOfferWaits120SecondsAndAdRunsNeitherOfferNorReportNull) {
  Rows({Row(T::AddBall, 1, 1, "6-6-6", 30), Row(T::Null, 0, 0)});
  machine->StartMachine();
  RunFor(kWinRun);
  EXPECT_FALSE(machine->is777Start);
  // The offer is absent after 119 s and present 1.1 s later, which brackets the 120 s delay.
  RunFor(119);
  EXPECT_FALSE(machine->is777Start);
  RunFor(1.1);
  EXPECT_TRUE(machine->is777Start);

  // The second argument marks a run from an ad. The offer made earlier must survive it, neither
  // cleared nor replaced.
  machine->StartMachine(false, true);
  RunFor(kWinRun + 1);
  EXPECT_TRUE(machine->is777Start) << "a run from an ad makes no offer";

  // Null has only an ad weight here, so the ad run does draw it, and the missing
  // SlotMachineGetNull event is due to the ad and not to a different outcome.
  Rows({Row(T::Null, 0, 1)});
  machine->StartMachine(false, true);
  RunFor(kWinRun + 1);
  for (auto& e : Events("function_trigger")) EXPECT_NE(e.value("trigger_from", ""), "SlotMachineGetNull");
}

TEST_F(SlotRunTest, TheMachineIsTheOriginOfTheBoardsFlights) {
  // The origin is the first child's position and the parent for flights is the last child, so
  // adding or reordering children of the machine affects both.
  platform::Transform* first = machine->transform().children().front();
  EXPECT_EQ(SlotMachineManager::effecOrigin, first->position());
  EXPECT_EQ(SlotMachineManager::effectHome, machine->transform().children().back());
  // Flights under it keep their world size.
  EXPECT_NEAR(SlotMachineManager::effectHome->lossyScale().x, 1, 1e-4);
  EXPECT_TRUE(GameManager::viewParts().cancelSlotMachine);
  EXPECT_EQ(GameManager::viewParts().allToMoneyFx(), machine->allToMoneyFx.get());
}

}  // namespace
}  // namespace Plonq::test
