/*
 * Checks the values the SDK keeps in the preference store: flags and counters, the enciphered
 * balance and the day map. Each test starts from an empty in-memory store, then either writes
 * through DataManager and reads the raw keys, or plants raw text and reads it through DataManager.
 * The balance lives in two copies under different ciphers and reads as the smaller. The day map is
 * one JSON text, ordered by when a day was first added, and callers get copies of its records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/crypto/DrevikCryptography.h"
#include "reward_card/sdk/DataManager.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "tests/reward_card/sdk/SdkTestSupport.h"

namespace rcsdktest {
namespace {

using Quenbrook::Sdk::Gift::DailyData;
using Quenbrook::Sdk::Gift::DailyDataMap;
using Quenbrook::Sdk::Gift::DataManager;

using DataManagerTest = StoreTest;

// The balance's first copy uses cipher 0 and its second cipher 1, so planted text must use the
// number that belongs to its key.
std::string Encode(int cipher, const std::string& text) {
  return Plonq::DrevikCryptography::Take(cipher)->Encode(text).value_or("");
}

// Takes the days in map order, so the tests can check order as well as content.
std::vector<std::string> Days(const DailyDataMap& map) {
  std::vector<std::string> out;
  for (const auto& [day, record] : map) out.push_back(day);
  return out;
}

TEST_F(DataManagerTest, AFreshInstallReadsTheDefaults) {
  EXPECT_EQ(DataManager::GoldCoin(), 0);
  EXPECT_EQ(DataManager::TimeNow(), "2000-01-01");
  EXPECT_FALSE(DataManager::HasNaturalState());
  EXPECT_FALSE(DataManager::Natural());
  EXPECT_FALSE(DataManager::HasGoogleAdid());
  EXPECT_TRUE(DataManager::OpenMoneyAni()) << "the one flag that defaults to true";
  EXPECT_FALSE(DataManager::ShowWarningUI());
  EXPECT_FALSE(DataManager::FBIsLogin());
  EXPECT_EQ(DataManager::PlayTimes(), 0);

  // Must come before AllDailyData, which creates the key by reading it.
  EXPECT_FALSE(prefs->HasKey("dad"));
  EXPECT_TRUE(DataManager::AllDailyData().empty());
  EXPECT_EQ(prefs->GetString("dad"), "{}") << "the first read saves an empty map";
}

TEST_F(DataManagerTest, PropertiesLiveUnderTheirFixedKeys) {
  DataManager::UID("dev-1");
  DataManager::ShowWarningUI(true);
  DataManager::HasSubmit(false);
  DataManager::PlayTimes(17);
  DataManager::Natural(true);
  DataManager::TimeNow("2027-01-05");
  DataManager::SetViceModelRewardTimesOfTotal(3, 4);
  DataManager::SetViceModelRewardTimesOfTotal(12, 5);
  DataManager::SetViceModelProbabilityIndex(3, 2);
  // The literal keys stand for values already saved by an install: under a renamed key they would
  // no longer be found. Flags are kept as the words True and False, and a side module's number is
  // appended to its prefix.
  EXPECT_EQ(prefs->GetString("U_z_I_r_D_v"), "dev-1");
  EXPECT_EQ(prefs->GetString("xian_zorvy_shijg"), "True");
  EXPECT_EQ(prefs->GetString("ti_zorvy_jiao"), "False");
  EXPECT_EQ(prefs->GetInt("shi_zorvy_jian"), 17);
  EXPECT_TRUE(prefs->HasKey("ziranll"));
  EXPECT_EQ(prefs->GetString("TimeNow"), "2027-01-05");
  EXPECT_EQ(prefs->GetInt("vimodta3"), 4);
  EXPECT_EQ(prefs->GetInt("vimodta12"), 5);
  EXPECT_EQ(prefs->GetInt("vimodtaproindex3"), 2);
  EXPECT_EQ(DataManager::GetViceModelRewardTimesOfTotal(12), 5);
  EXPECT_TRUE(DataManager::HasNaturalState());
  EXPECT_TRUE(DataManager::Natural());
  DataManager::Natural(false);
  EXPECT_TRUE(DataManager::HasNaturalState()) << "a non-organic verdict is a verdict too";
  EXPECT_FALSE(DataManager::Natural());
}

TEST_F(DataManagerTest, TheBalanceIsTheSmallerOfItsTwoEncipheredCopies) {
  DataManager::GoldCoin(1234);
  EXPECT_EQ(DataManager::GoldCoin(), 1234);
  EXPECT_NE(prefs->GetString("&& CTS %"), "1234") << "kept enciphered";
  EXPECT_NE(prefs->GetString("&& CTS %"), prefs->GetString("&RHW%CZM W")) << "through two ciphers";

  // Changing one copy can only lower the balance: min(1234, 900) is 900, and min(1234, 5000) stays
  // 1234.
  prefs->SetString("&RHW%CZM W", Encode(1, "900"));
  EXPECT_EQ(DataManager::GoldCoin(), 900);
  prefs->SetString("&RHW%CZM W", Encode(1, "5000"));
  EXPECT_EQ(DataManager::GoldCoin(), 1234);

  // A copy missing reads as 0, so the balance does too.
  prefs->DeleteKey("&& CTS %");
  EXPECT_EQ(DataManager::GoldCoin(), 0);
}

TEST_F(DataManagerTest, BalanceCopiesReadAsCentsOrDollars) {
  struct Case {
    std::string text;
    int32_t cents;
  };
  // A plain integer is cents, while a point or exponent marks dollars: "7" is 7, "3." is 300 and
  // "2e1" is 2000. Fractions of a cent are cut toward zero, so -1.999 gives -199, yet 0.29 must
  // give 29 although 0.29 * 100 falls just below 29 in a double. Amounts too large stop at the
  // int32 maximum, and unreadable text gives 0.
  const std::vector<Case> cases = {
      {"12.5", 1250}, {"0.29", 29}, {"-1.999", -199},     {".5", 50}, {"3.", 300},
      {"-3", -3},     {"7", 7},     {"2e1", 2000},        {"abc", 0}, {"", 0},
      {".", 0},       {"1.2.3", 0}, {"1e99", 2147483647}, {"nan", 0}, {"99999999999.5", 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(DataManager::CentsFromText(c.text), c.cents) << c.text;

  // Both copies are planted, as a missing one would read as 0 and win as the smaller.
  prefs->SetString("&& CTS %", Encode(0, "12.5"));
  prefs->SetString("&RHW%CZM W", Encode(1, "12.5"));
  EXPECT_EQ(DataManager::GoldCoin(), 1250);
  // A copy that is not cipher text at all is a neutral 0, not a crash.
  prefs->SetString("&& CTS %", "%%% not base64");
  EXPECT_EQ(DataManager::GoldCoin(), 0);
}

TEST_F(DataManagerTest, TheMoveOverKeepsTheLargerBalanceOnce) {
  struct Case {
    float oldDollars;
    int32_t cents;
    int32_t expected;
  };
  // The old balance is in dollars: 3.5 becomes 350 and beats 200, while 1.0 becomes 100 and loses
  // to 250. 0.29f is slightly below 0.29 and must still become 29.
  for (const Case& c : {Case{3.5f, 200, 350}, Case{1.0f, 250, 250}, Case{0.29f, 0, 29}}) {
    SCOPED_TRACE(c.oldDollars);
    prefs->DeleteAll();
    DataManager::GoldCoin(c.cents);
    DataManager::CardShowTimesOfTotal(6);
    DataManager::GetMainRewardTimesOfTotal(2);
    DataManager::SaveDailyDataByDateTime("2027-01-01", DailyData{.video_count = 3});
    prefs->SetFloat("mei_zorvy_qian", c.oldDollars);

    Quenbrook::Sdk::Gift::RewardGiftSDK::TransferOldData();
    EXPECT_EQ(DataManager::GoldCoin(), c.expected);
    // The 6 cards shown are added to the 2 rewards paid, giving 8.
    EXPECT_EQ(DataManager::GetMainRewardTimesOfTotal(), 8);
    EXPECT_TRUE(DataManager::AllDailyData().empty());
    EXPECT_FALSE(prefs->HasKey("mei_zorvy_qian"));

    // The next start finds nothing to move.
    DataManager::GoldCoin(5);
    // The old key is gone, so neither the balance nor the count changes again.
    Quenbrook::Sdk::Gift::RewardGiftSDK::TransferOldData();
    EXPECT_EQ(DataManager::GoldCoin(), 5);
    EXPECT_EQ(DataManager::GetMainRewardTimesOfTotal(), 8);
  }
}

TEST_F(DataManagerTest, TheDayMapKeepsInsertionOrderAndHandsOutCopies) {
  DailyData first = DataManager::GetDailyDataByDateTime("2027-01-09");
  EXPECT_EQ(first, DailyData{});
  EXPECT_EQ(Days(DataManager::AllDailyData()), std::vector<std::string>{"2027-01-09"}) << "added and saved";

  // A day earlier in the calendar but added later comes later.
  DataManager::SaveDailyDataByDateTime("2027-01-02", DailyData{.money = 5});
  // Reading a known day neither adds it again nor moves it.
  DataManager::GetDailyDataByDateTime("2027-01-09");
  EXPECT_EQ(Days(DataManager::AllDailyData()), (std::vector<std::string>{"2027-01-09", "2027-01-02"}));

  // Changing a copy changes nothing saved until it is saved back.
  DailyData copy = DataManager::GetDailyDataByDateTime("2027-01-02");
  copy.money = 99;
  EXPECT_EQ(DataManager::GetDailyDataByDateTime("2027-01-02").money, 5);
  DataManager::SaveDailyDataByDateTime("2027-01-02", copy);
  EXPECT_EQ(DataManager::GetDailyDataByDateTime("2027-01-02").money, 99);
  EXPECT_EQ(DataManager::AllDailyData().size(), 2u);

  DataManager::TimeNow("2027-01-09");
  EXPECT_EQ(DataManager::GetDailyDataByDateNow(), DailyData{});
}

TEST_F(DataManagerTest, TheDayMapIsWrittenAsCompactJsonWithTheFieldsInOrder) {
  // Eight different values make a swapped or missing field visible in the text.
  DataManager::SaveDailyDataByDateTime("2027-01-01", DailyData{1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(prefs->GetString("dad"),
            R"({"2027-01-01":{"client_response_duration":1,"client_request_times":2,"money":3,)"
            R"("reward_count":4,"interstitial_count":5,"video_count":6,"ad_count":7,"duration":8}})");
}

TEST_F(DataManagerTest, AnUnreadableDayMapReadsAsEmpty) {
  for (const char* text : {"not json", "[1,2]", "", "{\"2027-01-01\": 5}"}) {
    prefs->SetString("dad", text);
    const DailyDataMap map = DataManager::AllDailyData();
    // Only the last text is a JSON object, so its day survives with a zero record; the others give
    // no days.
    if (std::string(text).starts_with("{")) {
      ASSERT_EQ(map.size(), 1u) << text;
      EXPECT_EQ(map[0].second, DailyData{}) << "a record that is no object reads as zero";
    } else {
      EXPECT_TRUE(map.empty()) << text;
    }
  }
}

TEST_F(DataManagerTest, Day7HoldsTheLastSevenLastFirst) {
  for (int d = 1; d <= 3; ++d)
    DataManager::SaveDailyDataByDateTime("2027-01-0" + std::to_string(d), DailyData{.duration = d});
  EXPECT_EQ(Days(DataManager::Day7DailyData()),
            (std::vector<std::string>{"2027-01-03", "2027-01-02", "2027-01-01"}));

  // Days 1 to 3 are already saved, so ten are in the map and the last seven run from 10 down to 4.
  for (int d = 4; d <= 10; ++d)
    DataManager::SaveDailyDataByDateTime("2027-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d),
                                         DailyData{.duration = d});
  const DailyDataMap last = DataManager::Day7DailyData();
  EXPECT_EQ(Days(last), (std::vector<std::string>{"2027-01-10", "2027-01-09", "2027-01-08", "2027-01-07",
                                                  "2027-01-06", "2027-01-05", "2027-01-04"}));
  EXPECT_EQ(last.front().second.duration, 10);
  EXPECT_EQ(DataManager::AllDailyData().size(), 10u) << "the saved map is untouched";
}

}  // namespace
}  // namespace rcsdktest
