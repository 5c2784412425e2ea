/*
 * Plays ads through the controller on a virtual clock and checks what comes out: handler calls,
 * player counters, tracking events, load requests and toasts. A test usually loads an ad,
 * subscribes handlers, sets the network's script, shows the ad and then runs frames until the
 * network has hidden it and the controller has reacted. The ad must be loaded before it is shown,
 * since showing an empty slot is the error path. Parameterized tests measure the wait between
 * failed loads for both ad formats. State comes from the fixture, so counters start at zero unless
 * a test seeds them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "player_state/PlayerDataManager.h"
#include "shell/DebbugUI.h"
#include "shell/EVENTLOG.h"
#include "shell/M_AdController.h"
#include "tests/shell/sdk/SdkFixture.h"

namespace plonq::test::sdk {
namespace {

using Plonq::EVENTLOG;
using Plonq::M_AdController;
using Plonq::PlayerDataManager;
using Reward = platform::AdNetwork::Reward;

// A caller as the reward dialogs are: both handlers in, both out in whichever runs.
struct RewardCaller {
  M_AdController* ctrl;
  std::vector<std::string> heard;
  int okId = 0, errId = 0;

  // Both lambdas capture this, so the object must stay at one address, uncopied, until one of them
  // has run; after that nothing in the controller's events points to it.
  explicit RewardCaller(M_AdController* c) : ctrl(c) {
    okId = ctrl->onRewardVideoComplete.Add([this](const std::string& from) {
      heard.push_back("complete " + from);
      Unsubscribe();
    });
    errId = ctrl->onRewardVideoError.Add([this](const std::string& from) {
      heard.push_back("error " + from);
      Unsubscribe();
    });
  }
  // Runs from inside the handler being dispatched, as its last action, so the event has to
  // tolerate removal during a call. Dropping both ids means a second outcome for the same video
  // would go unheard here; tests that must catch one subscribe extra handlers of their own.
  void Unsubscribe() {
    ctrl->onRewardVideoComplete.Remove(okId);
    ctrl->onRewardVideoError.Remove(errId);
  }
};

class AdControllerTest : public SdkFixture {
 protected:
  // Builds a fresh script, so settings not named here, such as fill, go back to their defaults
  // instead of carrying over from an earlier script.
  void Script(Reward reward, bool failDisplay = false) {
    platform::AdNetwork::Script s;
    s.reward = reward;
    s.failDisplay = failDisplay;
    ads->setScript(s);
  }
  // Keeps the order in which the events were written, so comparing the whole list also catches a
  // missing, repeated or misplaced step.
  std::vector<std::string> RvSteps() const {
    std::vector<std::string> steps;
    for (auto& p : AdTrack())
      if (p.value("type", "") == "rv") steps.push_back(p.value("step", ""));
    return steps;
  }
  std::vector<std::string> IvSteps() const {
    std::vector<std::string> steps;
    for (auto& p : AdTrack())
      if (p.value("type", "") == "iv") steps.push_back(p.value("step", ""));
    return steps;
  }
  // rfind with position 0 matches only at the start of a record, which makes it a prefix test. The
  // count covers the network's whole record, loads made during setup included, so tests compare it
  // with a value taken earlier.
  int LoadRequests(const std::string& format) const {
    int n = 0;
    for (auto& r : ads->record()) n += r.rfind("Load " + format, 0) == 0 ? 1 : 0;
    return n;
  }
};

TEST_F(AdControllerTest, FirstUseCreatesOneObjectThatCarriesTheController) {
  M_AdController* a = M_AdController::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject().name(), "M_AdController");
  EXPECT_EQ(M_AdController::Instance(), a);
  EXPECT_EQ(scene().FindObjectsOfType<M_AdController>().size(), 1u);
}

TEST_F(AdControllerTest, PaidVideoPaysOnceCountsOnceAndHoldsInterstitialsBackOneTick) {
  LoadRewarded();
  M_AdController* ctrl = Controller();
  // Starting from 3 and 7 shows that the video adds one to each stored count: 4 and 8 cannot come
  // from a counter that was overwritten with 1.
  PlayerDataManager::DailyAdCount(3);
  PlayerDataManager::TixianAdCount(7);
  RewardCaller caller(ctrl);
  std::vector<std::string> closes;
  ctrl->onRewardVideoClose.Add([&](const std::string& from) { closes.push_back(from); });
  bool heldBackInHandler = false;
  // The flag has to be sampled inside the handler, because by the time RunFor returns it has been
  // released again.
  ctrl->onRewardVideoComplete.Add(
      [&](const std::string&) { heldBackInHandler = !ctrl->canShowInterstitial; });

  ctrl->ShowRewardVideoAd(ToString(EVENTLOG::AdDialogUI));
  EXPECT_TRUE(ctrl->isAdAction);
  // The video lasts 2.0 s, so 2.1 s takes in its hide but ends before the 1.0 s reload has
  // finished.
  RunFor(AdSettings().showSeconds + 0.1);

  EXPECT_EQ(caller.heard, std::vector<std::string>{"complete AdDialogUI"});
  EXPECT_EQ(closes, std::vector<std::string>{"AdDialogUI"});
  EXPECT_EQ(PlayerDataManager::DailyAdCount(), 4);
  EXPECT_EQ(PlayerDataManager::TixianAdCount(), 8);
  EXPECT_EQ(rewardCard->rewardAdSuccessTimes(), 1);
  EXPECT_EQ(CountAttribution("RV"), 1);
  EXPECT_TRUE(heldBackInHandler);
  EXPECT_TRUE(ctrl->canShowInterstitial);
  EXPECT_TRUE(ctrl->isSeeAdOver);
  EXPECT_TRUE(Toasts().empty());
  EXPECT_EQ(RvSteps(), (std::vector<std::string>{"call", "opened", "complete", "closed"}));
  for (auto& p : AdTrack()) EXPECT_EQ(p.value("from", ""), "AdDialogUI");
  EXPECT_TRUE(AdTrack().front()["isReady"].get<bool>());

  // The hide asked for the next video at once.
  RunFor(AdSettings().loadDelaySeconds + 0.1);
  EXPECT_TRUE(ctrl->IsRewardedVideoReady());
}

// Splits the hold-back into frames: still held at the end of the frame that paid, free at most two
// frames later.
TEST_F(AdControllerTest, HoldBackIsReleasedOnTheTickAfterThePaidVideo) {
  LoadRewarded();
  M_AdController* ctrl = Controller();
  ctrl->ShowRewardVideoAd("AdCoinUI");
  // Step until the reward arrives, then watch the flag frame by frame.
  for (int i = 0; i < 600 && rewardCard->rewardAdSuccessTimes() == 0; ++i) Step();
  // The loop gives up after 600 frames, 10 s of virtual time against a 2 s video, so a reward that
  // never comes fails here and does not hang the test.
  ASSERT_EQ(rewardCard->rewardAdSuccessTimes(), 1);
  EXPECT_FALSE(ctrl->canShowInterstitial);
  Step(2);
  EXPECT_TRUE(ctrl->canShowInterstitial);
}

TEST_F(AdControllerTest, NotReadyGrantsNothingAndShowsTheToast) {
  M_AdController* ctrl = Controller();
  RewardCaller caller(ctrl);
  ctrl->ShowRewardVideoAd(ToString(EVENTLOG::AdMoneyUI));
  Step();

  EXPECT_EQ(caller.heard, std::vector<std::string>{"error AdMoneyUI"});
  EXPECT_EQ(Toasts(), std::vector<std::string>{kAdError});
  EXPECT_EQ(PlayerDataManager::DailyAdCount(), 0);
  EXPECT_EQ(PlayerDataManager::TixianAdCount(), 0);
  EXPECT_EQ(rewardCard->rewardAdSuccessTimes(), 0);
  EXPECT_EQ(CountAttribution("RV"), 0);
  // A single event proves that the attempt was logged as a call and that no opened, showFail or
  // closed step followed it.
  ASSERT_EQ(AdTrack().size(), 1u);
  EXPECT_EQ(AdTrack()[0],
            (json{{"from", "AdMoneyUI"}, {"isReady", false}, {"type", "rv"}, {"step", "call"}}));
  EXPECT_TRUE(log.Contains("--激励没有填充--"));
  // Runs past the toast's 2 s life, with some slack for its frames.
  RunFor(2.2);
  EXPECT_TRUE(Toasts().empty()) << "a toast goes by itself after 2 s";
}

TEST_F(AdControllerTest, VideoThatFailsToShowErrsWithToastReloadsAndSendsTheCode) {
  LoadRewarded();
  M_AdController* ctrl = Controller();
  Script(Reward::BeforeHide, /*failDisplay=*/true);
  RewardCaller caller(ctrl);
  // Taken after the first load, so the one extra request below is the reload caused by the failed
  // display.
  const int loadsBefore = LoadRequests("rewarded");
  ctrl->ShowRewardVideoAd("SureToWin");
  Step(2);

  EXPECT_EQ(caller.heard, std::vector<std::string>{"error SureToWin"});
  EXPECT_EQ(Toasts(), std::vector<std::string>{kAdError});
  EXPECT_EQ(LoadRequests("rewarded"), loadsBefore + 1);
  EXPECT_FALSE(M_AdController::showAd);
  ASSERT_EQ(RvSteps(), (std::vector<std::string>{"call", "showFail"}));
  EXPECT_EQ(AdTrack().back().value("errorCode", ""),
            M_AdController::ErrorCodeName(AdSettings().displayErrorCode));
  EXPECT_EQ(PlayerDataManager::DailyAdCount(), 0);
}

// The network may report the reward only after the video is gone; the
// placement that asked must still be paid, once, and never see an error.
TEST_F(AdControllerTest, LateRewardStillPaysThePlacementThatAsked) {
  LoadRewarded();
  M_AdController* ctrl = Controller();
  Script(Reward::AfterHide);
  RewardCaller caller(ctrl);
  std::vector<std::string> order;
  ctrl->onRewardVideoComplete.Add([&](const std::string&) { order.push_back("complete"); });
  ctrl->onRewardVideoError.Add([&](const std::string&) { order.push_back("error"); });
  ctrl->onRewardVideoClose.Add([&](const std::string&) { order.push_back("close"); });

  ctrl->ShowRewardVideoAd(ToString(EVENTLOG::AdDialogUI));
  // Waits out the video, the whole grace period and another half second, so an error wrongly
  // raised when the grace ends would have arrived before the checks.
  RunFor(AdSettings().showSeconds + M_AdController::kLateRewardGraceSeconds + 0.5);

  EXPECT_EQ(caller.heard, std::vector<std::string>{"complete AdDialogUI"});
  // The close comes after the reward even though the video was hidden first: the controller
  // reports it once the outcome is settled.
  EXPECT_EQ(order, (std::vector<std::string>{"complete", "close"}));
  EXPECT_EQ(PlayerDataManager::DailyAdCount(), 1);
  EXPECT_EQ(PlayerDataManager::TixianAdCount(), 1);
  EXPECT_EQ(rewardCard->rewardAdSuccessTimes(), 1);
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(AdControllerTest, HiddenWithoutRewardErrsAfterTheGraceWithoutToast) {
  LoadRewarded();
  M_AdController* ctrl = Controller();
  Script(Reward::None);
  RewardCaller caller(ctrl);
  std::vector<std::string> order;
  ctrl->onRewardVideoError.Add([&](const std::string&) { order.push_back("error"); });
  ctrl->onRewardVideoClose.Add([&](const std::string&) { order.push_back("close"); });

  ctrl->ShowRewardVideoAd("UIJili");
  // Stops 0.1 s after the hide, inside the grace period, when the outcome is still open.
  RunFor(AdSettings().showSeconds + 0.1);
  EXPECT_TRUE(caller.heard.empty()) << "the error waits for a late reward";
  RunFor(M_AdController::kLateRewardGraceSeconds + 0.1);

  EXPECT_EQ(caller.heard, std::vector<std::string>{"error UIJili"});
  // Error before close also shows that the close was held back through the grace period and not
  // sent at the hide.
  EXPECT_EQ(order, (std::vector<std::string>{"error", "close"}));
  EXPECT_TRUE(Toasts().empty());
  EXPECT_EQ(PlayerDataManager::DailyAdCount(), 0);
  EXPECT_EQ(CountAttribution("RV"), 0);
}

TEST_F(AdControllerTest, NewVideoDuringTheGraceEndsTheOldOneFirst) {
  LoadRewarded();
  M_AdController* ctrl = Controller();
  Script(Reward::None);
  RewardCaller first(ctrl);
  ctrl->ShowRewardVideoAd("AdCoinUI");
  RunFor(AdSettings().showSeconds + 0.1);
  // Confirms that the first placement is still waiting; had its grace already run out, the rest
  // would prove nothing about a new video cutting it short.
  ASSERT_TRUE(first.heard.empty());

  // This caller is subscribed before the call that ends the first placement, so the checks below
  // require that it hears only its own error and not the one for AdCoinUI.
  RewardCaller second(ctrl);
  ctrl->ShowRewardVideoAd("AdMoneyUI");  // not loaded again yet: errs at once

  EXPECT_EQ(first.heard, std::vector<std::string>{"error AdCoinUI"});
  EXPECT_EQ(second.heard, std::vector<std::string>{"error AdMoneyUI"});
}

TEST_F(AdControllerTest, SecondInitDoesNotBindTwice) {
  LoadRewarded();
  M_AdController* ctrl = Controller();
  // LoadRewarded already initialized the controller through Controller(), so this is the second
  // Init and the next one the third.
  ctrl->Init(nullptr);
  int calls = 0;
  ctrl->Init([&] { ++calls; });
  // No frame has run since the call, so a repeated Init must invoke its callback before it
  // returns.
  EXPECT_EQ(calls, 1);
  ctrl->ShowRewardVideoAd("AdDialogUI");
  RunFor(AdSettings().showSeconds + 0.1);
  // With the network's callbacks bound twice, one video would be counted twice here and in the
  // attribution log.
  EXPECT_EQ(PlayerDataManager::DailyAdCount(), 1);
  EXPECT_EQ(CountAttribution("RV"), 1);
}

// Failed loads come back after a delay that grows with the failures in a
// row and starts over after one success.
struct RetryCase {
  // Must equal the word that follows "Load " in the network's record, since LoadRequests searches
  // for it. It also becomes the test's name suffix, so it has to be made of characters GoogleTest
  // accepts there.
  const char* format;
  // Entry i is the wait after failure i + 1 in a row, not counting the time the load itself takes.
  std::vector<double> delays;
};

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test;
// TestWithParam would bring in a second Test base.
class AdRetryTest : public AdControllerTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(AdRetryTest, DelaysGrowThenCapAndResetAfterASuccess) {
  const RetryCase& c = GetParam();
  const bool rewarded = std::string(c.format) == "rewarded";
  M_AdController* ctrl = Controller();
  platform::AdNetwork::Script noFill;
  noFill.fill = false;
  ads->setScript(noFill);
  auto load = [&] { rewarded ? ctrl->loadRewardedAd() : ctrl->loadInterstitial(); };

  // Time of each load request, read frame by frame.
  auto measure = [&](size_t requests) {
    // The first stamp is the moment of the call, so a request must have been made just before it,
    // and n gaps need n + 1 stamps. The time limit ends the loop if retries stop; the caller then
    // sees too few gaps.
    std::vector<double> at;
    int seen = LoadRequests(c.format);
    at.push_back(platform::Time::time());
    while (at.size() < requests + 1 && platform::Time::time() < 2000) {
      Step();
      const int now = LoadRequests(c.format);
      if (now > seen) at.push_back(platform::Time::time());
      seen = now;
    }
    std::vector<double> gaps;
    for (size_t i = 1; i < at.size(); ++i) gaps.push_back(at[i] - at[i - 1]);
    return gaps;
  };

  load();
  // A gap runs from one request to the next, so it holds the failing load plus the wait: 1 + 2 = 3
  // s and then 1 + 4 = 5 s for rewarded, 1 + 15 = 16 s and then 1 + 20 = 21 s for interstitials.
  const std::vector<double> gaps = measure(c.delays.size());
  ASSERT_EQ(gaps.size(), c.delays.size());
  const double load_s = AdSettings().loadDelaySeconds;
  for (size_t i = 0; i < gaps.size(); ++i)
    EXPECT_NEAR(gaps[i], load_s + c.delays[i], 3 * kFrame) << "retry " << i + 1;

  // One success, then a failure: the first delay again.
  platform::AdNetwork::Script fill;
  fill.fill = true;
  ads->setScript(fill);
  RunFor(c.delays.back() + load_s + 0.5);
  // The success must have cleared the count of failures, or the next failure would continue from
  // the capped delay.
  ASSERT_EQ(rewarded ? ctrl->Rv_LoadRetryAttempt : ctrl->Iv_LoadRetryAttempt, 0);
  ASSERT_TRUE(ads->IsReady(rewarded ? "rv-unit" : "iv-unit"));
  // Show it; the reload that its hide asks for fails.
  rewarded ? ctrl->ShowRewardVideoAd("x") : ctrl->ShowIv("x");
  Step();
  ads->setScript(noFill);
  // Read while the ad is still up, so the loop below stops on the frame where the reload goes out
  // and measure starts from that request.
  const int base = LoadRequests(c.format);
  while (LoadRequests(c.format) == base && platform::Time::time() < 4000) Step();
  const std::vector<double> again = measure(1);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_NEAR(again[0], load_s + c.delays[0], 3 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AdRetryTest,
                         ::testing::Values(RetryCase{"rewarded", {2, 4, 8, 16, 32, 64, 64, 64}},
                                           RetryCase{"interstitial", {15, 20, 25, 30, 35, 40, 40}}),
                         [](const auto& info) { return std::string(info.param.format); });

// Rewarded waits are 2 to the power n, capped at 64 from n = 6. Interstitial waits are 15 + 5 * (n
// - 1), so n = 6 gives the cap of 40. The value 100 checks that a long run of failures stays at
// the cap, where a plain integer shift would overflow.
TEST(AdRetryDelays, FollowTheFailureCount) {
  const std::vector<std::pair<int, double>> rv = {{1, 2}, {2, 4}, {3, 8}, {6, 64}, {7, 64}, {100, 64}};
  for (auto [n, d] : rv) EXPECT_EQ(M_AdController::RewardedRetryDelay(n), d) << n;
  const std::vector<std::pair<int, double>> iv = {{1, 15}, {2, 20}, {6, 40}, {7, 40}, {100, 40}};
  for (auto [n, d] : iv) EXPECT_EQ(M_AdController::InterstitialRetryDelay(n), d) << n;
}

TEST_F(AdControllerTest, InterstitialShowsReportsAndReloads) {
  LoadInterstitial();
  M_AdController* ctrl = Controller();
  int closes = 0, errors = 0;
  ctrl->onInterstitialClose.Add([&] { ++closes; });
  ctrl->onInterstitialError.Add([&] { ++errors; });
  const int loadsBefore = LoadRequests("interstitial");

  ctrl->ShowIv("AllToMoney");
  RunFor(AdSettings().showSeconds + 0.1);

  EXPECT_EQ(closes, 1);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(rewardCard->interstitialShowSuccessTimes(), 1);
  EXPECT_EQ(CountAttribution("INT"), 1);
  // The hide requests the next interstitial, and the count includes that request even though its
  // load has not finished.
  EXPECT_EQ(LoadRequests("interstitial"), loadsBefore + 1);
  EXPECT_EQ(IvSteps(), (std::vector<std::string>{"call", "showSuccess", "closed"}));
  for (auto& p : AdTrack()) EXPECT_EQ(p.value("from", ""), "AllToMoney");
  EXPECT_TRUE(Toasts().empty()) << "interstitial failures never toast";
}

TEST_F(AdControllerTest, MissingInterstitialErrsWithoutToast) {
  M_AdController* ctrl = Controller();
  int errors = 0;
  ctrl->onInterstitialError.Add([&] { ++errors; });
  ctrl->ShowIv("CoinToLightCoin");
  Step();
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(Toasts().empty());
  EXPECT_TRUE(log.Contains("--插屏没有填充--"));
  EXPECT_EQ(IvSteps(), std::vector<std::string>{"call"});
}

// No frame is stepped anywhere in this test, so the run counts show that the action is called
// before ShowNothankIntAd returns, on the direct path and on the error path alike.
TEST_F(AdControllerTest, NothankRunsTheActionAtOnceTwiceThenThroughTheInterstitial) {
  M_AdController* ctrl = Controller();
  int runs = 0;
  auto action = [&] { ++runs; };
  ctrl->ShowNothankIntAd(action);
  ctrl->ShowNothankIntAd(action);
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(IvSteps().empty());
  // Nothing loaded: the third runs it at once through the error, after the "call" event.
  ctrl->ShowNothankIntAd(action);
  EXPECT_EQ(runs, 3);
  ASSERT_EQ(AdTrack().size(), 1u);
  EXPECT_EQ(AdTrack()[0], (json{{"from", "nothank"}, {"isReady", false}, {"type", "iv"}, {"step", "call"}}));
  EXPECT_EQ(ctrl->nothankAdInv, 0);
  ctrl->ShowNothankIntAd(action);
  EXPECT_EQ(runs, 4);
  EXPECT_EQ(AdTrack().size(), 1u) << "the count starts over after the third";
}

TEST_F(AdControllerTest, RewardedVideoThatStartsResetsTheNothankCount) {
  LoadRewarded();
  M_AdController* ctrl = Controller();
  int runs = 0;
  ctrl->ShowNothankIntAd([&] { ++runs; });
  ctrl->ShowNothankIntAd([&] { ++runs; });
  // Two calls have brought the count to 2, so without the reset the next one would be the third
  // and go through an interstitial. With it, that call runs the action directly and leaves the
  // count at 1.
  ctrl->ShowRewardVideoAd("AdDialogUI");
  EXPECT_EQ(ctrl->nothankAdInv, 0);
  ctrl->ShowNothankIntAd([&] { ++runs; });
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(ctrl->nothankAdInv, 1);
  EXPECT_TRUE(IvSteps().empty());
}

TEST_F(AdControllerTest, NothankActionRunsOnceAtTheHideAndLeavesTheOtherHandlers) {
  LoadInterstitial();
  M_AdController* ctrl = Controller();
  int others = 0;
  ctrl->onInterstitialClose.Add([&] { ++others; });
  // Counted after the test's own handler is added, so equal numbers at the end mean that the
  // temporary close and error handlers are both gone. A leftover error handler would run the
  // action again at some later failed interstitial.
  const size_t closeHandlers = ctrl->onInterstitialClose.count();
  const size_t errorHandlers = ctrl->onInterstitialError.count();
  int runs = 0;
  for (int i = 0; i < 3; ++i) ctrl->ShowNothankIntAd([&] { ++runs; });
  EXPECT_EQ(runs, 2) << "the third waits for the interstitial";
  RunFor(AdSettings().showSeconds + 0.1);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(others, 1);
  EXPECT_EQ(ctrl->onInterstitialClose.count(), closeHandlers);
  EXPECT_EQ(ctrl->onInterstitialError.count(), errorHandlers);

  // A later interstitial of someone else does not run the action again.
  RunFor(AdSettings().loadDelaySeconds + 0.1);
  // The hide started a reload; without a ready ad the next ShowIv would take the error path and
  // not test the close handlers.
  ASSERT_TRUE(ctrl->IsInterstitialVideoReady());
  ctrl->ShowIv("AllToMoney");
  RunFor(AdSettings().showSeconds + 0.1);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(others, 2);
}

TEST_F(AdControllerTest, DeveloperPanelPaysAtOnceWithoutCountingOrAsking) {
  // The panel's presence in the scene is what switches the controller to skipping ads, so
  // readiness is reported although nothing was loaded.
  scene().CreateObject("DebbugUI")->AddComponent<Plonq::DebbugUI>();
  M_AdController* ctrl = Controller();
  EXPECT_TRUE(ctrl->IsRewardedVideoReady());
  RewardCaller caller(ctrl);
  ctrl->ShowRewardVideoAd("AdDialogUI");
  // Checked before any frame runs: the reward is paid inside ShowRewardVideoAd itself.
  EXPECT_EQ(caller.heard, std::vector<std::string>{"complete AdDialogUI"});
  Step();
  EXPECT_EQ(rewardCard->rewardAdSuccessTimes(), 1);
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Skip Show Rv"});
  EXPECT_EQ(PlayerDataManager::DailyAdCount(), 0);
  EXPECT_EQ(PlayerDataManager::TixianAdCount(), 0);
  EXPECT_EQ(CountAttribution("RV"), 0);
  EXPECT_TRUE(RvSteps().empty());

  int closes = 0;
  ctrl->onInterstitialClose.Add([&] { ++closes; });
  const int loadsBefore = LoadRequests("interstitial");
  ctrl->ShowIv("AllToMoney");
  Step();
  EXPECT_EQ(closes, 1);
  // The skipped interstitial differs from the skipped video: it is still counted for attribution,
  // requests a load and logs its closed step, while the video leaves no tracking at all.
  EXPECT_EQ(CountAttribution("INT"), 1);
  EXPECT_EQ(LoadRequests("interstitial"), loadsBefore + 1);
  EXPECT_EQ(IvSteps(), std::vector<std::string>{"closed"});
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"Skip Show Rv", "Skip Show Iv"}));
}

TEST_F(AdControllerTest, BannerIsCreatedHiddenAndShownOnlyWhenAsked) {
  M_AdController* ctrl = Controller();
  ctrl->loadBanner();
  EXPECT_FALSE(ads->isBannerShowing("banner-unit"));
  // A banner that was never created would also report as not showing, so the record is what proves
  // that loadBanner created it.
  EXPECT_NE(std::find(ads->record().begin(), ads->record().end(), "CreateBanner banner-unit"),
            ads->record().end());
  ctrl->ShowBanner();
  EXPECT_TRUE(ads->isBannerShowing("banner-unit"));
  ctrl->HideBanner();
  EXPECT_FALSE(ads->isBannerShowing("banner-unit"));
}

TEST_F(AdControllerTest, ControllerWithoutAdNetworkAnswersNotReady) {
  platform::Context::Remove<platform::AdNetwork>();
  // The pointer refers to the object just taken out of Context, so it is cleared with it. Script,
  // LoadRequests and the load helpers dereference ads and cannot be used in this test.
  ads = nullptr;
  // First use of the controller in this test, so it is created and initialized with no network
  // present.
  M_AdController* ctrl = Controller();
  EXPECT_FALSE(ctrl->IsRewardedVideoReady());
  EXPECT_FALSE(ctrl->IsInterstitialVideoReady());
  RewardCaller caller(ctrl);
  ctrl->ShowRewardVideoAd("AdDialogUI");
  EXPECT_EQ(caller.heard, std::vector<std::string>{"error AdDialogUI"});
  // These calls have no result to check; the test passes if they and the following frame run
  // without a network.
  ctrl->loadRewardedAd();
  ctrl->ShowBanner();
  Step();
}

}  // namespace
}  // namespace plonq::test::sdk
