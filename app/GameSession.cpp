#include "app/GameSession.h"

#include "app/PlatformServices.h"
#include "app/SceneComposition.h"
#include "framework/core/Vanta.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/files/DataFolders.h"

namespace plonq {

GameSession::GameSession(SessionOptions options) : options_(std::move(options)) {}

GameSession::~GameSession() {
  Shutdown();
  // The scene goes first (its objects may use services as they go), then the
  // services (they leave the engine's loop), then the engine and renderer.
  if (engine_) engine_->scene().Clear();
  Corlane::Vanta::Shutdown();
  RemovePlatformServices();
  engine_.reset();
  renderer_.reset();
}

bool GameSession::Start(std::string* error) {
  std::string assets = options_.assetsDir.empty() ? std::string(PLONQ_ASSETS_DIR) : options_.assetsDir;
  const auto fail = [&](StartFailure why, std::string text) {
    failure_ = why;
    if (error) *error = std::move(text);
    return false;
  };
  auto paths = platform::DataFolders::FromEnvironment(options_.dataDir);
  if (!paths) return fail(StartFailure::Setup, "no data folder: set HOME, XDG_DATA_HOME or --data-dir");
  platform::DataFolders folders(*paths);
  auto persistent = folders.Persistent();
  if (!persistent)
    return fail(StartFailure::Setup, "cannot create the data folder " + paths->persistent.string());
  // Before anything reads the saved state: a second game must not start from a copy of it.
  std::string why;
  switch (platform::FolderLock::Acquire(*persistent, &folderLock_, &why)) {
    case platform::FolderLock::Outcome::Locked:
      break;
    case platform::FolderLock::Outcome::Busy:
      return fail(StartFailure::FolderInUse, why + "; close it first, or pass another --data-dir");
    case platform::FolderLock::Outcome::Error:
      return fail(StartFailure::StoreUnwritable, "the saved state cannot be written: " + why);
  }
  auto temporary = folders.Temporary();
  if (!temporary)
    return fail(StartFailure::Setup, "cannot create the data folder " + paths->temporary.string());
  dataDir_ = persistent->string();
  // The settings file names the version; the built-in one is the same setting, for a file without.
  platform::Application::Configure(
      {"", PLONQ_VERSION, "", persistent->string(), temporary->string(), assets});
  platform::Application::LoadSettings(assets + "/settings/app.json");
  // The reward server's cipher is keyed with it; without it every reward request would fail unexplained.
  if (platform::Application::identifier().empty())
    return fail(StartFailure::Setup,
                "configuration error: " + assets + "/settings/app.json names no application \"identifier\"");
  platform::Application::ResetQuit();
  if (options_.seed) platform::Random::Seed(*options_.seed);

  engine_ = std::make_unique<platform::Engine>();
  renderer_ = options_.headless ? platform::Renderer::CreateNull() : platform::Renderer::CreateSdl();
  platform::RenderOptions ro;
  ro.title = platform::Application::productName();
  ro.scale = options_.scale;
  ro.headless = options_.headless;
  if (!renderer_->Open(ro)) {
    platform::Log::Warning("the window could not be opened; running headless");
    renderer_ = platform::Renderer::CreateNull();
    ro.headless = true;
    renderer_->Open(ro);
    options_.headless = true;
  }
  engine_->AddSystem(renderer_.get());
  if (!InstallPlatformServices(*engine_, options_, &why)) {
    // What the failing service logged is enough; nothing of the scene exists yet.
    return fail(StartFailure::StoreUnwritable, why);
  }
  // Several builders, wakes and starts read the same scene values and settings files.
  startReads_ = std::make_unique<Corlane::Res::BuiltinAssets::ReadOnce>();
  // The framework's managers come up before any scene object wakes.
  Corlane::Vanta::Initialize();
  if (options_.composeScene) ComposeScene(engine_->scene());
  return true;
}

void GameSession::Frame(double realSeconds) {
  if (engine_) engine_->Step(realSeconds);
  startReads_.reset();
}

void GameSession::Shutdown() {
  if (shutDown_ || !engine_) return;
  shutDown_ = true;
  engine_->NotifyQuit();
}

}  // namespace plonq
