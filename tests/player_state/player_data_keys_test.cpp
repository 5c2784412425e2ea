// Every key of the player state: its stored name, kind and default on a fresh store, and that its
// property writes under exactly that name in the kind's stored form. The expected table is spelled
// here on its own, so a misspelt key in the code fails.
#include <gtest/gtest.h>

#include <charconv>
#include <functional>
#include <string>

#include "StoreFixture.h"
#include "player_state/PlayerDataManager.h"

namespace pstest {
namespace {
using Plonq::DateTime;
using Plonq::PlayerDataKind;
using P = Plonq::PlayerDataManager;

// Finer than PlayerDataKind, because the test must also know how a key behaves. SameDay is an Int
// stored under a name with the day added, Track and MadeJson are both Json, and the Made kinds get
// their value on first read and are never written here. KindOf maps these back to the kinds the
// code declares.
enum class Kind { Int, Long, Float, Double, Bool, Text, Date, Track, MadeJson, MadeText, Constant, SameDay };

// Hides the property's type: reading gives text, so one loop can compare every kind with the
// table's default and with the probe's expected text.
struct Access {
  Kind kind;
  std::function<std::string()> read;
  std::function<void()> write;  // writes the kind's probe value; empty for read-only properties
};

// to_chars writes the shortest text that reads back as the same number and ignores the locale, so
// 2.5f becomes "2.5", 0.1 becomes "0.1" and a zero of any type "0". 64 characters are more than
// such a text needs, so r.ptr is always the end.
template <class T>
std::string Num(T v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
// The comma after each number keeps lists apart: {1, 23} gives "1,23," and {12, 3} gives "12,3,".
// The text is only compared with another read of the same property.
std::string Join(const std::vector<int>& v) {
  std::string s;
  for (int n : v) s += std::to_string(n) + ",";
  return s;
}

// Every field is different and none is zero, so a swapped or dropped field shows in the text.
const DateTime kProbeDate = *DateTime::FromParts(2026, 5, 6, 7, 8, 9);

// The property is overloaded: without an argument it reads, with one it writes. No Int row has 7
// as its default, so reading 7 back proves that the write arrived.
#define INT(p)                                             \
  Access {                                                 \
    Kind::Int, [] { return Num(P::p()); }, [] { P::p(7); } \
  }
// Same probe as INT but a kind of its own, since the loop has to look for the value under a
// different stored name.
#define SAME_DAY(p)                                            \
  Access {                                                     \
    Kind::SameDay, [] { return Num(P::p()); }, [] { P::p(7); } \
  }
// The probe is 2^53 + 1, the first whole number a double cannot hold. If the value passed through
// a double anywhere, it would come back ending in 992.
#define LONG(p)                                                                     \
  Access {                                                                          \
    Kind::Long, [] { return Num(P::p()); }, [] { P::p(int64_t{9007199254740993}); } \
  }
// 2.5 is exact in binary, so the stored float can be compared for equality.
#define FLOAT(p)                                                \
  Access {                                                      \
    Kind::Float, [] { return Num(P::p()); }, [] { P::p(2.5f); } \
  }
// 0.1 has no exact binary form, so its stored text shows whether the number is written in its
// shortest form or with stray digits.
#define DOUBLE(p)                                               \
  Access {                                                      \
    Kind::Double, [] { return Num(P::p()); }, [] { P::p(0.1); } \
  }
// Writes the opposite of the current value, so the write is visible whether the default is true or
// false.
#define BOOL(p)                                                                              \
  Access {                                                                                   \
    Kind::Bool, [] { return std::string(P::p() ? "true" : "false"); }, [] { P::p(!P::p()); } \
  }
#define TEXT(p)                                                           \
  Access {                                                                \
    Kind::Text, [] { return P::p(); }, [] { P::p(std::string("probe")); } \
  }
#define DATE(p)                                                            \
  Access {                                                                 \
    Kind::Date, [] { return P::p().ToString(); }, [] { P::p(kProbeDate); } \
  }
// Reads only the number of entries, because the map made on first read is not spelled out in this
// test. The write stores a map with one entry, so a later read must give 1.
#define TRACK(p)                                                    \
  Access {                                                          \
    Kind::Track, [] { return std::to_string(P::p().size()); }, [] { \
      P::ProcessTrackMap m;                                         \
      m["a"] = false;                                               \
      P::p(m);                                                      \
    }                                                               \
  }
// The null writer becomes an empty std::function, which the property test takes as a sign to stop
// after the read checks.
#define MADE_JSON(p)                                     \
  Access {                                               \
    Kind::MadeJson, [] { return Join(P::p()); }, nullptr \
  }
// Differs from MADE_JSON in that the first value is known: the loop expects the board's day.
#define MADE_TEXT(p)                               \
  Access {                                         \
    Kind::MadeText, [] { return P::p(); }, nullptr \
  }
// Has a name in the key list but no setter, and it must never appear in the store.
#define CONSTANT(p)                                     \
  Access {                                              \
    Kind::Constant, [] { return Num(P::p()); }, nullptr \
  }

// One expected key. The name and default are written out here and not taken from the code, so a
// change on either side makes the tests fail.
struct Row {
  int member;  // the enumeration value, -1 for a fixed text key outside it
  const char* key;
  const char* fallback;  // "board day", "server day" and "first read" name where the default comes from
  Access access;
};

// Rows stand in the order of P::Keys(): members 0 to 137 and then the 14 keys outside the
// enumeration, 152 in all. A new key therefore needs its row at the same position. Odd spellings
// such as "BlCOlorBall_Progress" are the stored names and must stay, since a corrected one would
// no longer find saved values. A few properties are named differently from their key, for example
// IsFirstSign for "IsUseDailySign".
const std::vector<Row>& Table() {
  // Built on the first call and then shared, so each test can walk the rows without constructing
  // them again.
  static const std::vector<Row> rows = {
      {0, "Coin", "0", INT(Coin)},
      {1, "Money", "0", LONG(Money)},
      {2, "Ball", "100", INT(Ball)},
      {3, "GoldWood", "0", INT(GoldWood)},
      {4, "NextShowMoneyBigTipsMoney", "100", INT(NextShowMoneyBigTipsMoney)},
      {5, "BlColorBall_WinNum", "first read", MADE_JSON(BlColorBallWinNum)},
      {6, "BlCOlorBall_Progress", "0", INT(BlColorBallProgress)},
      {7, "BlCOlorBall_RunTimes", "0", INT(BlColorBallRunTimes)},
      {8, "BlColorBallGuideProgress", "2", INT(BlColorBallGuideProgress)},
      {9, "MainGameGuideProgress", "0", INT(MainGameGuideProgress)},
      {10, "AddFreeBallsTimes", "0", INT(AddFreeBallsTimes)},
      {11, "AddFreeBallsDateTime", "", TEXT(AddFreeBallsDateTime)},
      {12, "BlColorBallCd", "", TEXT(BlColorBallCd)},
      {13, "RunSlotMachineTimes", "0", INT(RunSlotMachineTimes)},
      {14, "NewPlayer", "true", BOOL(NewPlayer)},
      {15, "BlColorBallAdFreeTimes", "0", INT(BlColorBallAdFreeTimes)},
      {16, "BlColorBallAdFreeDateTime", "", TEXT(BlColorBallAdFreeDateTime)},
      {17, "BlColorBallGameViewClickAdFreeTimes", "0", INT(BlColorBallGameViewClickAdFreeTimes)},
      {18, "FreeballClickFreeTimes", "0", INT(FreeballClickFreeTimes)},
      {19, "ShowFreeballAdUITimes", "0", INT(ShowFreeballAdUITimes)},
      {20, "RegisterDateTime", "first read", MADE_TEXT(RegisterDateTime)},
      {21, "SameDayOpenTimes", "0", SAME_DAY(SameDayOpenTimes)},
      {22, "LimitMoney", "9999999", CONSTANT(LimitMoney)},
      {23, "PauseTime", "", TEXT(PauseTime)},
      {24, "ProcessTrack_CanDotMoney", "first read", TRACK(ProcessTrack_CanDotMoney)},
      {25, "ProcessTrack_RoundMoney", "0", INT(ProcessTrack_RoundMoney)},
      {26, "ProcessTrack_CanDotCoin", "first read", TRACK(ProcessTrack_CanDotCoin)},
      {27, "Applied_Money", "false", BOOL(Applied_Money)},
      {28, "Applied_Coin", "false", BOOL(Applied_Coin)},
      {29, "RvCompleteTimes", "0", INT(RvCompleteTimes)},
      {30, "SlotMachineCostBallCount", "0", INT(SlotMachineCostBallCount)},
      {31, "UnlockLastPowerballTime", "board day", DATE(UnlockLastPowerballTime)},
      {32, "PbFrom_last_time", "0", DOUBLE(PbFrom_last_time)},
      {33, "PbFrom_last_num", "0", INT(PbFrom_last_num)},
      {34, "PbFrom_last_day_count", "0", DOUBLE(PbFrom_last_day_count)},
      {35, "PbFrom_powerballADS_count", "0", INT(PbFrom_powerballADS_count)},
      {36, "DlFrom_last_time", "0", DOUBLE(DlFrom_last_time)},
      {37, "DlTotal_ball_count", "0", INT(DlTotal_ball_count)},
      {38, "DlTotal_ad_count", "0", INT(DlTotal_ad_count)},
      {39, "DlOneDollarTime", "board day", DATE(DlOneDollarTime)},
      {40, "DlAddHalfOneDollarIndex", "0", INT(DlAddHalfOneDollarIndex)},
      {41, "CoinFrom_last_time", "0", DOUBLE(CoinFrom_last_time)},
      {42, "CoinTotal_ball_count", "0", INT(CoinTotal_ball_count)},
      {43, "CoinTotal_ad_count", "0", INT(CoinTotal_ad_count)},
      {44, "Coin1wTime", "board day", DATE(Coin1wTime)},
      {45, "CoinRedeemTime", "0", FLOAT(CoinRedeemTime)},
      {46, "DollarRedeemTime", "0", FLOAT(DollarRedeemTime)},
      {47, "PowerBallRedeemTime", "0", FLOAT(PowerBallRedeemTime)},
      {48, "ConsecutiveLoginDay", "1", INT(ConsecutiveLoginDay)},
      {49, "LastLoginTime", "server day", DATE(LastLoginTime)},
      {50, "NoAdGetBallCount", "6", INT(NoAdGetBallCount)},
      {51, "CurUserType", "", TEXT(CurUserType)},
      {52, "FirstLoginTime", "first read", MADE_TEXT(FirstLoginTime)},
      {53, "LoginDays", "0", INT(LoginDays)},
      {54, "PlanBTimes", "0", INT(PlanBTimes)},
      {55, "PlanACanUseTimes", "3", INT(PlanACanUseTimes)},
      {56, "PlanBCanUseTimes", "3", INT(PlanBCanUseTimes)},
      {57, "TodayUseBallCount", "0", INT(TodayUseBallCount)},
      {58, "ShowScorePageTimes", "0", INT(ShowScorePageTimes)},
      {59, "LastRegisterPushTime", "board day", DATE(LastRegisterPushTime)},
      {60, "TodayClockOnlineTime", "0", INT(TodayClockOnlineTime)},
      {61, "TodayClockTimes", "0", INT(TodayClockTimes)},
      {62, "OnHookAngelInterstitialTimes", "0", INT(OnHookAngelInterstitialTimes)},
      {63, "SlotMachineBigRewardTimes", "0", INT(SlotMachineBigRewardTimes)},
      {64, "isGetFirstBigGift", "false", BOOL(isGetFirstBigGift)},
      {65, "TodayUsedExchangeBallTimes", "0", INT(TodayUsedExchangeBallTimes)},
      {66, "TodayBuyBallUIFoldTimes", "0", INT(TodayBuyBallUIFoldTimes)},
      {67, "TodayNoIntetstitialGetBallTimes", "0", INT(TodayNoIntetstitialGetBallTimes)},
      {68, "MoneyCashOutTipProcess", "0", INT(MoneyCashOutTipProcess)},
      {69, "CoinCashOutTipProcess", "0", INT(CoinCashOutTipProcess)},
      {70, "PowerBallCashOutTipProcess", "0", INT(PowerBallCashOutTipProcess)},
      {71, "IsUseDailySign", "true", BOOL(IsFirstSign)},
      {72, "SignDays", "0", INT(SignDays)},
      {73, "TodayIsResetBuyBallTimes", "false", BOOL(TodayIsResetBuyBallTimes)},
      {74, "isShowSignCoinCashOutTip", "false", BOOL(isShowSignCoinCashOutTip)},
      {75, "TodaySpecialWaterPipeUseTimes", "0", INT(TodaySpecialWaterPipeUseTimes)},
      {76, "BuyBallAngleTimes", "0", INT(BuyBallAngleTimes)},
      {77, "ClockPointerLastTimePoint", "0", INT(ClockPointerLastTimePoint)},
      {78, "AngelInterstitialCumulativeCount", "0", INT(AngelInterstitialCumulativeCount)},
      {79, "TodaySpecialHoleTriggerTimes", "0", INT(TodaySpecialHoleTriggerTimes)},
      {80, "IsTodaySign", "false", BOOL(IsTodaySign)},
      {81, "TodayOnlineTime", "0", INT(TodayOnlineTime)},
      {82, "PlayClockAudioIndex", "0", INT(PlayClockAudioIndex)},
      {83, "TodayAngelInterstitialShowTimes", "0", INT(TodayAngelInterstitialShowTimes)},
      {84, "TodayShowCashOutTipTimes", "0", INT(TodayShowCashOutTipTimes)},
      {85, "BuyBallOpenPageTimes", "0", INT(BuyBallOpenPageTimes)},
      {86, "ShowSmallCashOutTip", "0", INT(ShowSmallCashOutTip)},
      {87, "TodayGetBigMoneyTimes", "0", INT(TodayGetBigMoneyTimes)},
      {88, "TodayGetBallTimes", "0", INT(TodayGetBallTimes)},
      {89, "TodayGetBigCoinTimes", "0", INT(TodayGetBigCoinTimes)},
      {90, "TodaySlotManchineInterstitialCount", "0", INT(TodaySlotManchineInterstitialCount)},
      {91, "TypeANoAdSlotMachineCumulativeTimes", "0", INT(TypeANoAdSlotMachineCumulativeTimes)},
      {92, "TypeANoAdSlotMachineTodayTimes", "0", INT(TypeANoAdSlotMachineTodayTimes)},
      {93, "TypeASlotMachineCumulativeTimes", "0", INT(TypeASlotMachineCumulativeTimes)},
      {94, "TypeASlotMachineTodayTimes", "0", INT(TypeASlotMachineTodayTimes)},
      {95, "TypeBSlotMachineCumulativeTimes", "0", INT(TypeBSlotMachineCumulativeTimes)},
      {96, "TypeBSlotMachineTodayTimes", "0", INT(TypeBSlotMachineTodayTimes)},
      {97, "TypeBBottomHoleCumulativeTimes", "0", INT(TypeBBottomHoleCumulativeTimes)},
      {98, "TypeBottomHoleTodayTimes", "0", INT(TypeBottomHoleTodayTimes)},
      {99, "TodayBottomHoleRefreshTimes", "0", INT(TodayBottomHoleRefreshTimes)},
      {100, "ServerTimeDay", "", TEXT(ServerTimeDay)},
      {101, "TodayPowerballBarrageRefreshTimes", "3", INT(TodayPowerballBarrageRefreshTimes)},
      {102, "NextPowerballBarrageRefreshTime", "server day", DATE(NextPowerballBarrageRefreshTime)},
      {103, "IsFirstShowPowerballBarrage", "true", BOOL(IsFirstShowPowerballBarrage)},
      {104, "MoneyBuyBallIndex", "0", INT(MoneyBuyBallIndex)},
      {105, "DropBallCount", "0", INT(DropBallCount)},
      {106, "CumulativeUseBallCount", "0", INT(CumulativeUseBallCount)},
      {107, "CumulativeZivuvurDuration", "0", INT(CumulativeZivuvurDuration)},
      {108, "CumulativePowerballDuration", "0", INT(CumulativePowerballDuration)},
      {109, "TodayClickFireBtnTimes", "0", INT(TodayClickFireBtnTimes)},
      {110, "IsFirstUseSlotMachine", "true", BOOL(IsFirstUseSlotMachine)},
      {111, "IsFirstUseFireBtn", "true", BOOL(IsFirstUseFireBtn)},
      {112, "IsFirstShowFireGuide", "true", BOOL(IsFirstShowFireGuide)},
      {113, "TodayTurnplateUseTimes", "0", INT(TodayTurnplateUseTimes)},
      {114, "CumulativeUseTurnplateTimes", "0", INT(CumulativeUseTurnplateTimes)},
      {115, "LastMoneyStageIndex", "0", INT(LastMoneyStageIndex)},
      {116, "IsTrigger95Money", "false", BOOL(IsTrigger95Money)},
      {117, "TurnplateBigPrizeOrder", "first read", MADE_JSON(TurnplateBigPrizeOrder)},
      {118, "TurnplateBigPrizeIndex", "0", INT(TurnplateBigPrizeIndex)},
      {119, "TurnplateMaxUseMoney", "0", INT(TurnplateMaxUseMoney)},
      {120, "Show45BallAdTimes", "0", INT(Show45BallAdTimes)},
      {121, "CumulativeUse45BallAdTimes", "0", INT(CumulativeUse45BallAdTimes)},
      {122, "IsShowedTurnplateEnterTip", "false", BOOL(IsShowedTurnplateEnterTip)},
      {123, "IsUpload38MoneyAfPoint", "false", BOOL(IsUpload38MoneyAfPoint)},
      {124, "IsUpload65MoneyAfPoint", "false", BOOL(IsUpload65MoneyAfPoint)},
      {125, "IsUpload85MoneyAfPoint", "false", BOOL(IsUpload85MoneyAfPoint)},
      {126, "TodayShowBuy30BallTimes", "0", INT(TodayShowBuy30BallTimes)},
      {127, "EnteredBlColorBallGame", "false", BOOL(EnteredBlColorBallGame)},
      {128, "IsAttOpened", "false", BOOL(IsAttOpened)},
      {129, "RemainingScrapingCardTimes", "1", INT(RemainingScrapingCardTimes)},
      {130, "TodayRemainingScrapingCardTimes", "10", INT(TodayRemainingScrapingCardTimes)},
      {131, "TodayUsedScrapingCardTimes", "0", INT(TodayUsedScrapingCardTimes)},
      {132, "UsedScrapingCardTimes", "0", INT(UsedScrapingCardTimes)},
      {133, "TixianBuffCount", "0", INT(TixianBuffCount)},
      {134, "TixianAdCount", "0", INT(TixianAdCount)},
      {135, "DailyAdCount", "0", INT(DailyAdCount)},
      {136, "FlyBoxGiftOpen", "false", BOOL(IsFlyBoxGiftOpen)},
      {137, "RainBowStepCount", "0", INT(RainBowStepCount)},
      {-1, "CarzyBallEnterAll", "0", INT(CarzyBallEnterAll)},
      {-1, "CarzyBallLeaveAll", "0", INT(CarzyBallLeaveAll)},
      {-1, "AdMoneyUIShowNum", "0", INT(AdMoneyUIShowNum)},
      {-1, "MaxGoldWood", "1000", INT(MaxGoldWood)},
      {-1, "ClickMainNum", "0", INT(ClickMainNum)},
      {-1, "AdDialogeLevel", "1", INT(AdDialogeLevel)},
      {-1, "AdDialogeSlider", "0", INT(AdDialogeSlider)},
      {-1, "FreeVideoFiret", "0", INT(FreeVideoFiret)},
      {-1, "FreeVideoMoney", "0", INT(FreeVideoMoney)},
      {-1, "ImageNumSlider", "0", INT(ImageNumSlider)},
      {-1, "AppraiseFinished", "false", BOOL(AppraiseFinished)},
      {-1, "UIGradeNum", "0", INT(UIGradeNum)},
      {-1, "UIJiLiNum", "0", INT(UIJiLiNum)},
      {-1, "BonusTimePot", "0", INT(BonusTimePot)},
  };
  return rows;
}

// The switch has no default label, which lets the compiler warn when a new Kind is not handled.
// The return after it serves only to give every path a value.
PlayerDataKind KindOf(Kind k) {
  switch (k) {
    case Kind::Int:
    // The day in the stored name does not change the type of the value, so the code lists this key
    // as a plain Int.
    case Kind::SameDay:
      return PlayerDataKind::Int;
    case Kind::Long:
      return PlayerDataKind::Long;
    case Kind::Float:
      return PlayerDataKind::Float;
    case Kind::Double:
      return PlayerDataKind::Double;
    case Kind::Bool:
      return PlayerDataKind::Bool;
    case Kind::Text:
    case Kind::MadeText:
      return PlayerDataKind::Text;
    case Kind::Date:
      return PlayerDataKind::DateTime;
    case Kind::Track:
    // Maps and number lists are both kept as JSON text.
    case Kind::MadeJson:
      return PlayerDataKind::Json;
    case Kind::Constant:
      return PlayerDataKind::Constant;
  }
  return PlayerDataKind::Constant;
}

using PlayerDataKeys = StoreFixture;

TEST_F(PlayerDataKeys, TheTableHoldsEveryKeyInOrderOnce) {
  const auto keys = P::Keys();
  // Must be an ASSERT: the loop uses one index for both lists and would run past the end of the
  // shorter one.
  ASSERT_EQ(keys.size(), Table().size());
  int members = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    const Row& row = Table()[i];
    SCOPED_TRACE(row.key);
    EXPECT_EQ(keys[i].name, row.key);
    EXPECT_EQ(keys[i].kind, KindOf(row.access.kind));
    EXPECT_EQ(keys[i].member, row.member >= 0);
    if (row.member >= 0) {
      // The counter moves only on member rows, so the numbers must run 0, 1, 2 and on without a
      // gap or a repeat.
      EXPECT_EQ(row.member, members++);
      EXPECT_EQ(P::KeyName(static_cast<P::PlayerDataPrefsKey>(row.member)), row.key);
    }
    // Compares addresses, not names. A lookup can return only one entry, so if two keys had the
    // same name, one of them would fail here.
    EXPECT_EQ(P::FindKey(row.key), &keys[i]);
  }
  EXPECT_EQ(members, 138);
  EXPECT_EQ(P::FindKey("NoSuchKey"), nullptr);
}

// The 16 are the 14 rows with member -1 plus the two named below, which are members of the
// enumeration as well.
TEST_F(PlayerDataKeys, TheSixteenFixedTextKeysIncludeTwoMembersThatShareTheirEntry) {
  int fixed = 0;
  for (const auto& info : P::Keys())
    if (info.fixedText) {
      ++fixed;
      if (info.member) {
        EXPECT_TRUE(info.name == "FlyBoxGiftOpen" || info.name == "RainBowStepCount") << info.name;
      }
    }
  EXPECT_EQ(fixed, 16);
  // Written through the properties and read from the raw store, to show that both members use the
  // fixed name. The fallbacks passed to GetInt differ from the expected values, so a missing key
  // cannot pass.
  P::IsFlyBoxGiftOpen(true);
  P::RainBowStepCount(-20);
  EXPECT_EQ(store->GetInt("FlyBoxGiftOpen", -1), 1);
  EXPECT_EQ(store->GetInt("RainBowStepCount", 0), -20);
}

TEST_F(PlayerDataKeys, EachPropertyReadsItsDefaultAndWritesUnderItsOwnName) {
  for (const Row& row : Table()) {
    SCOPED_TRACE(row.key);
    // Starts every row over, so that a value written for an earlier key is not mistaken for a
    // default.
    Fresh();
    const std::string key = row.key;
    const std::string fallback = row.fallback;
    const Kind kind = row.access.kind;
    // One day later than the board's 2027-03-04, so the two sources of a date default can be told
    // apart. It is set only for the rows that need it, because the row of ServerTimeDay itself
    // expects an empty text.
    if (fallback == "server day") store->SetString("ServerTimeDay", "2027-03-05");

    // A value made on first read has to be stored at once. Otherwise each read could make a new
    // one, which the second read would reveal.
    if (fallback == "first read") {
      EXPECT_FALSE(store->HasKey(key));
      const std::string first = row.access.read();
      EXPECT_TRUE(store->HasKey(key)) << "made on first read but not stored";
      EXPECT_EQ(row.access.read(), first);
      if (kind == Kind::MadeText) {
        EXPECT_EQ(first, boardDay);
      }
    } else if (fallback == "board day") {
      EXPECT_EQ(row.access.read(), "2027-03-04 00:00:00");
    } else if (fallback == "server day") {
      EXPECT_EQ(row.access.read(), "2027-03-05 00:00:00");
    } else {
      EXPECT_EQ(row.access.read(), fallback);
    }
    // A plain read must leave the store alone, so that an unset key stays different from one that
    // holds its default. Keys made on first read are left out, since storing is their purpose, and
    // so is the SameDay kind.
    if (kind != Kind::SameDay && fallback != "first read") {
      EXPECT_FALSE(store->HasKey(key)) << "a read wrote";
    }
    if (kind == Kind::Constant) {
      EXPECT_FALSE(store->HasKey(key));
      continue;
    }
    // Ends the row for MadeJson and MadeText. A Track row goes on although it is also made on
    // first read, and its write replaces the map just made.
    if (!row.access.write) continue;

    row.access.write();
    // Looks at the raw store before reading through the property. A misspelt name used by both
    // getter and setter would pass a round trip and is caught only here.
    switch (kind) {
      case Kind::Int:
        // The fallback of -1 is returned if nothing was stored under this name, so it must not
        // equal the probe.
        EXPECT_EQ(store->GetInt(key, -1), 7);
        break;
      case Kind::SameDay:
        // The day is joined to the name with an underscore, so each day has its own counter and a
        // new day starts without a stored value.
        EXPECT_EQ(store->GetInt(key + "_" + boardDay, -1), 7);
        break;
      case Kind::Long:
        // Stored as text, which keeps all 64 bits.
        EXPECT_EQ(store->GetString(key), "9007199254740993");
        break;
      case Kind::Float:
        // Unlike Double, a Float uses the store's own float type.
        EXPECT_EQ(store->GetFloat(key, -1), 2.5f);
        break;
      case Kind::Double:
        EXPECT_EQ(store->GetString(key), "0.1");
        break;
      case Kind::Bool:
        // Flags are stored as 0 or 1. The probe flipped the default, so a key that starts as true
        // must now hold 0.
        EXPECT_EQ(store->GetInt(key, -1), fallback == "true" ? 0 : 1);
        break;
      case Kind::Text:
        EXPECT_EQ(store->GetString(key), "probe");
        break;
      case Kind::Date:
        // Dates are stored in the full form with seconds, the longest of the three forms that
        // DateTime::Parse reads.
        EXPECT_EQ(store->GetString(key), "2026-05-06 07:08:09");
        break;
      case Kind::Track:
        // Compact JSON without blanks; the comparison is by exact text.
        EXPECT_EQ(store->GetString(key), R"({"a":false})");
        break;
      // MadeJson, MadeText and Constant left the loop body earlier, so nothing is expected of them
      // here.
      default:
        break;
    }
    // Completes the round trip: the getter must understand the form just checked in the store.
    const std::string back = row.access.read();
    switch (kind) {
      case Kind::Int:
      case Kind::SameDay:
        EXPECT_EQ(back, "7");
        break;
      case Kind::Long:
        EXPECT_EQ(back, "9007199254740993");
        break;
      case Kind::Float:
        EXPECT_EQ(back, "2.5");
        break;
      case Kind::Double:
        EXPECT_EQ(back, "0.1");
        break;
      case Kind::Bool:
        EXPECT_EQ(back, fallback == "true" ? "false" : "true");
        break;
      case Kind::Text:
        EXPECT_EQ(back, "probe");
        break;
      case Kind::Date:
        EXPECT_EQ(back, "2026-05-06 07:08:09");
        break;
      case Kind::Track:
        // The number of entries, so it is the map written by the probe and not the one made on
        // first read.
        EXPECT_EQ(back, "1");
        break;
      default:
        break;
    }
  }
}

// The reset column, spelled on its own: the daily reset writes exactly these 31 keys.
TEST_F(PlayerDataKeys, TheDailyResetWritesTheResetColumnAndNothingElse) {
  // "today", "+1" and "false" have branches of their own below, and the other texts are numbers. A
  // reset value is not always the fresh default: NoAdGetBallCount goes to 3 although a new store
  // reads 6, and TodayNoIntetstitialGetBallTimes to 3 instead of 0. The name does not decide
  // either: TodaySpecialHoleTriggerTimes is missing from the list and must be kept, while
  // BuyBallAngleTimes is reset.
  const std::vector<std::pair<std::string, std::string>> resets = {
      {"LastLoginTime", "today"},
      {"NoAdGetBallCount", "3"},
      {"LoginDays", "+1"},
      {"PlanACanUseTimes", "3"},
      {"PlanBCanUseTimes", "3"},
      {"TodayUseBallCount", "0"},
      {"TodayClockOnlineTime", "0"},
      {"TodayClockTimes", "0"},
      {"TodayUsedExchangeBallTimes", "0"},
      {"TodayBuyBallUIFoldTimes", "0"},
      {"TodayNoIntetstitialGetBallTimes", "3"},
      {"TodaySpecialWaterPipeUseTimes", "0"},
      {"BuyBallAngleTimes", "0"},
      {"ClockPointerLastTimePoint", "0"},
      {"IsTodaySign", "false"},
      {"TodayOnlineTime", "0"},
      {"TodayAngelInterstitialShowTimes", "0"},
      {"TodayShowCashOutTipTimes", "0"},
      {"TodayGetBigMoneyTimes", "0"},
      {"TodayGetBallTimes", "0"},
      {"TodayGetBigCoinTimes", "0"},
      {"TypeANoAdSlotMachineTodayTimes", "0"},
      {"TypeASlotMachineTodayTimes", "0"},
      {"TypeBSlotMachineTodayTimes", "0"},
      {"TypeBottomHoleTodayTimes", "0"},
      {"TodayBottomHoleRefreshTimes", "0"},
      {"TodayPowerballBarrageRefreshTimes", "3"},
      {"TodayClickFireBtnTimes", "0"},
      {"TodayTurnplateUseTimes", "0"},
      {"TodayShowBuy30BallTimes", "0"},
      {"DailyAdCount", "0"},
  };
  // Every key holds something that the reset would change.
  for (const auto& info : P::Keys()) {
    // 41 is not a reset value of any key, so an untouched key and a reset one can never look
    // alike.
    if (info.kind == PlayerDataKind::Int) store->SetInt(info.name, 41);
    // Stored as true, since the one flag in the list, IsTodaySign, is reset to false.
    if (info.kind == PlayerDataKind::Bool) store->SetInt(info.name, 1);
  }
  // The day before `today`, so the new login time differs from the old one.
  store->SetString("LastLoginTime", "2027-03-03 00:00:00");
  const DateTime today = *DateTime::FromParts(2027, 3, 4);
  P::ResetDailyKeys(today);

  size_t changed = 0;
  for (const auto& info : P::Keys()) {
    const std::string name(info.name);
    SCOPED_TRACE(name);
    auto it = std::find_if(resets.begin(), resets.end(), [&](const auto& r) { return r.first == name; });
    // A key outside the list must still hold its seed. This covers the two kinds seeded above, the
    // counters and the flags.
    if (it == resets.end()) {
      if (info.kind == PlayerDataKind::Int) {
        EXPECT_EQ(store->GetInt(name, 0), 41);
      }
      if (info.kind == PlayerDataKind::Bool) {
        EXPECT_EQ(store->GetInt(name, 0), 1);
      }
      continue;
    }
    // Counts the keys that matched a row of the list. A misspelt name in the list would match no
    // key and be skipped silently, and only the total at the end would give it away.
    ++changed;
    const std::string& value = it->second;
    if (value == "+1") {
      // The seeded 41 plus one: the login day is counted up from the stored value and not set to a
      // fixed number.
      EXPECT_EQ(store->GetInt(name, 0), 42);
    } else if (value == "today") {
      // FromParts was given no time of day, so the stored form ends at midnight.
      EXPECT_EQ(store->GetString(name), "2027-03-04 00:00:00");
    } else if (value == "false") {
      // Reads with -1 as fallback, so a reset that removed the key instead of writing false would
      // fail.
      EXPECT_EQ(store->GetInt(name, -1), 0);
    } else {
      // The list holds only small whole numbers here, so std::stoi cannot throw.
      EXPECT_EQ(store->GetInt(name, -1), std::stoi(value));
    }
  }
  EXPECT_EQ(changed, 31u);
}

}  // namespace
}  // namespace pstest
