#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"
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

// One run of the game: platform services, the engine with its systems, the
// renderer and the composed scene. The executable and the test harness both
// run the game through this.
class GameSession {
 public:
  explicit GameSession(SessionOptions options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // False, with `error` set, when the platform cannot be set up.
  bool Start(std::string* error);
  void Frame(double realSeconds);
  // Quit notifications; the session can then be destroyed.
  void Shutdown();

  platform::Engine& engine() { return *engine_; }
  platform::Renderer* renderer() { return renderer_.get(); }
  const SessionOptions& options() const { return options_; }
  const std::string& dataDir() const { return dataDir_; }

 private:
  SessionOptions options_;
  std::string dataDir_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<platform::Renderer> renderer_;
  bool shutDown_ = false;
};

}  // namespace plonq
