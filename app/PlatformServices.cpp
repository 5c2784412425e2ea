#include "app/PlatformServices.h"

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
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/resources/AssetStore.h"
#include "platform/sdk/SdkServices.h"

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

}  // namespace

void InstallPlatformServices(platform::Engine& engine, const SessionOptions& options) {
  using namespace platform;
  auto prefsPath = std::filesystem::path(Application::persistentDataPath()) / "prefs.sqlite";
  auto prefs = PrefsStore::Open(prefsPath);
  if (!prefs) {
    // The game still runs; nothing it changes this run will be kept.
    Log::Error("the preference store could not be opened at " + prefsPath.string() + "; keeping state in memory");
    prefs = PrefsStore::OpenInMemory();
  }
  Context::Set<PrefsStore>(std::move(prefs));

  Context::Set<AudioDevice>(AudioDevice::Create(options.mute, options.headless));
  Context::Set<AudioLibrary>(std::make_unique<AudioLibrary>())->Load();

  Localization::Load();
  Localization::UseSystemLanguage();

  auto* assets = Context::Set<AssetStore>(std::make_unique<AssetStore>());
  assets->LoadCatalog();
  assets->Attach(engine);

  Context::Set<HttpClient>(std::make_unique<HttpClient>());
  engine.AddSystem(Context::Set<HttpPump>(std::make_unique<HttpPump>()));

  SdkServices::Install(engine);

  // The world exists from the start so presses can find the board's objects.
  PhysicsWorld::Of(engine);
}

void RemovePlatformServices() { platform::Context::Clear(); }

}  // namespace plonq
