/*
 * Tests an ad network with simulated delays, fill and display: loading, showing, rewards, banners
 * and the blocking of input. The fixture attaches it to an engine with short, known delays and
 * turns each listener callback into a line in heard, so a test can compare the whole order at
 * once. Callbacks come while RunFor steps the engine, not during Load or Show, which is why tests
 * look both before and after stepping. A pointer router standing for the game counts the events an
 * ad lets through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/DrawList.h"
#include "platform/sdk/AdNetwork.h"
#include "tests/support/LogCapture.h"

namespace {
using platform::AdNetwork;
using platform::Engine;
using platform::PointerEvent;
using plonq::test::LogCapture;

constexpr double kFrame = 1.0 / 60;

// Stands for the game's UI and world: counts the events that reach it.
struct GameInput : platform::PointerRouter {
  int received = 0;
  bool Route(const PointerEvent&) override {
    ++received;
    return true;
  }
};

class AdNetworkTest : public ::testing::Test {
 protected:
  AdNetworkTest() : ads(Settings()) {
    ads.Attach(engine);
    engine.AddPointerRouter(&input);
    // Each callback becomes its name and the unit, followed by the error code of a failed load or,
    // for a reward, the second argument given to Show. The code of a display failure is dropped.
    ads.AddListener({
        .onLoaded = [this](const std::string& u) { heard.push_back("loaded " + u); },
        .onLoadFailed = [this](const std::string& u,
                               int code) { heard.push_back("loadFailed " + u + " " + std::to_string(code)); },
        .onDisplayed = [this](const std::string& u) { heard.push_back("displayed " + u); },
        .onDisplayFailed = [this](const std::string& u, int) { heard.push_back("displayFailed " + u); },
        .onClicked = [this](const std::string& u) { heard.push_back("clicked " + u); },
        .onRewardReceived = [this](const std::string& u,
                                   const std::string& p) { heard.push_back("reward " + u + " " + p); },
        .onHidden = [this](const std::string& u) { heard.push_back("hidden " + u); },
    });
  }
  // Members are destroyed in reverse order, so input goes before engine, and its pointer has to be
  // taken out first.
  ~AdNetworkTest() override { engine.RemovePointerRouter(&input); }

  // The delays are long enough to look before and after each one. A fill rate of 1 lets each load
  // succeed unless a test changes the settings or the script.
  static AdNetwork::Settings Settings() {
    AdNetwork::Settings s;
    s.initDelaySeconds = 0.5;
    s.loadDelaySeconds = 0.25;
    s.showSeconds = 1.0;
    s.fillRate = 1.0;
    return s;
  }
  void RunFor(double seconds) {
    // The small margin absorbs rounding in the repeated sum. RunFor(0.1) is meant to take 6 steps,
    // but a t just below 0.1 after the sixth would add a seventh.
    for (double t = 0; t < seconds - 1e-9; t += kFrame) engine.Step(kFrame);
  }
  void LoadReady(AdNetwork::Format format, const std::string& unit) {
    ads.Load(format, unit);
    // Just past the load delay of 0.25 s.
    RunFor(0.3);
    ASSERT_TRUE(ads.IsReady(unit));
  }
  // Collects the draw commands directly, without a renderer, and looks for a screen-space one that
  // covers the full 540x960 frame at the overlay's sorting order.
  bool OverlayDrawn() {
    platform::DrawList list;
    platform::DrawRegistry::Collect(list);
    for (const auto& c : list.commands())
      if (c.space == platform::DrawSpace::Screen && c.sortingOrder == AdNetwork::kOverlaySortingOrder &&
          c.size == platform::Vec2{540, 960})
        return true;
    return false;
  }
  // Only queues the two events; they reach the routers in the next step. One tap therefore adds 2
  // to input.received.
  void Tap() {
    engine.PushPointer({PointerEvent::Type::Down, {270, 480}, 0});
    engine.PushPointer({PointerEvent::Type::Up, {270, 480}, 0});
  }

  Engine engine;
  GameInput input;
  AdNetwork ads;
  std::vector<std::string> heard;
};

TEST_F(AdNetworkTest, InitializeAnswersAfterItsDelay) {
  bool done = false;
  ads.Initialize([&] { done = true; });
  // The two runs stop on either side of the 0.5 s delay, at 0.4 s and 0.6 s.
  RunFor(0.4);
  EXPECT_FALSE(done);
  EXPECT_FALSE(ads.isInitialized());
  RunFor(0.2);
  EXPECT_TRUE(done);
  EXPECT_TRUE(ads.isInitialized());
}

// Initialize follows game time; a showing ad runs on the unscaled clock, so
// a game that stops its time under the ad still gets it back.
TEST_F(AdNetworkTest, TheAdRunsOnRealTimeWhileInitializeFollowsGameTime) {
  platform::Time::setTimeScale(0.5f);
  bool done = false;
  ads.Initialize([&] { done = true; });
  RunFor(0.9);
  EXPECT_FALSE(done) << "0.45 s of game time";
  // 1.1 s of real time is now 0.55 s of game time, past the 0.5 s delay.
  RunFor(0.2);
  EXPECT_TRUE(done);

  // The time scale is still 0.5, so these 0.3 s are only 0.15 s of game time. The unit is ready
  // all the same, so the 0.25 s load delay runs on unscaled time too.
  LoadReady(AdNetwork::Format::Rewarded, "rv");
  platform::Time::setTimeScale(0);
  ads.Show("rv", "p");
  RunFor(1.1);
  EXPECT_FALSE(ads.isShowing());
  EXPECT_EQ(heard.back(), "hidden rv");
  // The time scale is global, so it is put back for the tests that follow.
  platform::Time::setTimeScale(1);
}

TEST_F(AdNetworkTest, ARewardedAdRunsItsCallbacksInOrderFromTheLoop) {
  ads.LoadRewarded("rv");
  EXPECT_TRUE(heard.empty()) << "nothing answers during the call";
  RunFor(0.2);
  EXPECT_FALSE(ads.IsReady("rv"));
  RunFor(0.1);
  EXPECT_TRUE(ads.IsReady("rv"));
  ads.Show("rv", "double_coins");
  // Showing begins with the call itself, while the displayed callback waits for the next steps;
  // heard still ends with the load.
  EXPECT_TRUE(ads.isShowing());
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded rv"}));
  RunFor(1.1);
  EXPECT_EQ(heard,
            (std::vector<std::string>{"loaded rv", "displayed rv", "reward rv double_coins", "hidden rv"}));
  EXPECT_FALSE(ads.isShowing());
  EXPECT_FALSE(ads.IsReady("rv")) << "a shown ad is spent";
  // The record holds calls and callbacks together, in the order they happened.
  EXPECT_EQ(ads.record(),
            (std::vector<std::string>{"Load rewarded rv", "OnLoaded rv", "Show rv double_coins",
                                      "OnDisplayed rv", "OnRewardReceived rv double_coins", "OnHidden rv"}));
}

TEST_F(AdNetworkTest, WhileAnAdShowsNoPointerEventReachesTheGame) {
  LoadReady(AdNetwork::Format::Interstitial, "int");
  Tap();
  engine.Step(kFrame);
  EXPECT_EQ(input.received, 2) << "before the ad the game hears taps";
  EXPECT_FALSE(OverlayDrawn());

  ads.Show("int", "level_end");
  // This tap arrives during the ad and is swallowed, not held back. The count stays at 2, and the
  // tap after the ad brings it to 4, not 6.
  Tap();
  RunFor(0.5);
  EXPECT_EQ(input.received, 2);
  EXPECT_TRUE(OverlayDrawn());
  EXPECT_GT(ads.showSecondsLeft(), 0.0);
  // Together with the 0.5 s above this makes 1.1 s, past the ad's 1.0 s.
  RunFor(0.6);
  ASSERT_FALSE(ads.isShowing());
  EXPECT_FALSE(OverlayDrawn());
  Tap();
  engine.Step(kFrame);
  EXPECT_EQ(input.received, 4) << "after the ad the game hears taps again";
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "reward int level_end"), 0)
      << "no reward for an interstitial";
}

TEST_F(AdNetworkTest, NoFillFailsTheLoad) {
  // Scripted, and from the settings' fill rate.
  ads.setScript({.fill = false});
  ads.LoadRewarded("a");
  RunFor(0.3);
  // The script failed "a" although the fill rate was 1. Clearing it hands the decision back to the
  // settings, where a rate of 0 fails "b" with the configured code.
  ads.setScript({});
  auto s = Settings();
  s.fillRate = 0;
  s.noFillErrorCode = 1234;
  ads.setSettings(s);
  ads.LoadRewarded("b");
  RunFor(0.3);
  EXPECT_EQ(heard, (std::vector<std::string>{"loadFailed a 204", "loadFailed b 1234"}));
  EXPECT_FALSE(ads.IsReady("a"));
  EXPECT_FALSE(ads.IsReady("b"));
  // A failed unit can load again.
  ads.setSettings(Settings());
  ads.LoadRewarded("a");
  RunFor(0.3);
  EXPECT_TRUE(ads.IsReady("a"));
}

TEST_F(AdNetworkTest, TheFillRateDrawsFromTheGameRandom) {
  auto s = Settings();
  s.fillRate = 0.5;
  // With no delays a unit needs two steps, one to load and one to finish its show.
  s.loadDelaySeconds = 0;
  s.showSeconds = 0;
  ads.setSettings(s);
  auto run = [&] {
    // Both runs start from the same seed and use the same unit names. That works because a filled
    // unit is spent by Show and an unfilled one may load again.
    platform::Random::Seed(99);
    std::string pattern;
    for (int i = 0; i < 200; ++i) {
      const std::string unit = "u" + std::to_string(i);
      ads.LoadInterstitial(unit);
      engine.Step(kFrame);
      pattern += ads.IsReady(unit) ? '1' : '0';
      ads.Show(unit);  // spend it
      engine.Step(kFrame);
    }
    return pattern;
  };
  const std::string first = run();
  const int filled = static_cast<int>(std::count(first.begin(), first.end(), '1'));
  // About 100 of 200 are expected. The bounds are more than five standard deviations (about 7
  // each) away, so they only catch a rate that is clearly off.
  EXPECT_GT(filled, 60);
  EXPECT_LT(filled, 140);
  EXPECT_EQ(run(), first) << "the same seed fills the same loads";
}

TEST_F(AdNetworkTest, ShowingWhatIsNotReadyFailsWithoutModality) {
  ads.Show("never_loaded", "p");
  EXPECT_FALSE(ads.isShowing());
  RunFor(0.1);
  EXPECT_EQ(heard, (std::vector<std::string>{"displayFailed never_loaded"}));
  Tap();
  engine.Step(kFrame);
  // Both halves of the tap arrive: a failed show must not leave the input blocked.
  EXPECT_EQ(input.received, 2);
}

TEST_F(AdNetworkTest, AScriptedDisplayFailureSpendsTheAd) {
  LoadReady(AdNetwork::Format::Rewarded, "rv");
  ads.setScript({.failDisplay = true});
  ads.Show("rv", "p");
  RunFor(0.1);
  EXPECT_FALSE(ads.isShowing());
  // The ad was ready and is used up all the same, so the unit has to be loaded again before
  // another show.
  EXPECT_FALSE(ads.IsReady("rv"));
  EXPECT_EQ(heard.back(), "displayFailed rv");
}

TEST_F(AdNetworkTest, TheRewardCanComeAfterTheHideOrNotAtAll) {
  struct Case {
    AdNetwork::Reward reward;
    std::vector<std::string> expected;
  } cases[] = {
      {AdNetwork::Reward::AfterHide, {"displayed rv", "hidden rv", "reward rv p"}},
      {AdNetwork::Reward::None, {"displayed rv", "hidden rv"}},
      {AdNetwork::Reward::BeforeHide, {"displayed rv", "reward rv p", "hidden rv"}},
  };
  for (const auto& c : cases) {
    // Each round loads again because the previous show spent the ad. The list is then cleared, so
    // the "loaded" line stays out of the comparison.
    LoadReady(AdNetwork::Format::Rewarded, "rv");
    heard.clear();
    ads.setScript({.reward = c.reward});
    ads.Show("rv", "p");
    // Past the ad's 1.0 s, with room for a reward that comes after the hide.
    RunFor(1.1);
    EXPECT_EQ(heard, c.expected);
  }
}

TEST_F(AdNetworkTest, ASecondShowWhileOneRunsFailsAndTheFirstGoesOn) {
  LoadReady(AdNetwork::Format::Rewarded, "a");
  LoadReady(AdNetwork::Format::Interstitial, "b");
  ads.Show("a", "p");
  ads.Show("b", "p");
  // A short run that delivers the failure for "b" while "a" is still on screen; with the 1.0 s
  // below, "a" gets 1.1 s and ends normally.
  RunFor(0.1);
  EXPECT_EQ(heard.back(), "displayFailed b");
  EXPECT_TRUE(ads.IsReady("b")) << "b was not spent";
  EXPECT_TRUE(ads.isShowing());
  // The click is heard after the failure of "b" and before the reward, and it does not end the ad.
  ads.SimulateClick();
  RunFor(1.0);
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded a", "loaded b", "displayed a", "displayFailed b",
                                             "clicked a", "reward a p", "hidden a"}));
}

TEST_F(AdNetworkTest, ListenersCanLoadAgainFromTheHiddenCallback) {
  // A second listener beside the fixture's own. It starts a load from inside the network's
  // callback, so the unit must already be free to load when the hidden callback runs.
  ads.AddListener({.onHidden = [this](const std::string& u) { ads.LoadRewarded(u); }});
  LoadReady(AdNetwork::Format::Rewarded, "rv");
  ads.Show("rv", "p");
  RunFor(1.1);
  // Time for the load begun in the callback, which takes 0.25 s.
  RunFor(0.3);
  EXPECT_TRUE(ads.IsReady("rv"));
}

TEST_F(AdNetworkTest, TheSdkKeyIsNeverRecordedOrLogged) {
  LogCapture log;
  ads.SetSdkKey("SECRET-KEY-123");
  // Initialize also accepts having no callback. The run below goes past its delay, so that what it
  // records and logs on completion is searched as well.
  ads.Initialize(nullptr);
  RunFor(0.6);
  EXPECT_TRUE(ads.hasSdkKey());
  // Searches for a part of the key, so a shortened form that keeps this part would be found too.
  for (const auto& e : ads.record()) EXPECT_EQ(e.find("SECRET"), std::string::npos) << e;
  EXPECT_EQ(log.Count("SECRET"), 0);
}

TEST_F(AdNetworkTest, BannersShowAsAThinStrip) {
  // Recognises a banner by shape: a screen-space command under 100 high, centred less than 100
  // from y = 0 and at least 300 wide.
  auto bannerDrawn = [] {
    platform::DrawList list;
    platform::DrawRegistry::Collect(list);
    for (const auto& c : list.commands())
      if (c.space == platform::DrawSpace::Screen && c.size.y < 100 && c.center.y < 100 && c.size.x >= 300)
        return true;
    return false;
  };
  {
    // The inner scope limits the capture to this one call.
    LogCapture log;
    ads.ShowBanner("ban");  // before CreateBanner
    EXPECT_EQ(log.Problems(), 1);
  }
  EXPECT_FALSE(ads.isBannerShowing());
  ads.CreateBanner("ban");
  // Creating a banner does not show it; ShowBanner does, and at once, without a step.
  EXPECT_FALSE(ads.isBannerShowing("ban"));
  ads.ShowBanner("ban");
  EXPECT_TRUE(ads.isBannerShowing("ban"));
  EXPECT_TRUE(bannerDrawn());
  ads.HideBanner("ban");
  EXPECT_FALSE(ads.isBannerShowing());
  EXPECT_FALSE(bannerDrawn());
  Tap();
  engine.Step(kFrame);
  EXPECT_EQ(input.received, 2) << "a banner is not modal";
}

TEST(AdNetworkSettings, ReadFromJsonWithDefaultsForTheRest) {
  // One value of each kind: a rate of 3 is limited to 1.0, a valid 2.5 is taken as it is, and a
  // string where a number belongs leaves the default.
  auto s = AdNetwork::Settings::FromJson(
      nlohmann::json::parse(R"({"fillRate": 3, "showSeconds": 2.5, "loadDelaySeconds": "x"})"));
  EXPECT_EQ(s.fillRate, 1.0);
  EXPECT_EQ(s.showSeconds, 2.5);
  EXPECT_EQ(s.loadDelaySeconds, AdNetwork::Settings{}.loadDelaySeconds);
}

}  // namespace
