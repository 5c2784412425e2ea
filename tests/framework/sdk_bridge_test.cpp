/*
 * Checks how ad states, remote values and events pass through the SDK bridges, with test bridges
 * standing in for a real SDK. Reported ad states wait in a queue, and stepping the engine drains
 * them to the listeners registered through Vanta, so a typical test reports, steps, and compares
 * what was heard. The order can change on the way: a rewarded video's close is held back for a
 * reward that may follow. Time is simulated by counting frames, so waits of several seconds need
 * no real delay.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempWorld.h"
#include "framework/core/Vanta.h"
#include "framework/sdk/AdsBaseBridge.h"
#include "platform/engine/Context.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/tasks/Tasks.h"
#include "tests/support/LogCapture.h"

namespace fwsdk {
using namespace Corlane::SdkBridge;
using Corlane::Vanta;
using plonq::test::LogCapture;

// A bridge whose SDK events the test sends itself.
class ScriptedAdsBridge : public AdsBaseBridge {
 public:
  bool IsInitialized() const override { return true; }
  // Only queues the state; listeners hear it when the engine is next stepped.
  void Report(BridgeAdType type, BridgeAdState state, const std::string& placement) {
    EnqueueAdState(AdsStateMessage(type, state, placement));
  }
  // A test sets this to true to show that a pending reload is skipped once an ad is ready.
  bool interstitialReady = false;
  // Count the load calls that reach the bridge, which shows the reloads the base class starts on
  // its own after a close or an error.
  int interstitialLoads = 0, rewardedLoads = 0;

 protected:
  void LoadRewardedVideo(const std::string&, const AdSettings*) override { ++rewardedLoads; }
  bool IsRewardedVideoReady(const std::string&) override { return false; }
  void ShowRewardedVideo(const std::string&, const AdSettings*) override {}
  void LoadInterstitial(const std::string&, const AdSettings*) override { ++interstitialLoads; }
  bool IsInterstitialReady(const std::string&) override { return interstitialReady; }
  void ShowInterstitial(const std::string&, const AdSettings*) override {}
  void ShowBanner(const std::string&, const AdSettings*) override {}
  void RemoveBanner(const std::string&) override {}
  void LoadNative(const std::string&, const AdSettings*) override {}
  bool IsNativeReady(const std::string&) override { return false; }
  void ShowNative(const std::string&, const AdSettings*) override {}
  void RemoveNative(const std::string&) override {}
};

class AnswerSupport : public DefaultSurpportBridge {
 public:
  explicit AnswerSupport(std::string answer) : answer_(std::move(answer)) {}
  // Gives the same answer for every key. The body reads answer_ from the bridge when it runs, so
  // the bridge must still exist then.
  platform::Task<std::string> GetRemoteConfigAsync(std::string) override { co_return answer_; }

 private:
  std::string answer_;
};

class CountingEvents : public EventBaseBridge {
 public:
  bool IsInitialized() const override { return true; }
  // Each override adds its own prefix, so an entry shows both the route taken and the event key:
  // "analytics:a" went to analytics only.
  std::vector<std::string> calls;

 protected:
  void LogAllPlatformEvent(const std::string& k, const EventParams&) override { calls.push_back("all:" + k); }
  void LogAttributionEvent(const std::string& k, const EventParams&) override {
    calls.push_back("attr:" + k);
  }
  void LogAnalyticsEvent(const std::string& k, const EventParams&) override {
    calls.push_back("analytics:" + k);
  }
  void LogSocialEvent(const std::string& k, const EventParams&) override { calls.push_back("social:" + k); }
  void LogStatisticsEvent(const std::string& k, const EventParams&) override {
    calls.push_back("stats:" + k);
  }
};

// An empty placement leaves the colon in front, as in ":Ready".
std::string Name(const AdsStateMessage& m) { return m.placement + ":" + StateName(m.adState); }

class Bridges : public ::testing::Test {
 protected:
  void SetUp() override {
    world.WriteVantaSettings("Corlane.Res.AAResManager", "[\"Corlane.SdkBridge.SdkBridgeManager\"]");
    // The store is put in the context before Initialize and lives in memory, so no saved values
    // carry over between tests.
    platform::Context::Set<platform::PrefsStore>(platform::PrefsStore::OpenInMemory());
    Vanta::Initialize();
    sdk = Vanta::SdkMgr();
    ASSERT_NE(sdk, nullptr);
  }
  // Undoes SetUp in reverse: the framework shuts down while the preferences store is still in the
  // context.
  void TearDown() override {
    Vanta::Shutdown();
    platform::Context::Remove<platform::PrefsStore>();
  }
  // The manager owns the bridge after this; the returned pointer is good only until another bridge
  // is set or the manager goes away.
  ScriptedAdsBridge* UseScripted() {
    auto bridge = std::make_unique<ScriptedAdsBridge>();
    auto* raw = bridge.get();
    sdk->SetAdsBridge(std::move(bridge));
    return raw;
  }
  // Callers may drop the token: the listener stays registered until it is explicitly removed. If
  // the ad is ready, a Ready state is delivered during this call, before any frame.
  AdListenerTokenPtr Listen(const std::string& placement, BridgeAdType type) {
    return Vanta::RegisterAdState(placement, type,
                                  [this](const AdsStateMessage& m) { heard.push_back(Name(m)); });
  }
  void Seconds(double s) {
    // Adding 0.5 rounds to the nearest frame, so a product that falls just under a whole number
    // does not lose one: 1.0 / 60 gives 1 frame and 2.9 gives 174.
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine.Step(1.0 / 60);
  }
  // Runs a task to its end within a single engine step and returns its value. The task must finish
  // in that step, because it writes through a pointer to a local; T also needs a default
  // constructor.
  template <class T>
  T Run(platform::Task<T> task) {
    T out{};
    platform::Tasks::Run(nullptr, [](platform::Task<T> t, T* o) -> platform::Task<void> {
      *o = co_await std::move(t);
    }(std::move(task), &out));
    engine.Step(1.0 / 60);
    return out;
  }

  fwtest::TempWorld world;
  platform::Engine engine;
  Corlane::SdkBridge::SdkBridgeManager* sdk = nullptr;
  std::vector<std::string> heard;
};

TEST_F(Bridges, TheDefaultRewardedVideoReportsItsStatesInOrder) {
  LogCapture log(LogCapture::Level::Info);
  Listen("reward", BridgeAdType::RewardedVideo);
  EXPECT_EQ(heard, (std::vector<std::string>{":Ready"}));  // at once, outside the queue, no placement
  heard.clear();
  Vanta::ShowAd("reward", BridgeAdType::RewardedVideo);
  EXPECT_TRUE(log.Contains("placement ready = True"));
  EXPECT_TRUE(heard.empty());  // only at the next drain
  // One frame delivers all six states, so a drain empties the queue and does not take one message
  // per frame. Rewarded comes before Closed here, so the close is not held back.
  Seconds(1.0 / 60);
  EXPECT_EQ(heard, (std::vector<std::string>{"reward:WillShow", "reward:Opened", "reward:Shown",
                                             "reward:Playended", "reward:Rewarded", "reward:Closed"}));
  EXPECT_TRUE(log.Contains("placement reward,state Closed"));
}

TEST_F(Bridges, ARewardThatComesAfterTheCloseIsHeardFirst) {
  auto* bridge = UseScripted();
  Listen("v", BridgeAdType::RewardedVideo);
  // No reward has come for this video, so its close is held, and a second later there is still
  // nothing to hear.
  bridge->Report(BridgeAdType::RewardedVideo, BridgeAdState::Closed, "v");
  Seconds(1);
  EXPECT_TRUE(heard.empty());
  bridge->Report(BridgeAdType::RewardedVideo, BridgeAdState::Rewarded, "v");
  Seconds(1.0 / 60);
  // The reward frees the held close and goes ahead of it, so a listener that settles up on Closed
  // already knows of the reward.
  EXPECT_EQ(heard, (std::vector<std::string>{"v:Rewarded", "v:Closed"}));
  EXPECT_EQ(bridge->rewardedLoads, 1);  // a closed ad loads its next one
}

TEST_F(Bridges, ALoneCloseComesOutAfterThreeSeconds) {
  auto* bridge = UseScripted();
  Listen("v", BridgeAdType::RewardedVideo);
  bridge->Report(BridgeAdType::RewardedVideo, BridgeAdState::Closed, "v");
  Seconds(2.9);
  EXPECT_TRUE(heard.empty());
  // 174 frames have passed and 9 more make 183, about 3.05 seconds, just beyond the three-second
  // hold.
  Seconds(0.15);
  EXPECT_EQ(heard, (std::vector<std::string>{"v:Closed"}));
}

TEST_F(Bridges, ASecondCloseReleasesTheFirstAndALateRewardIsStillPaid) {
  auto* bridge = UseScripted();
  Listen("v", BridgeAdType::RewardedVideo);
  bridge->Report(BridgeAdType::RewardedVideo, BridgeAdState::Closed, "v");
  Seconds(1);
  // Only one close is held at a time. The close of "w" pushes out that of "v" after about one
  // second, well before its own three are up, and then starts a wait of its own.
  bridge->Report(BridgeAdType::RewardedVideo, BridgeAdState::Closed, "w");
  // Registering after the report is early enough, since "w" has not been drained yet. The scripted
  // bridge is never ready for rewarded video, so no Ready entry shows up in the list.
  Listen("w", BridgeAdType::RewardedVideo);
  Seconds(1.0 / 60);
  EXPECT_EQ(heard, (std::vector<std::string>{"v:Closed"}));
  Seconds(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"v:Closed", "w:Closed"}));

  // The reward of a close that already went out is paid, and the next video's close is held again.
  heard.clear();
  // The close of "w" is already out, so its reward passes through alone. It must not count for
  // "v", whose close is queued right behind it and has to wait for its own reward.
  bridge->Report(BridgeAdType::RewardedVideo, BridgeAdState::Rewarded, "w");
  bridge->Report(BridgeAdType::RewardedVideo, BridgeAdState::Closed, "v");
  Seconds(1.0 / 60);
  EXPECT_EQ(heard, (std::vector<std::string>{"w:Rewarded"}));
  EXPECT_TRUE(bridge->holdingClose());
  bridge->Report(BridgeAdType::RewardedVideo, BridgeAdState::Rewarded, "v");
  Seconds(1.0 / 60);
  EXPECT_EQ(heard, (std::vector<std::string>{"w:Rewarded", "v:Rewarded", "v:Closed"}));
}

TEST_F(Bridges, TokensMatchByPlacementAndKindOrCatchEverything) {
  auto* bridge = UseScripted();
  std::vector<std::string> all, banners;
  Vanta::RegesterAdState([&](const AdsStateMessage& m) { all.push_back(Name(m)); });
  EXPECT_TRUE(all.empty());  // the catch-all kind is never ready
  // An empty placement is not a wildcard: this listener hears the banner without a placement but
  // not "top", and the interstitial is left out because its kind differs.
  Vanta::RegisterAdState("", BridgeAdType::Banner,
                         [&](const AdsStateMessage& m) { banners.push_back(Name(m)); });
  bridge->Report(BridgeAdType::Banner, BridgeAdState::Shown, "");
  bridge->Report(BridgeAdType::Banner, BridgeAdState::Shown, "top");
  bridge->Report(BridgeAdType::Interstitial, BridgeAdState::Opened, "");
  Seconds(1.0 / 60);
  EXPECT_EQ(all, (std::vector<std::string>{":Shown", "top:Shown", ":Opened"}));
  EXPECT_EQ(banners, (std::vector<std::string>{":Ready", ":Shown"}));  // a banner is always ready
}

TEST_F(Bridges, AListenerThatLeavesOrThrowsDoesNotDisturbTheDrain) {
  auto* bridge = UseScripted();
  LogCapture log(LogCapture::Level::Error);
  AdListenerTokenPtr self;
  std::vector<std::string> leaver;
  // The token is captured by reference because it is assigned only after registration returns.
  // That works since the scripted interstitial is not ready, so the callback cannot run before the
  // assignment.
  self = Vanta::RegisterAdState("i", BridgeAdType::Interstitial, [&](const AdsStateMessage& m) {
    leaver.push_back(Name(m));
    Vanta::UnRegisterAdState(self);
  });
  // Throws on every state it hears; the listener registered after it must still get all three.
  Vanta::RegisterAdState("i", BridgeAdType::Interstitial,
                         [](const AdsStateMessage&) { throw std::runtime_error("listener broke"); });
  Listen("i", BridgeAdType::Interstitial);
  bridge->Report(BridgeAdType::Interstitial, BridgeAdState::Opened, "i");
  bridge->Report(BridgeAdType::Interstitial, BridgeAdState::Shown, "i");
  Seconds(1.0 / 60);
  bridge->Report(BridgeAdType::Interstitial, BridgeAdState::Clicked, "i");
  Seconds(1.0 / 60);
  // It unregisters while handling Opened but still hears Shown, which was in the same drain. The
  // removal shows from the next drain on, so Clicked is missing.
  EXPECT_EQ(leaver, (std::vector<std::string>{"i:Opened", "i:Shown"}));
  EXPECT_EQ(heard, (std::vector<std::string>{"i:Opened", "i:Shown", "i:Clicked"}));
  EXPECT_TRUE(log.Contains("listener broke"));
}

TEST_F(Bridges, AnErrorReloadsAfterTenSecondsUnlessReadyByThen) {
  auto* bridge = UseScripted();
  bridge->Report(BridgeAdType::Interstitial, BridgeAdState::Error, "i");
  Seconds(9.9);
  EXPECT_EQ(bridge->interstitialLoads, 0);
  // 594 frames and 12 more make 606, about 10.1 seconds, so the reload falls between the two
  // checks.
  Seconds(0.2);
  EXPECT_EQ(bridge->interstitialLoads, 1);

  bridge->Report(BridgeAdType::Interstitial, BridgeAdState::Error, "i");
  Seconds(1);
  // Readiness is looked at when the wait ends, not when the error arrives: the ad becomes ready
  // one second in, and the count stays at 1 after eleven.
  bridge->interstitialReady = true;
  Seconds(10);
  EXPECT_EQ(bridge->interstitialLoads, 1);
}

TEST_F(Bridges, TheDefaultBridgeHasNoNativeAdsAndClosesOnlyBannersAndNatives) {
  LogCapture log(LogCapture::Level::Info);
  Listen("n", BridgeAdType::Native);
  Listen("i", BridgeAdType::Interstitial);
  // Drops the states delivered at registration, so that only what the calls below cause is
  // compared.
  heard.clear();
  Vanta::ShowAd("n", BridgeAdType::Native);
  EXPECT_TRUE(log.Contains("placement ready = False"));
  // Each load reports Ready, although the show above found no native ad ready. These two loads
  // account for both entries; the refused show and the interstitial close add none.
  Vanta::LoadAd("n", BridgeAdType::Native);
  Vanta::LoadAd("n", BridgeAdType::Native);
  Vanta::CloseAd("i", BridgeAdType::Interstitial);
  Seconds(1.0 / 60);
  EXPECT_EQ(heard, (std::vector<std::string>{"n:Ready", "n:Ready"}));
  EXPECT_TRUE(Vanta::IsAdReady("b", BridgeAdType::Banner));
  EXPECT_FALSE(Vanta::IsAdReady("x", BridgeAdType::Offerwall));
}

TEST_F(Bridges, IntegerRemoteValuesAreTrimmedDecimalInt32s) {
  struct Case {
    std::string text;
    int32_t expected;
  };
  // The fallback 9 is no case's own value, so a 9 always means the text was rejected. The limits
  // are exact: 2147483647 is accepted and 2147483648, one more, is not.
  const std::vector<Case> cases = {{" 42 ", 42}, {"-7", -7},  {"+5", 5},         {"2147483647", 2147483647},
                                   {"4.2", 9},   {"0x10", 9}, {"2147483648", 9}, {"-2147483649", 9},
                                   {"", 9},      {"  ", 9},   {"12abc", 9},      {"+-3", 9}};
  for (const auto& c : cases)
    EXPECT_EQ(SdkBridgeManager::ParseInt(c.text, 9), c.expected) << '"' << c.text << '"';

  LogCapture log(LogCapture::Level::Info);
  EXPECT_EQ(Run(Vanta::GetIntRemoteConfigAsync("any", 7)), 7);
  EXPECT_TRUE(log.Contains("Get remote config key = any, value = "));
  sdk->SetSupportBridge(std::make_unique<AnswerSupport>(" 42 "));
  EXPECT_EQ(Run(sdk->GetIntRemoteConfigAsync("n", 7)), 42);
  // Hexadecimal text is refused, so the fallback 7 comes back, yet the log below still shows the
  // text as received.
  sdk->SetSupportBridge(std::make_unique<AnswerSupport>("0x10"));
  EXPECT_EQ(Run(Vanta::GetIntRemoteConfigAsync("n", 7)), 7);
  EXPECT_TRUE(log.Contains("Get remote config key = n, value = 0x10"));
}

TEST_F(Bridges, TheDefaultSupportAndEventBridgesAnswerWithoutAnSdk) {
  EXPECT_EQ(Vanta::GetCountryCode(), "US");
  EXPECT_EQ(Vanta::GetChannel(), "organic");
  EXPECT_FALSE(Vanta::GetSystemVersion().empty());
  EXPECT_EQ(Vanta::GetKeychainValueWithKey("never"), "");
  // Without an SDK the keychain is backed by the preferences store, where the value can be read
  // under the same key.
  Vanta::SetKeychainValue("token", "abc");
  EXPECT_EQ(Vanta::GetKeychainValueWithKey("token"), "abc");
  EXPECT_EQ(platform::Context::Get<platform::PrefsStore>()->GetString("token"), "abc");
  EXPECT_TRUE(sdk->IsAdsInitialized() && sdk->IsEventInitialized() && sdk->IsSupportInitialized());

  LogCapture log(LogCapture::Level::Info);
  Vanta::LogEvent("level_up");
  EXPECT_TRUE(log.Contains("log event: level_up param: "));
  Vanta::LogEvent("purchase", Corlane::JsonFields::Json{{"email", "someone@example.org"}});
  EXPECT_FALSE(log.Contains("someone@example.org"));  // parameters are not written out

  auto events = std::make_unique<CountingEvents>();
  auto* counting = events.get();
  sdk->SetEventBridge(std::move(events));
  // The platform argument picks the route and leaving it out means all platforms. The value 7
  // matches no route, so "c" reaches none of the overrides and two calls remain.
  Vanta::LogEvent("a", std::nullopt, EventPlatform::Analytics);
  Vanta::LogEvent("b");
  Vanta::LogEvent("c", std::nullopt, static_cast<EventPlatform>(7));
  EXPECT_EQ(counting->calls, (std::vector<std::string>{"analytics:a", "all:b"}));
}

TEST_F(Bridges, ANullAdsBridgeIsRefused) {
  LogCapture log(LogCapture::Level::Error);
  sdk->SetAdsBridge(nullptr);
  // The refused null leaves the earlier bridge in place.
  EXPECT_NE(sdk->adsBridge(), nullptr);
  Seconds(1.0 / 60);  // the pump still has a bridge
}

}  // namespace fwsdk
