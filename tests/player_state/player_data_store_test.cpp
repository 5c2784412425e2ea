/*
 * Checks the player-state accessors of P against the raw key-value store beneath them. A test
 * either writes through P and inspects the entry through store, or plants a raw entry and reads it
 * back through P. This shows whether a limit, default or text form is applied on the write or on
 * the read. Fixture tests share store and boardDay, the day that board-based defaults follow, and
 * replace PlayerStateHooks callbacks to see what is shown and when. The last two tests do without
 * the fixture: one runs with no store registered, the other runs two games in turn over one data
 * folder.
 */
#include <gtest/gtest.h>

// Options are given by name; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <random>
#include <set>
#include <string>

#include "StoreFixture.h"
#include "platform/engine/Context.h"
#include "player_state/PlayerDataManager.h"
#include "tests/support/Harness.h"

namespace pstest {
namespace {
using Plonq::DateTime;
using Plonq::DebugReadout;
using Plonq::PlayerStateHooks;
using Level = platform::Log::Level;
using P = Plonq::PlayerDataManager;

using PlayerDataStore = StoreFixture;

// The cap acts on the write, so the raw entry already holds the lowered value: 999'901 is stored
// as 999'900. There is no lower limit, and negative values are stored as they are.
TEST_F(PlayerDataStore, CoinWritesAreCappedAt999900) {
  struct Case {
    int32_t written, stored;
  };
  for (const Case& c :
       {Case{999'899, 999'899}, Case{999'900, 999'900}, Case{999'901, 999'900}, Case{5'000'000, 999'900},
        Case{std::numeric_limits<int32_t>::max(), 999'900}, Case{0, 0}, Case{-5, -5},
        Case{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()}}) {
    SCOPED_TRACE(c.written);
    P::Coin(c.written);
    // The fallback 12345 matches none of the expected values, so a write that left no entry fails
    // here.
    EXPECT_EQ(store->GetInt("Coin", 12345), c.stored);
    EXPECT_EQ(P::Coin(), c.stored);
  }
}

// Here the limit acts on the read. Writing 30 stores 30, then the first read returns 29 and also
// puts 29 in the store.
TEST_F(PlayerDataStore, GoldWoodReadsAt29AndRepairsTheStore) {
  struct Case {
    int32_t stored, read, after;
  };
  for (const Case& c :
       {Case{30, 29, 29}, Case{1000, 29, 29}, Case{std::numeric_limits<int32_t>::max(), 29, 29},
        Case{29, 29, 29}, Case{0, 0, 0}, Case{-3, -3, -3}}) {
    SCOPED_TRACE(c.stored);
    P::GoldWood(c.stored);
    // This check must come before the read below, because that read may replace the stored number.
    EXPECT_EQ(store->GetInt("GoldWood", 0), c.stored) << "a write stores any value";
    EXPECT_EQ(P::GoldWood(), c.read);
    EXPECT_EQ(store->GetInt("GoldWood", 0), c.after);
  }
  EXPECT_EQ(P::MaxGoldWood(), 1000) << "the ceiling is a separate key that the read does not apply";
}

TEST_F(PlayerDataStore, LimitMoneyIsAConstantWhateverTheStoreHolds) {
  store->SetInt("LimitMoney", 5);
  EXPECT_EQ(P::LimitMoney(), 9'999'999);
  // The amount is above both the limit of 9'999'999 and the int32 range, so it would show a clamp
  // as well as a narrowing.
  P::Money(int64_t{50'000'000'000});
  EXPECT_EQ(P::Money(), 50'000'000'000) << "money itself is never clamped";
}

TEST_F(PlayerDataStore, SixtyFourBitAndRealValuesReadBackExactly) {
  // The last value is 2^53 + 1, which a double cannot hold; passing it through one would give
  // 9007199254740992.
  for (int64_t v : {int64_t{0}, int64_t{-1}, std::numeric_limits<int64_t>::max(),
                    std::numeric_limits<int64_t>::min(), int64_t{9007199254740993}}) {
    P::Money(v);
    EXPECT_EQ(P::Money(), v);
  }
  for (double v : {0.1, -0.0, 1e300, -1e-300, 5e-324, 123456789.123456789, 1.0 / 3.0,
                   std::numeric_limits<double>::max()}) {
    P::PbFrom_last_time(v);
    EXPECT_EQ(P::PbFrom_last_time(), v);
    // -0.0 compares equal to 0.0, so only the sign bit shows whether the minus survived.
    EXPECT_EQ(std::signbit(P::PbFrom_last_time()), std::signbit(v));
  }
  P::CoinRedeemTime(16777217.0f);  // the store's own float entry
  // A float cannot hold 2^24 + 1, so the literal is already 16777216 on both sides; the stored
  // float must not change it further.
  EXPECT_EQ(P::CoinRedeemTime(), 16777217.0f);
}

TEST_F(PlayerDataStore, AnUnreadableStoredValueReadsAsTheKeysDefault) {
  LogCapture log;
  // The leading digits must not be taken as 12: text that is not a number throughout gives the
  // default.
  store->SetString("Money", "12abc");
  EXPECT_EQ(P::Money(), 0);
  // Twenty nines exceed the int64 range; the read gives the default and not the largest int64.
  store->SetString("Money", "99999999999999999999");
  EXPECT_EQ(P::Money(), 0);
  store->SetInt("Money", 7);  // an int entry where text is kept
  EXPECT_EQ(P::Money(), 0);
  store->SetString("CoinFrom_last_time", "1,5");
  EXPECT_EQ(P::CoinFrom_last_time(), 0.0);
  store->SetInt("NewPlayer", 2);
  EXPECT_TRUE(P::NewPlayer());
  store->SetString("NewPlayer", "false");
  EXPECT_TRUE(P::NewPlayer());
  store->SetString("Ball", "7");  // text where an int is kept
  EXPECT_EQ(P::Ball(), 100);
  store->SetString("Coin1wTime", "3/4/2027 1:05:00 PM");  // a culture's form is not the stored form
  // The planted text names 13:05, so midnight of the board's day proves that the default was used
  // and the text was not parsed.
  EXPECT_EQ(P::Coin1wTime().ToString(), "2027-03-04 00:00:00");
  EXPECT_TRUE(log.Has(Level::Warning, "Money"));
  EXPECT_TRUE(log.Has(Level::Warning, "Coin1wTime"));
  EXPECT_EQ(store->GetString("Coin1wTime"), "3/4/2027 1:05:00 PM") << "a read never overwrites a stored date";
}

TEST_F(PlayerDataStore, DateTimesAreStoredInOneCultureFreeForm) {
  const DateTime t = *DateTime::FromParts(2027, 12, 31, 23, 59, 58);
  P::NextPowerballBarrageRefreshTime(t);
  EXPECT_EQ(store->GetString("NextPowerballBarrageRefreshTime"), "2027-12-31 23:59:58");
  EXPECT_EQ(P::NextPowerballBarrageRefreshTime(), t);
  // Text without seconds is accepted too, with the seconds taken as zero.
  store->SetString("UnlockLastPowerballTime", "2027-05-06 07:08");
  EXPECT_EQ(P::UnlockLastPowerballTime().ToString(), "2027-05-06 07:08:00");
}

TEST_F(PlayerDataStore, BoardDayDefaultsFollowTheBoardsDayOnEveryRead) {
  int asked = 0;
  // The callback returns boardDay as it is at the time of the call, so changing the variable
  // changes the next read's default.
  PlayerStateHooks::Current().serverDateTime = [&] {
    ++asked;
    return boardDay;
  };
  EXPECT_EQ(P::Coin1wTime().ToString(), "2027-03-04 00:00:00");
  boardDay = "2027-03-05";
  EXPECT_EQ(P::Coin1wTime().ToString(), "2027-03-05 00:00:00");
  // A default given by a read is not stored. If it were, the second read above would still have
  // returned March 4.
  EXPECT_FALSE(store->HasKey("Coin1wTime"));
  P::Coin1wTime(*DateTime::FromParts(2027, 1, 1, 9));
  EXPECT_EQ(P::Coin1wTime().ToString(), "2027-01-01 09:00:00");
  EXPECT_EQ(asked, 3) << "asked on every read, stored or not (each ask may start the board's request)";
}

// With no server day known, the read gives the minimum date and logs a warning. Once ServerTimeDay
// is set, the same read takes its default from it.
TEST_F(PlayerDataStore, ServerDayDefaultsWithoutAKnownDayReadAsUnset) {
  LogCapture log;
  EXPECT_EQ(P::LastLoginTime(), DateTime::MinValue());
  EXPECT_TRUE(log.Has(Level::Warning, "LastLoginTime"));
  P::ServerTimeDay("2027-03-09 10:11");  // the minute form of the test setting
  EXPECT_EQ(P::LastLoginTime().ToString(), "2027-03-09 10:11:00");
}

// The key is the name, an underscore and the board's day, so a new day starts at 0 without any
// reset. Going back to an earlier day finds that day's count again.
TEST_F(PlayerDataStore, SameDayOpenTimesKeepsOneEntryPerDay) {
  P::SameDayOpenTimes(4);
  EXPECT_EQ(store->GetInt("SameDayOpenTimes_2027-03-04", 0), 4);
  boardDay = "2027-03-05";
  EXPECT_EQ(P::SameDayOpenTimes(), 0);
  P::SameDayOpenTimes(1);
  boardDay = "2027-03-04";
  EXPECT_EQ(P::SameDayOpenTimes(), 4) << "past days stay in the store";
  EXPECT_FALSE(store->HasKey("SameDayOpenTimes"));
}

TEST_F(PlayerDataStore, MoneyMilestonesAreMadeOnFirstReadAndKeepTheirOrder) {
  const auto money = P::ProcessTrack_CanDotMoney();
  // Twenty ranges of width 5 cover 0 to 100, and an open-ended one follows, which makes 21. They
  // keep numeric order: sorted as text, "100~∞" would come before "5~10".
  ASSERT_EQ(money.size(), 21u);
  std::vector<std::string> keys;
  for (const auto& [range, open] : money) {
    keys.push_back(range);
    EXPECT_TRUE(open) << range;
  }
  EXPECT_EQ(keys.front(), "0~5");
  EXPECT_EQ(keys[1], "5~10");
  EXPECT_EQ(keys[19], "95~100");
  EXPECT_EQ(keys[20], "100~∞");
  const std::string text = store->GetString("ProcessTrack_CanDotMoney");
  // rfind with position 0 matches only at the start of the text, so this is a prefix test.
  EXPECT_EQ(text.rfind(R"({"0~5":true,"5~10":true,)", 0), 0u) << text;
  EXPECT_NE(text.find(R"("100~∞":true})"), std::string::npos) << "the sign is stored as itself, unescaped";

  const auto coins = P::ProcessTrack_CanDotCoin();
  ASSERT_EQ(coins.size(), 21u);
  // The same layout with steps of 250000: twenty of them reach 5000000, where the open-ended range
  // begins.
  EXPECT_EQ(coins.begin()->first, "0~250000");
  EXPECT_EQ(std::prev(coins.end(), 2)->first, "4750000~5000000");
  EXPECT_EQ(std::prev(coins.end())->first, "5000000~∞");

  // Closing the first and last range and leaving those between open shows that single flags
  // survive the round trip.
  auto edited = money;
  edited["0~5"] = false;
  edited["100~∞"] = false;
  P::ProcessTrack_CanDotMoney(edited);
  const auto back = P::ProcessTrack_CanDotMoney();
  EXPECT_FALSE(back.at("0~5"));
  EXPECT_TRUE(back.at("5~10"));
  EXPECT_FALSE(back.at("100~∞"));
  EXPECT_EQ(back.begin()->first, "0~5");
}

TEST_F(PlayerDataStore, LotteryNumbersAreFiveDistinctOfSixtyNineThenOneOfTwentySix) {
  std::set<int> sixths;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    // The numbers are kept once made, so each seed needs a fresh start; otherwise every later seed
    // would read the first draw again.
    Fresh();
    platform::Random::Seed(seed);
    const auto n = P::BlColorBallWinNum();
    ASSERT_EQ(n.size(), 6u);
    const std::set<int> first5(n.begin(), n.begin() + 5);
    // A set drops duplicates, so five entries mean five different numbers.
    EXPECT_EQ(first5.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(n[i] >= 1 && n[i] <= 69) << n[i];
    EXPECT_TRUE(n[5] >= 1 && n[5] <= 26) << n[5];
    sixths.insert(n[5]);
    EXPECT_EQ(P::BlColorBallWinNum(), n);
  }
  EXPECT_EQ(sixths.size(), 26u) << "the last number covers 1 to 26";
}

TEST_F(PlayerDataStore, PrizeOrderIsAShuffleOfZeroOneTwoStoredAsAList) {
  const auto order = P::TurnplateBigPrizeOrder();
  // The order is random, so a sorted copy is compared, while the original is kept to check the
  // stored text, for example [2,0,1].
  auto sorted = order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2}));
  const std::string text = store->GetString("TurnplateBigPrizeOrder");
  EXPECT_EQ(text, "[" + std::to_string(order[0]) + "," + std::to_string(order[1]) + "," +
                      std::to_string(order[2]) + "]");
  EXPECT_EQ(P::TurnplateBigPrizeOrder(), order);
}

TEST_F(PlayerDataStore, AnUnreadableMadeValueIsMadeAgainAndKept) {
  LogCapture log;
  // This is a well-formed list, but it has two numbers where six are needed, so it counts as
  // unreadable. The raw key has an underscore that the accessor's name lacks.
  store->SetString("BlColorBall_WinNum", "[1,2]");
  const auto n = P::BlColorBallWinNum();
  EXPECT_EQ(n.size(), 6u);
  EXPECT_EQ(P::BlColorBallWinNum(), n);
  // A flag of the wrong type makes the whole map unreadable: all 21 ranges are made again, not
  // just the one named here.
  store->SetString("ProcessTrack_CanDotCoin", R"({"0~250000":"yes"})");
  EXPECT_EQ(P::ProcessTrack_CanDotCoin().size(), 21u);
  EXPECT_TRUE(log.Has(Level::Warning, "BlColorBall_WinNum"));
}

TEST_F(PlayerDataStore, MirroredPropertiesShowTheirValueOnTheDeveloperPage) {
  std::vector<std::pair<DebugReadout, std::string>> shown;
  std::vector<int32_t> storedWhenShown;
  // The callback also notes what the store holds while it runs, which is how the order of showing
  // and storing is checked. The fallback -1 stands for no entry yet.
  PlayerStateHooks::Current().showReadout = [&](DebugReadout which, const std::string& text) {
    shown.emplace_back(which, text);
    storedWhenShown.push_back(store->GetInt("LoginDays", -1));
  };
  P::LoginDays(3);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], std::make_pair(DebugReadout::LoginDayText, std::string("连续登陆天数:3")));
  EXPECT_EQ(storedWhenShown[0], -1) << "the text is set before the value is stored";
  EXPECT_EQ(P::LoginDays(), 3);
  EXPECT_EQ(shown.back().second, "连续登陆天数:3");

  shown.clear();
  P::CurUserType("TypeB");
  P::TodayNoIntetstitialGetBallTimes(3);
  P::TodayUsedExchangeBallTimes(1);
  P::TodaySpecialWaterPipeUseTimes(2);
  P::BuyBallAngleTimes(5);
  const std::vector<std::pair<DebugReadout, std::string>> expected = {
      {DebugReadout::TypeABText, "玩家当前Type:TypeB"},
      {DebugReadout::Give10ballText, "当日送10球次数:3"},
      {DebugReadout::moneybuyballText, "当日已用美金买球次数:1"},
      {DebugReadout::HoleText, "玩家当前特殊表:2"},
      {DebugReadout::buyBallAngelText, "买球位天使插屏:5"}};
  // Comparing the whole list checks the order as well, and fails if a write shows its text twice.
  EXPECT_EQ(shown, expected);

  shown.clear();
  P::Ball(3);
  EXPECT_TRUE(shown.empty()) << "only the six mirrored properties show anything";
}

TEST_F(PlayerDataStore, WithoutTheDeveloperPageAMirroredWriteOnlyStores) {
  P::LoginDays(3);
  EXPECT_EQ(store->GetInt("LoginDays", 0), 3);
}

// The order is the reverse of the mirrored properties: the count is stored first, so a hint that
// reads the store sees the new value. The pair {3, 3} is the value passed and the value stored at
// that moment.
TEST_F(PlayerDataStore, UsedScratchCardsUpdateTheHintAfterTheyAreStored) {
  std::vector<std::pair<int, int32_t>> hints;
  PlayerStateHooks::Current().scrapingTips = [&](int value) {
    hints.emplace_back(value, store->GetInt("TodayUsedScrapingCardTimes", -1));
  };
  P::TodayUsedScrapingCardTimes(3);
  EXPECT_EQ(hints, (std::vector<std::pair<int, int32_t>>{{3, 3}}));
  EXPECT_EQ(P::TodayRemainingScrapingCardTimes(), 10);
}

TEST_F(PlayerDataStore, DeleteAllEmptiesTheStore) {
  P::Ball(5);
  P::FirstLoginTime();
  P::DeleteAll();
  EXPECT_FALSE(store->HasKey("Ball"));
  EXPECT_EQ(P::Ball(), 100);
}

TEST(PlayerDataWithoutStore, ReadsAndWritesStillWorkForTheRun) {
  LogCapture log;
  // With the store taken out of the context, a written value must still be readable, here 12 and
  // not the default of 100.
  platform::Context::Remove<platform::PrefsStore>();
  P::Ball(12);
  EXPECT_EQ(P::Ball(), 12);
}

// The values made on first read are stored, not made again, when the game starts again on the
// same data folder, even with another random seed.
TEST(PlayerDataRestart, MadeValuesStayTheSameAcrossARestart) {
  namespace fs = std::filesystem;
  // The random suffix keeps runs that share the temporary directory apart.
  const fs::path dir =
      fs::temp_directory_path() / ("plonq-ps-restart-" + std::to_string(std::random_device{}()));
  std::vector<int> numbers, order;
  std::string first, track;
  {
    // Each harness lives in its own block, so the first game has ended before the second opens the
    // same folder.
    plonq::test::Harness h({.composeScene = false, .seed = 1, .dataDir = dir.string()});
    numbers = P::BlColorBallWinNum();
    order = P::TurnplateBigPrizeOrder();
    first = P::FirstLoginTime();
    auto map = P::ProcessTrack_CanDotMoney();
    map["5~10"] = false;
    P::ProcessTrack_CanDotMoney(map);
    h.Step(3);
  }
  {
    // The start time lies five days after 2027-01-01, so a date made in this run reads 2027-01-06,
    // while one kept from the first run still reads 2027-01-01.
    plonq::test::Harness h(
        {.composeScene = false, .seed = 2, .dataDir = dir.string(), .epochAtStart = 1798761600 + 5 * 86400});
    EXPECT_EQ(P::BlColorBallWinNum(), numbers);
    EXPECT_EQ(P::TurnplateBigPrizeOrder(), order);
    EXPECT_EQ(P::FirstLoginTime(), first);
    EXPECT_EQ(P::RegisterDateTime(), "2027-01-06") << "never read before, so made now";
    EXPECT_FALSE(P::ProcessTrack_CanDotMoney().at("5~10"));
  }
  EXPECT_EQ(first, "2027-01-01");
  std::error_code ec;
  // The error_code form does not throw on a file system error, so a failed cleanup does not fail
  // the test.
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace pstest
