#pragma once
// The real game in a window (under Xvfb) for screenshot tests: one fixture for every view's
// pictures, so each test only drives its view and takes its shots.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "shell/M_SDK.h"
#include "tests/platform/render/render_test_util.h"
#include "tests/support/RefusingLoopback.h"
#include "tests/support/TempDir.h"

namespace plonq::test {

// Set the members a test needs on a default-made value (brace lists that skip members warn).
struct WindowOptions {
  // Runs the same session with the null renderer (for tests that check a view both ways).
  bool headless = false;
  float scale = 1.0f;
  // 2027-01-01 UTC, so dates on screen are fixed; 0 keeps the real clock.
  int64_t epoch = 1798761600;
  double settle = 1.0;  // seconds run after the loading screen has gone
  // Off: the frames are the test's own (a scene without the loading screen, or a fixed run).
  bool waitForLoading = true;
  // Changes the session's options before it starts (a reward server, a scene of its own).
  std::function<void(plonq::SessionOptions&)> session;
  // Runs after the session started and before the loading screen is waited out (saved state
  // that the first frames must see: money that opens the rewards gate, a meter, a flag).
  std::function<void()> beforeLoading;
};

class WindowSessionTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  // Call from SetUp; then return when IsSkipped() or HasFatalFailure(). The pictures are named
  // <shotPrefix>_<name>.
  void OpenWindow(uint64_t seed, const std::string& shotPrefix, WindowOptions options = {}) {
    if (!options.headless) {
      if (!platform::Renderer::DisplayAvailable())
        GTEST_SKIP() << "no display (run under xvfb-run for this one)";
      // Video stays up for the whole run, so the leak checker can name the display driver's own
      // allocations (and skip them).
      static const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
      ASSERT_TRUE(videoUp);
    }
    prefix_ = shotPrefix;
    plonq::SessionOptions so;
    so.headless = options.headless;
    so.mute = true;
    so.scale = options.scale;
    so.seed = seed;
    so.dataDir = dir.path().string();
    so.rewardServer = refusing_.Root();  // tests stay on loopback unless they bring a server
    if (options.session) options.session(so);
    session = std::make_unique<plonq::GameSession>(so);
    std::string error;
    ASSERT_TRUE(session->Start(&error)) << error;
    ASSERT_TRUE(session->renderer()) << "no renderer";
    ASSERT_EQ(session->renderer()->windowed(), !options.headless) << "no window opened";
    if (options.epoch != 0) platform::Time::SetEpochAtStart(options.epoch);
    if (options.beforeLoading) options.beforeLoading();
    if (options.waitForLoading) {
      for (int i = 0; i < 60 * 20 && !Plonq::M_SDK::LoadingScreenGone(); ++i) Frame();
      ASSERT_TRUE(Plonq::M_SDK::LoadingScreenGone()) << "the loading screen stayed";
    }
    Run(options.settle);
  }
  void TearDown() override { session.reset(); }

  void Frame() { session->Frame(kFrame); }
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) Frame();
  }
  void Push(platform::PointerEvent::Type type, platform::Vec2 at) {
    session->engine().PushPointer({type, at, 0});
  }
  std::unique_ptr<platform::test::Png> Shot(const std::string& name) {
    return platform::test::TakeShot(*session->renderer(), prefix_.empty() ? name : prefix_ + "_" + name);
  }
  static platform::Vec2 ScreenOf(platform::Vec3 world) {
    return platform::Camera::main()->WorldToScreenPoint({world.x, world.y});
  }
  static platform::Vec2 ScreenOf(const platform::Transform& t) { return ScreenOf(t.position()); }

  plonq::test::TempDir dir{"window-shots"};
  std::unique_ptr<plonq::GameSession> session;

 private:
  RefusingLoopback refusing_;
  std::string prefix_;
};

}  // namespace plonq::test
