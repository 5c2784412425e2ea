#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/GameSession.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "tests/support/RefusingLoopback.h"
#include "tests/support/TempDir.h"

namespace plonq::test {

struct HarnessOptions {
  bool composeScene = true;  // false: an empty scene for platform tests
  uint64_t seed = 12345;
  std::string dataDir;               // empty: a fresh temporary folder, removed at the end
  double epochAtStart = 1798761600;  // 2027-01-01 00:00:00 UTC, so dates are fixed
  // Both reward server roots; empty: a loopback port that refuses, so tests never leave loopback.
  std::string rewardServer;
};

// Runs the real game headless on a virtual clock: step frames, move real
// time, press and drag at screen or world points, restart on the same data
// folder, and read what the game wrote.
class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  platform::Engine& engine() { return session_->engine(); }
  platform::Scene& scene() { return engine().scene(); }
  GameSession& session() { return *session_; }
  const std::string& dataDir() const { return dataDir_; }

  // Frames of `dt` seconds each (real and, scaled, game time).
  void Step(int frames = 1, double dt = 1.0 / 60.0);
  // Steps frames until `seconds` of game time have passed.
  void RunFor(double seconds, double dt = 1.0 / 60.0);
  // Real time that passes without frames (the app in the background); it
  // arrives with the next frame, as it does after a resume.
  void AdvanceRealTime(double seconds) { pendingReal_ += seconds; }

  // Screen points are logical pixels (540x960, origin lower-left).
  void Press(platform::Vec2 screen, int pointer = 0);
  void Drag(platform::Vec2 screen, int pointer = 0);
  void Release(platform::Vec2 screen, int pointer = 0);
  void Tap(platform::Vec2 screen);
  platform::Vec2 WorldToScreen(platform::Vec2 world) const;
  void TapWorld(platform::Vec2 world) { Tap(WorldToScreen(world)); }

  // Window notifications, as the app losing focus or going to the background.
  void SetFocus(bool focused) { engine().SetFocus(focused); }
  void SetPaused(bool paused) { engine().SetPaused(paused); }

  // Ends this run (quit notifications) and starts the game again on the
  // same data folder, as a player reopening the app.
  void Restart();
  // The same after the game was killed: no quit notifications reach it.
  void RestartAfterKill();

  std::optional<std::string> ReadDataFile(const std::string& relative) const;

 private:
  void StartSession();

  HarnessOptions options_;
  std::string dataDir_;
  std::unique_ptr<TempDir> ownDataDir_;  // outlives the session
  RefusingLoopback refusing_;
  double pendingReal_ = 0;
  std::unique_ptr<GameSession> session_;
};

}  // namespace plonq::test
