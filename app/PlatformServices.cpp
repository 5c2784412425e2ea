#include "app/PlatformServices.h"

#include <chrono>
#include <filesystem>

#include "app/GameSession.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/localization/Localization.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/resources/AssetStore.h"
#include "platform/sdk/SdkServices.h"
#include "reward_card/sdk/RewardSdkSettings.h"

namespace plonq {
namespace {

// Finished HTTP replies reach the game at the loop's network stage.
class HttpPump : public platform::EngineSystem {
 public:
  int order() const override { return -100; }
  void PollServices(platform::Engine&) override {
    if (auto* http = platform::Context::Get<platform::HttpClient>()) http->Poll();
  }
};

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Keeps Application::internetReachable() following whether the reward server's host answers,
// so the reward SDK waits while it is down and finds it when it comes up. The probe runs on its
// own thread; this only reads its last answer.
class ReachabilityPump : public platform::EngineSystem {
 public:
  int order() const override { return -90; }
  void PollServices(platform::Engine&) override {
    auto* reach = platform::Context::Get<platform::Reachability>();
    if (!reach) return;
    reach->Refresh(SteadySeconds());
    platform::Application::setInternetReachable(reach->reachable());
  }
};

}  // namespace

bool InstallPlatformServices(platform::Engine& engine, const SessionOptions& options, std::string* error) {
  using namespace platform;
  auto prefsPath = std::filesystem::path(Application::persistentDataPath()) / "prefs.sqlite";
  auto prefs = PrefsStore::Open(prefsPath);
  if (!prefs) {
    if (error)
      *error = "the saved state cannot be written: the preference store " + prefsPath.string() +
               " cannot be opened for writing (see the lines above); it is left as it is";
    return false;
  }
  Context::Set<PrefsStore>(std::move(prefs));

  Context::Set<AudioDevice>(AudioDevice::Create(options.mute, options.headless));
  Context::Set<AudioLibrary>(std::make_unique<AudioLibrary>())->Load();

  Localization::Load();
  Localization::UseSystemLanguage();

  auto* assets = Context::Set<AssetStore>(std::make_unique<AssetStore>());
  assets->LoadCatalog();
  assets->Attach(engine);

  using Quenbrook::Sdk::Gift::RewardSdkSettings;
  if (!options.rewardServer.empty()) RewardSdkSettings::OverrideRoot(options.rewardServer);
  auto* http = Context::Set<HttpClient>(std::make_unique<HttpClient>());
  if (!options.caFile.empty()) {
    Log::Info("TLS trusts the certificate authorities in " + options.caFile);
    http->SetCaFile(options.caFile);
  }
  engine.AddSystem(Context::Set<HttpPump>(std::make_unique<HttpPump>()));

  if (options.probeReachability) {
    auto* reach = Context::Set<Reachability>(std::make_unique<Reachability>());
    // Both roots are the same server when overridden; otherwise the default region's.
    if (auto target = Reachability::TargetOf(RewardSdkSettings::Get().rootFo)) {
      reach->SetTarget(target->first, target->second);
      // The first answer is usually in before the reward SDK first asks, a few frames from now.
      reach->Refresh(SteadySeconds());
    } else {
      Log::Warning("no reward server address to probe; the reward features stay off");
    }
    engine.AddSystem(Context::Set<ReachabilityPump>(std::make_unique<ReachabilityPump>()));
  }

  SdkServices::Install(engine);

  // The world exists from the start so presses can find the board's objects.
  PhysicsWorld::Of(engine);
  return true;
}

void RemovePlatformServices() { platform::Context::Clear(); }

}  // namespace plonq
