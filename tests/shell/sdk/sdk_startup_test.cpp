/*
 * Exercises the main SDK start-up object: it is launched in a bare scene, stepped through frames,
 * and the calls and event lines recorded by the ad, analytics, attribution, social, crash and
 * reward-card services are compared with what is expected. Launching again with the clock moved
 * stands for later sessions, since the preferences carry over between launches in a test. Events
 * take two routes, analytics with a version prefix on the name and attribution without one. The
 * rest covers milestone ranges, the tracking consent paths, resume reporting and the hooks that
 * must vanish with the object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "player_state/DateTime.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "reward_card/sdk/LogSdk.h"
#include "shell/ATTrackingMgr.h"
#include "shell/AttNoticeUI.h"
#include "shell/M_AdController.h"
#include "shell/M_SDK.h"
#include "tests/shell/sdk/SdkFixture.h"

namespace plonq::test::sdk {
namespace {

using Plonq::DateTime;
using Plonq::M_SDK;
using Plonq::PlayerDataManager;

class SdkStartupTest : public SdkFixture {
 protected:
  // One launch: a fresh start-up object that wakes and starts.
  M_SDK* Launch() {
    // Destroying the old object first matters because it clears the static `ins` and the
    // player-state hook; the new object then sets its own.
    if (sdk_) scene().DestroyImmediate(&sdk_->gameObject());
    sdk_ = scene().CreateObject("M_SDK")->AddComponent<M_SDK>();
    Step();
    return sdk_;
  }
  // The next launch `days` later.
  M_SDK* LaunchAfterDays(int days) {
    // Now() already contains the running time, so that is taken off again; otherwise the clock
    // would gain it twice. With `days` 0 the time stays as it is and this is a plain relaunch.
    platform::Time::SetEpochAtStart(platform::Time::Now() + days * kDay -
                                    platform::Time::realtimeSinceStartup());
    return Launch();
  }
  // Flattens the ProcessTrack events into "key=range" texts in the order they were sent, for
  // example "money=0~5". Events with other names are ignored, so tests can compare the full
  // milestone history.
  std::vector<std::string> Milestones() const {
    std::vector<std::string> out;
    for (auto& l : AttributionLines())
      if (l.value("event", "") == "ProcessTrack")
        for (auto& [k, v] : l["values"].items()) out.push_back(k + "=" + v.get<std::string>());
    return out;
  }

  // Owned by the scene, not by the fixture. A test that destroys the object itself must set this
  // back to null, or a later Launch() would use a dead pointer.
  M_SDK* sdk_ = nullptr;
};

TEST(SdkEventNames, CarryTheVersionWithUnderscores) {
  // The application info is shared by the whole process, so it is saved here and put back at the
  // end; the other tests expect their event names to start with "v2_10_".
  const auto saved = SdkFixture::CurrentInfo();
  // Each dot becomes one underscore, even when two stand together, so "1..2" gives "v1__2". A
  // version without dots only gains the "v".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"2.10", "v2_10_AdUI"}, {"1.3.0", "v1_3_0_AdUI"}, {"7", "v7_AdUI"}, {"1..2", "v1__2_AdUI"}};
  for (const auto& [version, expected] : cases) {
    auto info = saved;
    info.version = version;
    platform::Application::Configure(info);
    EXPECT_EQ(M_SDK::PrefixedEventName("AdUI"), expected) << version;
  }
  platform::Application::Configure(saved);
}

TEST_F(SdkStartupTest, EventsGoOutPrefixedAndUserPropertiesAsTheyAre) {
  // TaEventLog goes to analytics and gets the prefix, while EventLog goes to attribution under its
  // bare name. User properties are not events, so their keys stay unprefixed as well.
  M_SDK::TaEventLog("AdUI", {{"type", "adMoney"}});
  M_SDK::TaSetUserProperties({{"UserType", "TypeA"}});
  M_SDK::EventLog(Plonq::EVENTLOG::MoreUI, "click", "redeem");
  M_SDK::EventLog("D1RR", "d1rr", "user");

  ASSERT_EQ(Events("v2_10_AdUI").size(), 1u);
  EXPECT_EQ(Events("v2_10_AdUI")[0]["properties"]["type"], "adMoney");
  EXPECT_EQ(UserLines("user_set", "UserType").size(), 1u);
  EXPECT_EQ(AttributionNames(), (std::vector<std::string>{"MoreUI", "D1RR"}));
  EXPECT_EQ(AttributionLines()[0]["values"], (json{{"click", "redeem"}}));
}

TEST_F(SdkStartupTest, StartBringsTheSdksUpInOrder) {
  // With the new-player flag off, the start leaves out the first-run dates, which have their own
  // test further down.
  PlayerDataManager::NewPlayer(false);
  M_SDK* sdk = Launch();
  EXPECT_EQ(M_SDK::ins, sdk);
  EXPECT_EQ(M_SDK::packageName, "com.plonq.test");

  EXPECT_TRUE(crash->initialized());
  EXPECT_TRUE(crash->hasKey());
  EXPECT_EQ(crash->version(), "2.10");
  EXPECT_TRUE(sdk->hasInitAd);
  ASSERT_GE(ads->record().size(), 2u);
  // The key has to be handed over before Initialize, so the order of the calls is checked and not
  // just their presence.
  EXPECT_EQ(ads->record()[0], "SetSdkKey");
  EXPECT_EQ(ads->record()[1], "Initialize");
  EXPECT_TRUE(ads->hasSdkKey());
  EXPECT_TRUE(social->initialized());
  EXPECT_EQ(social->activations(), 1);
  EXPECT_TRUE(rewardCard->initCalled());
  EXPECT_FALSE(rewardCard->moneyUIShown());
  EXPECT_FALSE(rewardCard->moneyUIDraggable());
  // The SDK's own log carries the device id and the server's replies: off unless asked for.
  EXPECT_FALSE(Quenbrook::Sdk::Gift::LogSdk::showLog);
  EXPECT_TRUE(platform::Log::Enabled()) << "the console log follows its own switch";
  EXPECT_TRUE(static_cast<bool>(rewardCard->fbLoginAction()));
  EXPECT_FALSE(sdk->openTime.empty());

  // The start count goes out ahead of the milestones. Both balances are zero here, so each falls
  // in its lowest range and sends one ProcessTrack.
  const auto names = AttributionNames();
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[0], "NumberOfStarts");
  EXPECT_EQ(names[1], "ProcessTrack");
  EXPECT_EQ(names[2], "ProcessTrack");
  EXPECT_EQ(Milestones(), (std::vector<std::string>{"money=0~5", "coin=0~250000"}));
  EXPECT_EQ(UserLines("user_set_once", "last_login_time").size(), 1u);

  // Keys and ad unit ids never reach the log.
  for (const char* secret : {"test-ad-sdk-key", "TESTCRASHKEY", "rv-unit", "iv-unit", "banner-unit"})
    EXPECT_FALSE(log.Contains(secret)) << secret;
}

TEST_F(SdkStartupTest, LastLoginTimeIsInTheInvariantForm) {
  Launch();
  const auto lines = UserLines("user_set_once", "last_login_time");
  ASSERT_EQ(lines.size(), 1u);
  const std::string text = lines[0]["last_login_time"];
  ASSERT_TRUE(DateTime::Parse(text).has_value()) << text;
  // The parser might accept other spellings, so the length is pinned as well: the full form with
  // zero padding has 19 characters.
  EXPECT_EQ(text.size(), std::string("yyyy-MM-dd HH:mm:ss").size());
}

TEST_F(SdkStartupTest, TotalActiveDaysRisesOncePerDay) {
  Launch();
  Launch();
  EXPECT_EQ(UserLines("user_add", "total_active_days").size(), 1u)
      << "a second start the same day adds nothing";
  // The one-day jump brings the second increment; the relaunch after it stays on that day and
  // brings none. That makes four launches and two increments.
  LaunchAfterDays(1);
  LaunchAfterDays(0);
  EXPECT_EQ(UserLines("user_add", "total_active_days").size(), 2u);
  EXPECT_EQ(analytics->userProperties()["total_active_days"], 2);
}

TEST_F(SdkStartupTest, NewPlayerStoresTheFirstRunDatesOnEveryStart) {
  ASSERT_TRUE(PlayerDataManager::NewPlayer());
  Launch();
  // The expected day comes from the same clock source the game uses, and Date() drops the time of
  // day because the stored values are whole days.
  const DateTime today = DateTime::Parse(Plonq::PlayerStateHooks::ServerDateTime()).value();
  EXPECT_EQ(PlayerDataManager::UnlockLastPowerballTime(), today.Date());
  EXPECT_EQ(PlayerDataManager::DlOneDollarTime(), today.Date());
  EXPECT_EQ(PlayerDataManager::Coin1wTime(), today.Date());

  // The flag is still set, so the second start stores the dates again under the new day. The
  // creation time is also sent again, but as a set-once property, so two lines exist while the
  // first value stands.
  LaunchAfterDays(1);
  const DateTime tomorrow = DateTime::Parse(Plonq::PlayerStateHooks::ServerDateTime()).value();
  EXPECT_EQ(PlayerDataManager::Coin1wTime(), tomorrow.Date());
  const auto created = UserLines("user_set_once", "account_create_time");
  ASSERT_EQ(created.size(), 2u);
  EXPECT_EQ(created[0]["account_create_time"], today.DayText());
  EXPECT_EQ(analytics->userProperties()["account_create_time"], today.DayText())
      << "set once keeps the first";

  // Once the board has set up its holes the dates stay.
  PlayerDataManager::NewPlayer(false);
  // With the flag off, a third day changes neither the stored dates nor the number of creation
  // lines.
  LaunchAfterDays(1);
  EXPECT_EQ(PlayerDataManager::Coin1wTime(), tomorrow.Date());
  EXPECT_EQ(UserLines("user_set_once", "account_create_time").size(), 2u);
}

TEST_F(SdkStartupTest, NewPlayerMilestonesGoOutOnTheFirstStartOnly) {
  Launch();
  EXPECT_EQ(Milestones(), (std::vector<std::string>{"money=0~5", "coin=0~250000"}));
  Launch();
  EXPECT_EQ(Milestones().size(), 2u);
  // A new range is reported when the balance gets there.
  PlayerDataManager::Money(12'345);  // 12.345 dollars
  // 12.345 dollars count as 12 and fall in 10~15, and 260,000 coins fall in the second coin range.
  // The 5~10 range is skipped over and never sent, because only the range holding the current
  // balance is looked at.
  PlayerDataManager::Coin(260'000);
  Launch();
  EXPECT_EQ(Milestones(),
            (std::vector<std::string>{"money=0~5", "coin=0~250000", "money=10~15", "coin=250000~500000"}));
}

TEST_F(SdkStartupTest, BalanceInAnAlreadySentRangeSendsNothingEvenWithLowerOnesPending) {
  // The getter's map is edited as a local copy and then stored through the setter. True means the
  // range may still be sent and false that it has been, so 52 dollars find 50~55 already spent.
  // Nothing goes out, and the lower 0~5 range must stay pending.
  auto map = PlayerDataManager::ProcessTrack_CanDotMoney();
  map["50~55"] = false;
  PlayerDataManager::ProcessTrack_CanDotMoney(map);
  PlayerDataManager::Money(52'000);
  M_SDK::SendMoneyMilestone();
  EXPECT_TRUE(Milestones().empty());
  EXPECT_TRUE(PlayerDataManager::ProcessTrack_CanDotMoney()["0~5"]);
}

TEST(SdkMilestones, FindTheRangeThatHoldsTheValue) {
  // Builds the range keys by hand: twenty money ranges five dollars wide from 0~5 to 95~100, then
  // one without an upper limit from 100 on. The coin map has the same shape with steps of 250,000.
  Plonq::PlayerDataManager::ProcessTrackMap money;
  for (int i = 0; i < 20; ++i) money[std::to_string(5 * i) + "~" + std::to_string(5 * (i + 1))] = true;
  money["100~\xE2\x88\x9E"] = true;
  Plonq::PlayerDataManager::ProcessTrackMap coin;
  for (int i = 0; i < 20; ++i)
    coin[std::to_string(250000 * i) + "~" + std::to_string(250000 * (i + 1))] = true;
  coin["5000000~\xE2\x88\x9E"] = true;

  struct Case {
    const Plonq::PlayerDataManager::ProcessTrackMap* map;
    int64_t value;
    std::string range;
  };
  // The lower bound belongs to a range and the upper one does not: 4 gives 0~5 but 5 gives 5~10. A
  // value below zero matches nothing and returns an empty text.
  const std::vector<Case> cases = {
      {&money, 0, "0~5"},
      {&money, 4, "0~5"},
      {&money, 5, "5~10"},
      {&money, 99, "95~100"},
      {&money, 100, "100~\xE2\x88\x9E"},
      {&money, 104, "100~\xE2\x88\x9E"},
      {&money, 1'000'000, "100~\xE2\x88\x9E"},
      {&money, -1, ""},
      {&coin, 4'999'999, "4750000~5000000"},
      {&coin, 5'000'000, "5000000~\xE2\x88\x9E"},
      {&coin, 249'999, "0~250000"},
      {&coin, 250'000, "250000~500000"},
  };
  for (const auto& c : cases) EXPECT_EQ(M_SDK::FindMilestoneRange(*c.map, c.value), c.range) << c.value;

  // Broken entries are passed over, never fatal.
  Plonq::PlayerDataManager::ProcessTrackMap odd;
  // The first three entries have a bad lower bound, no separator and a bad upper bound; the lookup
  // must get past them to the one valid range that holds 3.
  odd["x~5"] = true;
  odd["5"] = true;
  odd["0~y"] = true;
  odd["0~10"] = true;
  EXPECT_EQ(M_SDK::FindMilestoneRange(odd, 3), "0~10");
}

TEST_F(SdkStartupTest, MoneyMilestoneCountsWholeDollars) {
  // Balances are in thousandths of a dollar and the remainder is cut off, not rounded: 4,999
  // counts as 4 and stays in 0~5, and 104,999 counts as 104.
  const std::vector<std::pair<int64_t, std::string>> cases = {
      {5'000, "money=5~10"}, {104'999, "money=100~\xE2\x88\x9E"}, {4'999, "money=0~5"}};
  for (const auto& [money, expected] : cases) {
    // Wiping the preferences makes the ranges sendable again. The event lines are not wiped, which
    // is why the check reads the last milestone and not the whole list.
    prefs->DeleteAll();
    PlayerDataManager::Money(money);
    M_SDK::SendMoneyMilestone();
    ASSERT_FALSE(Milestones().empty());
    EXPECT_EQ(Milestones().back(), expected) << money;
  }
}

TEST_F(SdkStartupTest, AdLoadsWaitForTheAdSdkAndTheLoadingScreenInEitherOrder) {
  // No loading screen in this scene: only the ad SDK's start holds the loads back.
  Launch();
  // Initialize has been called by now but has not reported back, so no load may have gone out.
  EXPECT_EQ(std::count(ads->record().begin(), ads->record().end(), "Load rewarded rv-unit"), 0);
  // Passing the ad SDK's delay lets its completion arrive, which releases one load of each kind.
  // The counts of exactly one also rule out a doubled request.
  RunFor(AdSettings().initDelaySeconds + 0.1);
  const auto& rec = ads->record();
  EXPECT_EQ(std::count(rec.begin(), rec.end(), "Load rewarded rv-unit"), 1);
  EXPECT_EQ(std::count(rec.begin(), rec.end(), "Load interstitial iv-unit"), 1);
  EXPECT_EQ(std::count(rec.begin(), rec.end(), "CreateBanner banner-unit"), 1);
  // Creating the banner must not show it.
  EXPECT_FALSE(ads->isBannerShowing());
  ASSERT_NE(Plonq::M_AdController::Instance(), nullptr);
  EXPECT_TRUE(Plonq::M_AdController::Instance()->initialized());
  ASSERT_FALSE(AdTrack().empty());
  EXPECT_EQ(AdTrack().front(), (json{{"sdk_init", "complete"}}));
}

TEST_F(SdkStartupTest, ResumeReportsTheCounters) {
  Launch();
  PlayerDataManager::GoldWood(12);
  PlayerDataManager::AdDialogeLevel(3);
  PlayerDataManager::ClickMainNum(40);
  // The Step() after each change lets the engine deliver it, so pause and resume arrive as two
  // separate notifications.
  engine.SetPaused(true);
  Step();
  EXPECT_TRUE(Events("v2_10_GoidEvent").empty()) << "nothing happens on pause";
  engine.SetPaused(false);
  Step();
  const auto events = Events("v2_10_GoidEvent");
  ASSERT_EQ(events.size(), 1u);
  const auto& p = events[0]["properties"];
  EXPECT_EQ(p["GoldHolding_Quantity"], 12);
  EXPECT_EQ(p["MoreBalls_Level"], 3);
  EXPECT_EQ(p["MainMenuClick_Quantity"], 40);
  // A counter that was never touched is reported as 0, not left out.
  EXPECT_EQ(p["MoreBallsClick_Quantity"], 0);
  for (const char* key : {"RewardsPopUp_Quantity", "CarzyBallEnter_Quantity", "CarzyBallEnter_Leave"})
    EXPECT_TRUE(p.contains(key)) << key;
  // One activation came from the start and the second from the resume.
  EXPECT_EQ(social->activations(), 2);

  // The properties go out in their own order, not sorted by name.
  std::ifstream in(analytics->path());
  std::string goid;
  for (std::string line; std::getline(in, line);)
    if (line.find("v2_10_GoidEvent") != std::string::npos) goid = line;
  // Every key must lie further along the line than the one before. The quotes in the search text
  // keep a key from matching inside a longer name.
  size_t at = 0;
  for (const char* key :
       {"GoldHolding_Quantity", "MoreBalls_Level", "MoreBallsClick_Quantity", "MainMenuClick_Quantity",
        "RewardsPopUp_Quantity", "CarzyBallEnter_Quantity", "CarzyBallEnter_Leave"}) {
    const size_t next = goid.find(std::string("\"") + key + "\"");
    ASSERT_NE(next, std::string::npos) << key;
    EXPECT_GT(next, at) << key << " out of order in " << goid;
    at = next;
  }
}

TEST_F(SdkStartupTest, SocialLoginActionReportsTheUserToTheRewardCard) {
  Launch();
  ASSERT_TRUE(static_cast<bool>(rewardCard->fbLoginAction()));
  // The first pair of parentheses fetches the stored action and the second runs it. The login
  // answers later, hence the wait before the user id is read.
  rewardCard->fbLoginAction()();
  RunFor(1.0);
  EXPECT_EQ(rewardCard->fbUserId(), platform::SocialLogin::Settings().userId);
  EXPECT_EQ(social->permissions(), (std::vector<std::string>{"public_profile", "email"}));
}

TEST_F(SdkStartupTest, CancelledSocialLoginOnlyLogs) {
  platform::SocialLogin::Settings failing;
  failing.loginSucceeds = false;
  // Swaps in a login service that refuses, and renews the fixture's pointer to it. This has to
  // precede Launch(), so that the start-up object works with the replacement, and the new service
  // must be attached to the engine before it is used.
  social = platform::Context::Set(std::make_unique<platform::SocialLogin>(failing));
  social->Attach(engine);
  Launch();
  // The message goes to the reward-card SDK's own log, which is off by default.
  Quenbrook::Sdk::Gift::LogSdk::showLog = true;
  rewardCard->fbLoginAction()();
  RunFor(1.0);
  // The switch is static and would otherwise stay on for later tests, one of which expects it to
  // be off.
  Quenbrook::Sdk::Gift::LogSdk::showLog = false;
  EXPECT_TRUE(rewardCard->fbUserId().empty());
  EXPECT_TRUE(log.Contains("User cancelled login"));
}

TEST_F(SdkStartupTest, PlayerStateSendsUserPropertiesThroughTheStartUpObject) {
  Launch();
  Plonq::PlayerStateHooks::SetUserProperties({{"UserType", "TypeB"}});
  EXPECT_EQ(UserLines("user_set", "UserType").size(), 1u);
  // Destroying the object must clear both the static instance and the hook; a hook left behind
  // would let player state call into an object that no longer exists.
  scene().DestroyImmediate(&sdk_->gameObject());
  sdk_ = nullptr;
  EXPECT_EQ(M_SDK::ins, nullptr);
  EXPECT_FALSE(static_cast<bool>(Plonq::PlayerStateHooks::Current().setUserProperties));
}

TEST_F(SdkStartupTest, PreferenceFlagsReadAsBooleans) {
  // Before any write the flag is absent, and reading it gives false. HasNatural() tells that case
  // apart from a stored false.
  EXPECT_FALSE(M_SDK::HasNatural());
  EXPECT_FALSE(M_SDK::IsNatural());
  M_SDK::IsNatural(true);
  EXPECT_TRUE(M_SDK::HasNatural());
  EXPECT_TRUE(M_SDK::IsNatural());
  EXPECT_EQ(prefs->GetInt("Zorvy_IsNatural"), 1);
  M_SDK::RewardCardInitialized(true);
  EXPECT_EQ(prefs->GetInt("Zorvy_RewardCardInitialized"), 1);
  EXPECT_TRUE(M_SDK::RewardCardInitialized());
}

TEST_F(SdkStartupTest, TrackingConsentPathStartsTheAdsAtOnce) {
  M_SDK* sdk = Launch();
  // The launch itself has already called Initialize, so the test compares against a baseline
  // instead of expecting one call.
  const size_t before = std::count(ads->record().begin(), ads->record().end(), "Initialize");
  sdk->RequestIDFA();
  EXPECT_EQ(static_cast<size_t>(std::count(ads->record().begin(), ads->record().end(), "Initialize")),
            before + 1);
  sdk->CheckIos14();
  EXPECT_TRUE(PlayerDataManager::IsAttOpened());
}

TEST_F(SdkStartupTest, ConsentNoticeStartsTheAdsAndHidesItself) {
  M_SDK* sdk = Launch();
  (void)sdk;
  auto* notice = scene().CreateObject("AttNoticeUI")->AddComponent<Zell::Platform::AttNoticeUI>();
  Step();
  // Show() runs its callback before returning, so the flag can be checked without stepping a
  // frame.
  bool shown = false;
  notice->Show([&] { shown = true; });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(notice->states.create);
  const auto inits = std::count(ads->record().begin(), ads->record().end(), "Initialize");
  // Allowing starts the ads within the same call, while hiding takes an animation: the notice is
  // still there right afterwards and gone after 0.3 s.
  notice->OnBtnAllow();
  EXPECT_EQ(std::count(ads->record().begin(), ads->record().end(), "Initialize"), inits + 1);
  EXPECT_TRUE(notice->states.create) << "it scales out first";
  RunFor(0.3);
  EXPECT_FALSE(notice->states.create);
}

TEST(TrackingConsent, RequestRunsTheActionAtOnceAndAgainOnALaterAnswer) {
  using Zell::Platform::ATTrackingMgr;
  EXPECT_FALSE(ATTrackingMgr::NeedShowAtt());
  int runs = 0;
  // The action runs at once and is also kept, so the later answer runs it a second time.
  ATTrackingMgr::RequestIDFA([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  ATTrackingMgr::RequestIDFACallBack("x");
  EXPECT_EQ(runs, 2);
  // Passing null replaces the kept action, so the following answer has nothing to run and the
  // count stays at 2.
  ATTrackingMgr::RequestIDFA(nullptr);
  ATTrackingMgr::RequestIDFACallBack("x");
  EXPECT_EQ(runs, 2);
}

TEST(SdkTimeStamp, IsMillisecondsSinceTheEpoch) {
  const DateTime epoch = DateTime::FromUnixSeconds(0).value();
  EXPECT_EQ(M_SDK::GetTimeStamp(epoch), "0");
  // 1,798,761,600 s is 2027-01-01 00:00 UTC; the result is that number times 1000, as text.
  const DateTime later = DateTime::FromUnixSeconds(1'798'761'600).value();
  EXPECT_EQ(M_SDK::GetTimeStamp(later), "1798761600000");
}

}  // namespace
}  // namespace plonq::test::sdk
