/*
 * Runs a headless GameSession for tests on a virtual clock. Construction settles the data folder
 * and starts a session; frames, pointer events and file reads then work on that session and
 * folder. A restart swaps in a new session, carrying the folder and the clock over.
 */
#include "tests/support/Harness.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "reward_card/sdk/RewardSdkSettings.h"

namespace plonq::test {
namespace fs = std::filesystem;

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
  if (options_.dataDir.empty()) {
    ownDataDir_ = std::make_unique<TempDir>("harness");
    dataDir_ = ownDataDir_->path().string();
  } else {
    dataDir_ = options_.dataDir;
  }
  StartSession();
}

Harness::~Harness() {
  // Ended before the reset below, so the session shuts down with its own reward roots still set.
  session_.reset();
  // The roots given to the session stay in the settings; the next test reads the shipped ones.
  Quenbrook::Sdk::Gift::RewardSdkSettings::Reset();
}

void Harness::StartSession() {
  SessionOptions so;
  so.headless = true;
  so.mute = true;
  so.seed = options_.seed;
  so.dataDir = dataDir_;
  so.composeScene = options_.composeScene;
  so.rewardServer = options_.rewardServer.empty() ? refusing_.Root() : options_.rewardServer;
  session_ = std::make_unique<GameSession>(so);
  std::string error;
  if (!session_->Start(&error)) throw std::runtime_error("harness: " + error);
  platform::Time::SetEpochAtStart(options_.epochAtStart);
}

void Harness::Step(int frames, double dt) {
  for (int i = 0; i < frames; ++i) {
    // The first frame takes all the pending real time: after AdvanceRealTime(60), Step(2) passes
    // about 60.017 s and then 0.017 s.
    double real = dt + pendingReal_;
    pendingReal_ = 0;
    session_->Frame(real);
  }
}

void Harness::RunFor(double seconds, double dt) {
  // The small allowance keeps rounding in the summed frame times from costing an extra frame.
  double end = platform::Time::time() + seconds - 1e-9;
  int guard = 0;
  while (platform::Time::time() < end && guard++ < 10'000'000) {
    Step(1, dt);
    // Checked after the step, so a paused game still gets one frame.
    if (platform::Time::timeScale() <= 0) break;  // game time would never advance
  }
}

void Harness::Press(platform::Vec2 screen, int pointer) {
  engine().PushPointer({platform::PointerEvent::Type::Down, screen, pointer});
}
void Harness::Drag(platform::Vec2 screen, int pointer) {
  engine().PushPointer({platform::PointerEvent::Type::Move, screen, pointer});
}
void Harness::Release(platform::Vec2 screen, int pointer) {
  engine().PushPointer({platform::PointerEvent::Type::Up, screen, pointer});
}
// Both events are pushed with no frame between them; the caller steps the game afterwards.
void Harness::Tap(platform::Vec2 screen) {
  Press(screen);
  Release(screen);
}

platform::Vec2 Harness::WorldToScreen(platform::Vec2 world) const {
  if (auto* cam = platform::Camera::main()) return cam->WorldToScreenPoint(world);
  return world;
}

void Harness::RestartAfterKill() {
  // Must come before Restart, which destroys the session.
  session_->Abandon();
  Restart();
}

void Harness::Restart() {
  // Time that passed while the game was closed counts too.
  double epochNow = platform::Time::Now() + pendingReal_;
  pendingReal_ = 0;
  // Ends the old session first; otherwise the new one would start on the same folder while the old
  // still lived.
  session_.reset();
  options_.epochAtStart = epochNow;
  StartSession();
}

std::optional<std::string> Harness::ReadDataFile(const std::string& relative) const {
  std::ifstream in(fs::path(dataDir_) / relative, std::ios::binary);
  // A file that cannot be opened gives nullopt, an empty one an empty string.
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace plonq::test
