/*
 * Checks the SDK object's own rules: when the reward gate is open, what start-up saves, how play
 * time and ads are counted, how ids are handled, and when the start-up chain moves on. Tests store
 * anything start-up should read before Make(), then move time by running frames. Play time is
 * settled when the game pauses or quits. Daily records follow the SDK day in
 * DataManager::TimeNow() and not the device's date, so tests set that day by hand.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/android/DeviceId.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "tests/reward_card/sdk/SdkTestSupport.h"

namespace rcsdktest {
namespace {

using Quenbrook::Sdk::Gift::DailyData;
using Quenbrook::Sdk::Gift::DataManager;
using Quenbrook::Sdk::Gift::GiftCard;

GiftCard Card(int32_t code, std::string email = {}) {
  GiftCard card;
  card.code = code;
  card.email = std::move(email);
  return card;
}

class RewardServiceTest : public ServiceTest {
 protected:
  // Seconds of the device clock with frames of one second (the play clock reads the wall clock).
  void Seconds(int n) {
    for (int i = 0; i < n; ++i) Frame(1.0);
  }
};

TEST_F(RewardServiceTest, TheGateOpensWithMoneyOrAConfigurationOf200) {
  Make();
  struct Case {
    int64_t money;
    std::optional<int32_t> code;  // nullopt: no configuration held
    bool closed;
  };
  // Only money above zero opens the gate by itself: -5 alone stays closed, but -5 with code 200 is
  // open, and so is 1 with code 401.
  const std::vector<Case> cases = {
      {0, std::nullopt, true},  {0, 200, false}, {0, 401, true},   {0, 0, true},
      {1, std::nullopt, false}, {1, 401, false}, {-5, 200, false}, {-5, std::nullopt, true},
  };
  for (const auto& c : cases) {
    Plonq::PlayerDataManager::Money(c.money);
    // Cleared for each case, since a case without a code must not see the configuration of the one
    // before.
    sdk->rewardData.reset();
    if (c.code) sdk->rewardData = Card(*c.code);
    EXPECT_EQ(sdk->IsRewardClosed(), c.closed) << "money " << c.money << " code " << c.code.value_or(-1);
    EXPECT_EQ(Plonq::PlayerStateHooks::Current().isRewardClosed(), c.closed)
        << "the shell's gate hook agrees";
  }
}

TEST_F(RewardServiceTest, SetOpenAndTheServiceEmailNeedAConfiguration) {
  Make();
  sdk->SetOpen(true);
  EXPECT_FALSE(sdk->rewardData.has_value()) << "nothing to open without a configuration";
  EXPECT_EQ(sdk->GetServiceEmail(), "");
  sdk->rewardData = Card(200, "help@example.test");
  EXPECT_EQ(sdk->GetServiceEmail(), "help@example.test");
  // Closing works by writing 401 into the held configuration. The gate check after it relies on a
  // balance of zero, because money would keep the gate open.
  sdk->SetOpen(false);
  EXPECT_EQ(sdk->rewardData->code, 401);
  EXPECT_TRUE(sdk->IsRewardClosed());
  sdk->SetOpen(true);
  EXPECT_FALSE(sdk->IsRewardClosed());
}

TEST_F(RewardServiceTest, StartSavesTheVersionMovesOldStateAndMakesTheKey) {
  // The old value is a float in whole units, and 2.0 becomes 200 cents. It has to be stored before
  // Make(), because the move happens at start-up.
  prefs->SetFloat("mei_zorvy_qian", 2.0f);
  Make();
  EXPECT_EQ(DataManager::RCSdkVersion(), "7.1.2");
  EXPECT_EQ(DataManager::GoldCoin(), 200);
  EXPECT_EQ(sdk->CommonKey, Key());
  // The key is text of 32 lower-case hexadecimal characters. The letter case matters, since other
  // letters would be other key bytes.
  ASSERT_EQ(sdk->CommonKey.size(), 32u);
  for (char c : sdk->CommonKey) EXPECT_TRUE(std::isdigit(c) || (c >= 'a' && c <= 'f')) << sdk->CommonKey;
  EXPECT_EQ(RewardGiftSDK::Ins(), sdk);
}

TEST_F(RewardServiceTest, ACopyThatWakesAfterInitialisationGivesWay) {
  Make();
  // This flag is what makes a later copy give way to the first.
  DataManager::InitComplete = true;
  RewardGiftSDK* second = nullptr;
  {
    platform::Scene::BuildScope build(engine.scene());
    second = engine.scene().CreateObject("second")->AddComponent<RewardGiftSDK>();
  }
  Frame();
  // Only the pointer's value is looked at. The object behind it is already gone and must not be
  // used.
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(engine.scene().Find("second"), nullptr);
  EXPECT_EQ(RewardGiftSDK::Ins(), sdk);
}

TEST_F(RewardServiceTest, PlayMinutesCarryTheLeftoverSeconds) {
  Make();
  DataManager::TimeNow("2027-01-01");
  Seconds(150);
  // The pause settles the time so far: 150 s are 2 whole minutes, and the 30 s left over wait for
  // the next stretch.
  engine.SetPaused(true);
  EXPECT_EQ(DataManager::PlayTimes(), 2);
  EXPECT_EQ(sdk->RemainSeconds, 30);

  // Time in the background does not count.
  engine.Step(600);
  engine.SetPaused(false);
  Seconds(45);
  engine.SetPaused(true);
  EXPECT_EQ(DataManager::PlayTimes(), 3) << "30 + 45 = 75 s";
  EXPECT_EQ(sdk->RemainSeconds, 15);
  // The day's record gets the same minutes as the total, 2 from the first pause and 1 from the
  // second.
  EXPECT_EQ(DataManager::GetDailyDataByDateTime("2027-01-01").duration, 3);
}

TEST_F(RewardServiceTest, PlayMinutesAreCountedAtAQuitWithoutAPause) {
  Make();
  DataManager::TimeNow("2027-01-01");
  Seconds(130);
  // A quit settles the time just as a pause does: 130 s give 2 minutes.
  engine.NotifyQuit();
  EXPECT_EQ(DataManager::PlayTimes(), 2);
  EXPECT_EQ(DataManager::GetDailyDataByDateTime("2027-01-01").duration, 2);
}

TEST_F(RewardServiceTest, AQuitAfterAPauseDoesNotCountThePausedTime) {
  Make();
  Seconds(70);
  engine.SetPaused(true);
  EXPECT_EQ(DataManager::PlayTimes(), 1);
  engine.Step(600);
  // The pause has already counted 70 s as 1 minute with 10 s left over. If the quit counted again
  // from the old start, the 600 s in the background would add ten more minutes.
  engine.NotifyQuit();
  EXPECT_EQ(DataManager::PlayTimes(), 1);
}

TEST_F(RewardServiceTest, UnderAMinuteAddsNothingAndIsCarried) {
  Make();
  Seconds(59);
  engine.SetPaused(true);
  EXPECT_EQ(DataManager::PlayTimes(), 0);
  EXPECT_EQ(sdk->RemainSeconds, 59);
}

TEST_F(RewardServiceTest, AClockThatWentBackAddsNothingAndIsLogged) {
  Make();
  Seconds(30);
  plonq::test::LogCapture log(plonq::test::LogCapture::Level::Warning);
  // After 30 s of play the clock moves back 200 s, so the present lies 170 s before the start of
  // the stretch. That negative span is dropped: no minutes are taken away and the leftover stays
  // at 0.
  platform::Time::SetEpochAtStart(kEpoch - 200);  // the device clock is set back
  engine.SetPaused(true);
  EXPECT_EQ(DataManager::PlayTimes(), 0);
  EXPECT_EQ(sdk->RemainSeconds, 0);
  EXPECT_EQ(log.Count("clock went back"), 1);
  // The start time is static, so it is put back for the tests that follow.
  platform::Time::SetEpochAtStart(kEpoch);
}

TEST_F(RewardServiceTest, AdCountersGoIntoTodaysRecord) {
  Make();
  DataManager::TimeNow("2027-01-03");
  EXPECT_EQ(sdk->RecordRewardAdSuccessTimes(), 1);
  EXPECT_EQ(sdk->RecordRewardAdSuccessTimes(), 2);
  EXPECT_EQ(sdk->RecordInterstitialAdShowSuccessTimes(), 1);
  const DailyData today = DataManager::GetDailyDataByDateTime("2027-01-03");
  EXPECT_EQ(today.video_count, 2);
  EXPECT_EQ(today.interstitial_count, 1);
  // Both kinds of ad add to this one: 2 rewarded and 1 interstitial make 3. Each recording call
  // returns the day's new count for its own kind.
  EXPECT_EQ(today.ad_count, 3);
  // A new SDK day starts from zero.
  DataManager::TimeNow("2027-01-04");
  EXPECT_EQ(sdk->RecordRewardAdSuccessTimes(), 1);
  // The new day gets its own record and the earlier one is kept.
  EXPECT_EQ(DataManager::AllDailyData().size(), 2u);
}

TEST_F(RewardServiceTest, ActiveDaysCountEachNewSdkDayOnce) {
  DataManager::ShowTimesOfDay(4);
  DataManager::TimeNow("2027-01-05");
  RewardGiftSDK::CheckUserActiveDays();
  // The day is the one saved by the first call, so this one changes nothing and the count stays at
  // 1.
  RewardGiftSDK::CheckUserActiveDays();
  EXPECT_EQ(DataManager::UserActiveDays(), 1);
  EXPECT_EQ(DataManager::UserPlayDate(), "2027-01-05");
  EXPECT_EQ(DataManager::ShowTimesOfDay(), 0);
  DataManager::ShowTimesOfDay(2);
  DataManager::TimeNow("2027-01-06");
  // A new day raises the count and also sets the day's showings back to 0, here from 2.
  RewardGiftSDK::CheckUserActiveDays();
  EXPECT_EQ(DataManager::UserActiveDays(), 2);
  EXPECT_EQ(DataManager::ShowTimesOfDay(), 0);
}

TEST_F(RewardServiceTest, InitTakesTheDeviceIdAndPackageName) {
  Make();
  platform::Application::setInternetReachable(false);  // only the id handling here
  sdk->Init(nullptr, "", "");
  const std::string id = platform::DeviceId::Get();
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(DataManager::UID(), id);
  EXPECT_EQ(DataManager::GoogleAdId(), id);
  EXPECT_EQ(sdk->PackageName, kAppId);
  EXPECT_GT(sdk->InitStartTime, 0);
}

TEST_F(RewardServiceTest, AGivenDeviceIdIsUsedButNotSaved) {
  Make();
  platform::Application::setInternetReachable(false);
  sdk->Init(nullptr, "given-id", "com.other");
  EXPECT_EQ(DataManager::GoogleAdId(), "given-id");
  EXPECT_EQ(DataManager::UID(), "");
  EXPECT_EQ(sdk->PackageName, "com.other");
}

TEST_F(RewardServiceTest, InitAfterInitialisationOnlyLogs) {
  Make();
  DataManager::InitComplete = true;
  sdk->Init(nullptr, "x", "");
  // Init() stops before the id handling, so not even the given "x" is saved.
  EXPECT_FALSE(DataManager::HasGoogleAdid());
  RunFor(2);
  EXPECT_TRUE(stub.Received().empty());
}

TEST_F(RewardServiceTest, TheStartUpPollLooksEveryThreeSeconds) {
  // With the verdict stored, only the missing network can hold the chain back.
  DataManager::Natural(true);
  stub.Standing("GET /time", {200, R"({"time":1700000000})"});
  platform::Application::setInternetReachable(false);
  Make();
  // The waiting message goes through the SDK log, which writes nothing while the switch is off.
  Quenbrook::Sdk::Base::LogSdk::IsLogOn(true);
  plonq::test::LogCapture log;
  sdk->Init(nullptr, "", "");
  // The waits stop at 2.9, 3.1, 6.1, 7.0, 8.9, 9.1 and 13.1 s, close to the polls at 3, 6 and 9 s.
  // The last one runs past 12 s, where a poll that was still going would start the chain again.
  RunFor(2.9);
  EXPECT_EQ(log.Count("waiting for a network connection"), 0);
  RunFor(0.2);
  EXPECT_EQ(log.Count("waiting for a network connection"), 1) << "the poll at 3 s";
  RunFor(3);
  EXPECT_EQ(log.Count("waiting for a network connection"), 2) << "the poll at 6 s";
  RunFor(0.9);
  EXPECT_TRUE(stub.Received().empty());
  platform::Application::setInternetReachable(true);  // the network comes back after 7 s
  RunFor(1.9);
  EXPECT_TRUE(stub.Received().empty()) << "the poll at 6 s found none; the next is at 9 s";
  RunFor(0.2);
  EXPECT_EQ(stub.Count("GET /v2/natural"), 1);
  EXPECT_EQ(stub.Count("GET /time"), 1);
  RunFor(4);
  EXPECT_EQ(stub.Count("GET /v2/natural"), 1) << "started once";
  EXPECT_EQ(stub.Count("GET /time"), 1);
}

TEST_F(RewardServiceTest, WithoutAVerdictTheChainWaitsInOneSecondSteps) {
  stub.Standing("GET /v2/natural", {200, Enc(R"({"code":200,"natural":true})")});
  stub.Standing("GET /time", {200, R"({"time":1700000000})"});
  Make();
  sdk->Init(nullptr, "", "");
  RunFor(3);
  EXPECT_EQ(stub.Count("GET /v2/natural"), 1);
  EXPECT_EQ(stub.Count("GET /time"), 0) << "still waiting for the verdict";
  // A verdict of false is still a verdict; only a missing one holds the chain. It is noticed at
  // the next one-second look, so 1.1 s are enough.
  DataManager::Natural(false);
  RunFor(1.1);
  EXPECT_EQ(stub.Count("GET /time"), 1);
}

TEST_F(RewardServiceTest, TheSwitchTurningOffLetsTheChainGoOnWithoutAVerdict) {
  stub.Script("GET /v2/natural", {{200, Enc(R"({"code":200,"natural":false})")}});
  stub.Standing("GET /time", {200, R"({"time":1700000000})"});
  Make();
  sdk->Init(nullptr, "", "");
  RunFor(1.1);
  EXPECT_FALSE(sdk->NaturalSwitchStatus);
  // No verdict has been saved in the meantime, so it was the switch alone that ended the wait.
  EXPECT_FALSE(DataManager::HasNaturalState());
  EXPECT_EQ(stub.Count("GET /time"), 1);
}

TEST_F(RewardServiceTest, MoneyTextAndDollars) {
  struct Case {
    int32_t cents;
    const char* text;
  };
  // Cents always take two digits, so 5 gives 0.05. Thousands are grouped, and a negative amount
  // has a single sign in front: -150 gives -1.50.
  for (const Case& c : {Case{0, "0.00"}, Case{5, "0.05"}, Case{1250, "12.50"},
                        Case{123456789, "1,234,567.89"}, Case{100000, "1,000.00"}, Case{-150, "-1.50"}})
    EXPECT_EQ(RewardGiftSDK::FormatMoney(c.cents), c.text) << c.cents;
  EXPECT_FLOAT_EQ(RewardGiftSDK::ConvertDollar(350), 3.5f);
}

TEST_F(RewardServiceTest, TheLocalFileIsReplacedAndReadBack) {
  Make();
  EXPECT_FALSE(sdk->ReadLocalFile().has_value());
  // The length is given because the data holds a zero byte; built from the pointer alone, the
  // string would end after 4 of its 10 bytes.
  ASSERT_TRUE(sdk->SaveLocalFile(std::string("\x89PNG\0first", 10)));
  // Shorter than the first content, so any bytes left over from it would show up when the file is
  // read back.
  ASSERT_TRUE(sdk->SaveLocalFile("second"));
  EXPECT_EQ(sdk->ReadLocalFile().value_or(""), "second");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "logo.png"));
}

TEST_F(RewardServiceTest, SocialLoginSavesTheUserId) {
  Make();
  sdk->FBLoginSuccess("fb-42");
  EXPECT_EQ(DataManager::FBUserId(), "fb-42");
  EXPECT_TRUE(DataManager::FBIsLogin());
  EXPECT_EQ(sdk->fbUserId(), "fb-42");
}

}  // namespace
}  // namespace rcsdktest
