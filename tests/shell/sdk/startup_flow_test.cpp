/*
 * Runs the whole session headless on virtual time, with the shell in its scene, and checks how the
 * start-up pieces fit together. One test reads the analytics and attribution files back to verify
 * the event order, the properties attached to each event and what a second start adds. The other
 * steps frame by frame to find when the loading screen goes away and when the first rewarded ad
 * load is made. Both call EnsureShell first, since the checks depend on the shell's objects being
 * there.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/sdk/AdNetwork.h"
#include "shell/LoadingUI.h"
#include "shell/M_SDK.h"
#include "shell/ShellScene.h"
#include "shell/UIManager.h"
#include "tests/support/Harness.h"

namespace plonq::test::sdk {
namespace {

using nlohmann::json;

// The real session, headless on a virtual clock, with the shell in its scene
// (built here while the app does not compose it yet).
void EnsureShell(Harness& h) {
  // The static instance tells whether a shell already exists; building another would start a
  // second set of SDK objects and double the events.
  if (!Plonq::M_SDK::ins) Plonq::ShellScene::Build(h.scene());
}

// A file that does not exist yet reads as empty and gives no lines. Parsing runs with exceptions
// off, so a malformed line becomes a discarded value and does not throw here.
std::vector<json> Lines(const Harness& h, const std::string& file) {
  std::vector<json> out;
  std::istringstream in(h.ReadDataFile(file).value_or(""));
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(json::parse(line, nullptr, false));
  return out;
}

// Counts the increments sent for `key`, not the total they add up to.
int CountUserAdd(const std::vector<json>& lines, const std::string& key) {
  int n = 0;
  for (auto& l : lines) n += l.value("type", "") == "user_add" && l["properties"].contains(key) ? 1 : 0;
  return n;
}

TEST(SdkStartupFlow, HeadlessStartWritesTheStartUpEventsInOrderWithSuperProperties) {
  Harness h;
  EnsureShell(h);
  h.RunFor(5);

  const auto lines = Lines(h, "analytics.jsonl");
  std::vector<std::string> events;
  for (auto& l : lines)
    if (l.contains("event")) events.push_back(l["event"]);
  const std::string adTrack = Plonq::M_SDK::PrefixedEventName(Plonq::M_SDK::AdTrackEventName());

  // The attribution start event, then the ad SDK's start once it reports in.
  auto at = [&](const std::string& name) {
    // Gives the position of the first match, or -1. The checks for >= 0 must come before the order
    // comparison, because a missing start event would give -1 and count as earlier.
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i] == name) return static_cast<int>(i);
    return -1;
  };
  ASSERT_GE(at("app_start"), 0);
  ASSERT_GE(at(adTrack), 0);
  EXPECT_LT(at("app_start"), at(adTrack));
  for (auto& l : lines) {
    // User property lines have no event name and do not carry the super properties, so they are
    // passed over.
    if (!l.contains("event")) continue;
    const auto& p = l["properties"];
    EXPECT_EQ(p.value("bundle_id", ""), "quorvel") << l.dump();
    EXPECT_TRUE(p.contains("#device_id")) << l.dump();
    EXPECT_TRUE(p.contains("coins_amount")) << l.dump();
    EXPECT_TRUE(p.contains("dollar_amount")) << l.dump();
    EXPECT_TRUE(p.contains("continuous_login_days")) << l.dump();
    // Game events carry the version prefix; only the attribution start event does not.
    const std::string name = l["event"];
    if (name != "app_start") {
      // rfind with position 0 is a starts-with test: the prefix for an empty name has to sit at
      // the very front.
      EXPECT_EQ(name.rfind(Plonq::M_SDK::PrefixedEventName(""), 0), 0u) << name;
    }
  }
  for (auto& l : lines) {
    // Later ad events share this name but report other things, so only those with an sdk_init
    // property are checked.
    if (l.value("event", "") == adTrack && l["properties"].contains("sdk_init")) {
      EXPECT_EQ(l["properties"]["sdk_init"], "complete");
    }
  }
  EXPECT_EQ(CountUserAdd(lines, "total_active_days"), 1);

  std::vector<std::string> attribution;
  for (auto& l : Lines(h, "attribution.jsonl")) attribution.push_back(l.value("event", ""));
  ASSERT_GE(attribution.size(), 4u);
  EXPECT_EQ(attribution[0], "ta_registration");
  EXPECT_EQ(attribution[1], "NumberOfStarts");
  EXPECT_EQ(attribution[2], "ProcessTrack");
  EXPECT_EQ(attribution[3], "ProcessTrack");

  // A second start the same day adds no second active day.
  h.Restart();
  // The data files survive the restart but the scene may not, so the shell is built again if it is
  // gone.
  EnsureShell(h);
  h.RunFor(3);
  const auto again = Lines(h, "analytics.jsonl");
  // The file holds both sessions, so one increment in total means the second start added none,
  // while app_start appears twice.
  EXPECT_EQ(CountUserAdd(again, "total_active_days"), 1);
  int starts = 0;
  for (auto& l : again) starts += l.value("event", "") == "app_start" ? 1 : 0;
  EXPECT_EQ(starts, 2);
}

// The first ad loads need both the ad SDK's start and the loading screen's
// end, whichever comes last.
TEST(SdkStartupFlow, FirstAdLoadsWaitForTheLoadingScreenAndTheAdSdk) {
  // The two delays cover both orders: at 0.5 s the loading screen ends last, at 5 s the ad SDK
  // does.
  for (double initDelay : {0.5, 5.0}) {
    SCOPED_TRACE(initDelay);
    Harness h;
    EnsureShell(h);
    auto* ads = platform::Context::Get<platform::AdNetwork>();
    ASSERT_NE(ads, nullptr);
    // The delay is changed before the first step below, so the start-up under test runs with the
    // new value.
    auto settings = ads->settings();
    settings.initDelaySeconds = initDelay;
    ads->setSettings(settings);
    ASSERT_NE(Plonq::UIManager::ins, nullptr);
    Plonq::LoadingUI* loading = Plonq::UIManager::ins->loadingUI.get();
    ASSERT_NE(loading, nullptr);

    auto loads = [&] {
      int n = 0;
      for (auto& r : ads->record()) n += r.rfind("Load rewarded", 0) == 0 ? 1 : 0;
      return n;
    };
    // -1 stands for "not seen yet"; the loop keeps the first moment of each and gives up at 8 s of
    // virtual time.
    double goneAt = -1, firstLoadAt = -1;
    while (platform::Time::time() < 8 && firstLoadAt < 0) {
      h.Step();
      if (goneAt < 0 && !loading->gameObject().activeSelf()) goneAt = platform::Time::time();
      if (loads() > 0) firstLoadAt = platform::Time::time();
    }
    ASSERT_GT(goneAt, 1.0) << "the loading screen stays up a while";
    ASSERT_GT(firstLoadAt, 0);
    EXPECT_GE(firstLoadAt, goneAt);
    EXPECT_GE(firstLoadAt, initDelay);
    // The load must follow the later of the two closely: with a 5 s delay and the screen gone
    // sooner, it is expected between 4.9 and 5.1 s. The tolerance leaves room for a few frames.
    EXPECT_NEAR(firstLoadAt, std::max(goneAt, initDelay), 0.1);
  }
}

}  // namespace
}  // namespace plonq::test::sdk
