#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "helpers/zell/Pool.h"
#include "platform/android/DeviceId.h"
#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/CrashReporting.h"
#include "platform/sdk/SocialLogin.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerStateHooks.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "shell/M_AdController.h"
#include "shell/SdkKeys.h"
#include "shell/TipLayer.h"
#include "shell/TipMgr.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace plonq::test::sdk {

using nlohmann::json;

constexpr double kFrame = 1.0 / 60;
// 2027-01-01 00:00:00 UTC.
constexpr double kEpoch = 1798761600;
constexpr double kDay = 86400;
constexpr const char* kAdError = "Ads loading failed, Please try again later.";

// An engine on a virtual clock with the SDK stand-ins of its own in Context
// (an in-memory preference store, files in a fresh folder), the build's keys
// replaced by test keys, a reward-card SDK object and a toast manager. Each
// test starts from a clean Context and gives everything back at the end.
class SdkFixture : public ::testing::Test {
 public:
  static platform::Application::Info CurrentInfo() {
    using platform::Application;
    return {Application::identifier(),         Application::version(),
            Application::productName(),        Application::persistentDataPath(),
            Application::temporaryCachePath(), Application::assetsPath()};
  }

 protected:
  SdkFixture() : savedInfo_(CurrentInfo()) {
    platform::Context::Clear();
    platform::Application::Configure(
        {"com.plonq.test", "2.10", "Plonq Test", dir.path().string(), dir.path().string(), PLONQ_ASSETS_DIR});
    platform::DeviceId::ClearCache();
    platform::Time::SetEpochAtStart(kEpoch);
    Plonq::PlayerStateHooks::Reset();
    Plonq::SdkKeys::Override(TestKeys());

    prefs = platform::Context::Set(platform::PrefsStore::OpenInMemory());
    ads = platform::Context::Set(std::make_unique<platform::AdNetwork>(AdSettings()));
    ads->Attach(engine);
    analytics = platform::Context::Set(std::make_unique<platform::Analytics>(dir.path().string()));
    attribution = platform::Context::Set(
        std::make_unique<platform::Attribution>(platform::Attribution::Settings(), dir.path().string()));
    attribution->Attach(engine);
    crash = platform::Context::Set(std::make_unique<platform::CrashReporting>());
    social = platform::Context::Set(std::make_unique<platform::SocialLogin>());
    social->Attach(engine);

    platform::Scene::BuildScope build(scene());
    rewardCard = scene().CreateObject("RewardGiftSDK")->AddComponent<Quenbrook::Sdk::Gift::RewardGiftSDK>();
    BuildToasts();
  }

  ~SdkFixture() override {
    // Scene objects go first, while the services they unbind from still exist.
    scene().Clear();
    platform::Context::Clear();
    Plonq::SdkKeys::Reload();
    Plonq::PlayerStateHooks::Reset();
    platform::Application::Configure(savedInfo_);
    platform::DeviceId::ClearCache();
    platform::Time::setTimeScale(1);
  }

  static Plonq::SdkKeys TestKeys() {
    Plonq::SdkKeys k;
    k.showLog = true;
    k.adSdkKey = "test-ad-sdk-key";
    k.crashSdkKey = "TESTCRASHKEY";
    k.ivAdUnitId = "iv-unit";
    k.rvAdUnitId = "rv-unit";
    k.bannerAdUnitId = "banner-unit";
    k.socialAppId = "test-social";
    k.adTrackEvent = "AdTrack";
    k.analyticsBundleId = "quorvel";
    k.attribution.devKey = "test-dev-key";
    k.attribution.startEvent = "app_start";
    return k;
  }

  // Fixed delays and full fill, so each step of an ad is on a known frame.
  static platform::AdNetwork::Settings AdSettings() {
    platform::AdNetwork::Settings s;
    s.initDelaySeconds = 0.5;
    s.loadDelaySeconds = 1.0;
    s.showSeconds = 2.0;
    s.fillRate = 1.0;
    return s;
  }

  platform::Scene& scene() { return engine.scene(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }
  void RunFor(double seconds) {
    const double end = platform::Time::time() + seconds - 1e-9;
    while (platform::Time::time() < end) engine.Step(kFrame);
  }

  // The controller bound to the stand-in, as the SDK start-up leaves it.
  Plonq::M_AdController* Controller() {
    auto* c = Plonq::M_AdController::Instance();
    if (c && !c->initialized()) c->Init(nullptr);
    return c;
  }
  // A rewarded video loaded and ready.
  void LoadRewarded() {
    Controller()->loadRewardedAd();
    RunFor(AdSettings().loadDelaySeconds + 0.1);
    ASSERT_TRUE(ads->IsReady("rv-unit"));
  }
  void LoadInterstitial() {
    Controller()->loadInterstitial();
    RunFor(AdSettings().loadDelaySeconds + 0.1);
    ASSERT_TRUE(ads->IsReady("iv-unit"));
  }

  // --- what the game wrote ---
  std::vector<json> ReadJsonl(const std::string& name) const {
    std::vector<json> out;
    std::ifstream in(dir.path() / name);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) out.push_back(json::parse(line, nullptr, false));
    return out;
  }
  std::vector<json> AnalyticsLines() const { return ReadJsonl("analytics.jsonl"); }
  std::vector<json> AttributionLines() const { return ReadJsonl("attribution.jsonl"); }
  // Analytics events of that (already prefixed) name.
  std::vector<json> Events(const std::string& name) const {
    std::vector<json> out;
    for (auto& l : AnalyticsLines())
      if (l.value("event", "") == name) out.push_back(l);
    return out;
  }
  // The ad-tracking events' own properties, in order (the super properties every event carries
  // are left out).
  std::vector<json> AdTrack() const {
    std::vector<json> out;
    for (auto& e : Events("v2_10_AdTrack")) {
      json p = e["properties"];
      for (const char* key :
           {"#device_id", "bundle_id", "coins_amount", "dollar_amount", "continuous_login_days"})
        p.erase(key);
      out.push_back(std::move(p));
    }
    return out;
  }
  std::vector<std::string> AttributionNames() const {
    std::vector<std::string> out;
    for (auto& l : AttributionLines()) out.push_back(l.value("event", ""));
    return out;
  }
  int CountAttribution(const std::string& name) const {
    int n = 0;
    for (auto& e : AttributionNames()) n += e == name ? 1 : 0;
    return n;
  }
  // User-property lines of one type ("user_set", "user_set_once", "user_add") holding `key`.
  std::vector<json> UserLines(const std::string& type, const std::string& key) const {
    std::vector<json> out;
    for (auto& l : AnalyticsLines())
      if (l.value("type", "") == type && l["properties"].contains(key)) out.push_back(l["properties"]);
    return out;
  }

  // Texts of the toasts up now.
  std::vector<std::string> Toasts() const {
    std::vector<std::string> out;
    if (!toastPool) return out;
    for (auto& node : toastPool->GetElements()) {
      auto* layer = dynamic_cast<Zell::TiXian::TipLayer*>(node.get());
      if (layer && layer->states.create && layer->txtTip) out.push_back(layer->txtTip->text());
    }
    return out;
  }

  TempDir dir{"shell-sdk"};
  platform::Engine engine;
  LogCapture log{LogCapture::Level::Info};
  platform::PrefsStore* prefs = nullptr;
  platform::AdNetwork* ads = nullptr;
  platform::Analytics* analytics = nullptr;
  platform::Attribution* attribution = nullptr;
  platform::CrashReporting* crash = nullptr;
  platform::SocialLogin* social = nullptr;
  Quenbrook::Sdk::Gift::RewardGiftSDK* rewardCard = nullptr;
  Zell::Pool* toastPool = nullptr;

 private:
  void BuildToasts() {
    scene().RegisterTemplate("TestToast", [](platform::Scene& s, platform::Transform* parent) {
      auto* go = s.CreateObject("Toast", parent);
      go->AddComponent<platform::RectTransform>();
      go->AddComponent<platform::CanvasGroup>();
      auto* text = go->AddComponent<platform::Text>();
      auto* layer = go->AddComponent<Zell::TiXian::TipLayer>();
      layer->txtTip = text;
      return go;
    });
    auto* go = scene().CreateObject("TipMgr");
    toastPool = go->AddComponent<Zell::Pool>();
    toastPool->reference = "TestToast";
    auto* mgr = go->AddComponent<Zell::Platform::TipMgr>();
    mgr->poolTips = toastPool;
    // The screen hub creates the manager when the scene starts; there is no hub here.
    mgr->autocreate = true;
  }

  platform::Application::Info savedInfo_;
};

}  // namespace plonq::test::sdk
