#pragma once
#include <memory>
#include <optional>
#include <string>

#include "framework/res/BuiltinAssets.h"
#include "platform/engine/Engine.h"
#include "platform/files/FolderLock.h"
#include "platform/render/Renderer.h"

namespace plonq {

struct SessionOptions {
  bool headless = true;
  bool mute = true;
  float scale = 1.0f;
  std::optional<uint64_t> seed;
  std::string dataDir;    // empty: the XDG data folder
  std::string assetsDir;  // empty: the built-in assets folder
  bool composeScene = true;
  std::string rewardServer;  // non-empty: both reward server roots point here
  std::string caFile;        // non-empty: the CA bundle for TLS instead of the system store
  // Probe the reward server's host each second and set Application::internetReachable from it;
  // off by default so headless tests keep the value they set.
  bool probeReachability = false;
};

// Why a session did not start.
enum class StartFailure {
  None,
  Setup,            // no data folder, or the platform could not be set up
  StoreUnwritable,  // the saved state cannot be written: a run would lose its progress
  FolderInUse,      // another game holds the data folder
};

// One run of the game: platform services, the engine with its systems, the
// renderer and the composed scene. The executable and the test harness both
// run the game through this.
class GameSession {
 public:
  explicit GameSession(SessionOptions options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // False, with `error` and failure() set, when the game cannot run: the platform cannot be set up,
  // the data folder is held by another game, or the saved state cannot be written.
  bool Start(std::string* error);
  StartFailure failure() const { return failure_; }
  void Frame(double realSeconds);
  // Quit notifications; the session can then be destroyed.
  void Shutdown();
  // Ends the session as a kill would: no quit notifications, only what was already written stays.
  void Abandon() { shutDown_ = true; }

  platform::Engine& engine() { return *engine_; }
  platform::Renderer* renderer() { return renderer_.get(); }
  const SessionOptions& options() const { return options_; }
  const std::string& dataDir() const { return dataDir_; }

 private:
  SessionOptions options_;
  std::string dataDir_;
  StartFailure failure_ = StartFailure::None;
  // Held from start to the end of the session: one game per data folder.
  std::unique_ptr<platform::FolderLock> folderLock_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<platform::Renderer> renderer_;
  bool shutDown_ = false;
  // Each built-in file is read once from the start to the end of the first frame (see ReadOnce).
  std::unique_ptr<Corlane::Res::BuiltinAssets::ReadOnce> startReads_;
};

}  // namespace plonq
