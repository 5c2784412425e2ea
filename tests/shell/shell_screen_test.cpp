/*
 * Draws the shell alone, without the board, through both the offscreen and the window renderer,
 * and judges the picture by the colour at a few fixed points. SetUp opens a session with an
 * uncomposed scene and adds a camera, an event system and the shell by hand. The test then runs to
 * one second, when the loading screen covers everything, and on to four, when the hub and its
 * counters should show. Between the two pictures it reads the analytics file to check the first
 * loading event.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameSession.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "reward_card/sdk/RewardSdkSettings.h"
#include "shell/LoadingUI.h"
#include "shell/ShellScene.h"
#include "shell/UIManager.h"
#include "tests/platform/render/render_test_util.h"
#include "tests/support/RefusingLoopback.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/WindowSession.h"

namespace Plonq {
namespace {

using platform::Color;
using platform::test::Png;
using plonq::test::WindowOptions;
using plonq::test::WindowSessionTest;

// The real session (platform services, framework, renderer) with the shell's part of the scene and
// nothing of the board: what the player sees in the first seconds.
class ShellScreenTest : public WindowSessionTest, public ::testing::WithParamInterface<bool> {
 public:
  void SetUp() override {
    WindowOptions options;
    // The test parameter picks the renderer: true opens a window, false draws offscreen.
    options.headless = !GetParam();
    // The usual wait for the loading screen to finish is turned off, since that screen is what the
    // first picture has to show.
    options.waitForLoading = false;
    options.settle = 0;
    options.session = [this](plonq::SessionOptions& so) {
      so.composeScene = false;
      so.rewardServer = refusing.Root();  // never the shipped host: tests stay on loopback
    };
    OpenWindow(7, "shell", options);
    // Opening the window can skip or fail the test, and SetUp would still carry on; without this
    // return the lines below would use a session that may not exist.
    if (IsSkipped() || HasFatalFailure()) return;

    platform::Scene& scene = session->engine().scene();
    platform::Scene::BuildScope build(scene);
    platform::GameObject* cam = scene.CreateObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    cam->AddComponent<platform::Camera>();
    scene.CreateObject("EventSystem")->AddComponent<platform::EventSystem>();
    hub = ShellScene::Build(scene);
  }
  void TearDown() override {
    // The session ends first, and only then are the reward settings, which were pointed at the
    // loopback server, put back for later tests.
    WindowSessionTest::TearDown();
    Quenbrook::Sdk::Gift::RewardSdkSettings::Reset();
  }

  // `seconds` is a point on the engine clock, not a duration: RunUntil(4.0) after RunUntil(1.0)
  // runs three more seconds. The small margin absorbs rounding in the summed 1/60 steps, which
  // could otherwise cost an extra frame.
  void RunUntil(double seconds) {
    while (platform::Time::time() < seconds - 1e-9) session->Frame(1.0 / 60);
  }
  // The suffix keeps the pictures of the two renderers from overwriting each other.
  std::unique_ptr<Png> Shot(const std::string& name) {
    return WindowSessionTest::Shot(name + "_" + (GetParam() ? "sdl" : "offscreen"));
  }

  static std::string VersionWithUnderscores() {
    std::string v = platform::Application::version();
    for (char& c : v)
      if (c == '.') c = '_';
    return v;
  }
  // The tests compare channels with wide margins, so shading and smoothing do not upset them. For
  // example, (0.3, 0.15, 0.5) passes as purple because blue beats green by 0.35. Yellow and green
  // cannot both hold: yellow needs red above 0.85, and green would then have to exceed 1.05.
  static bool Purple(Color c) { return c.b > 0.25f && c.r > 0.12f && c.b > c.g + 0.12f; }
  static bool Yellow(Color c) { return c.r > 0.85f && c.g > 0.55f && c.b < 0.45f; }
  static bool Green(Color c) { return c.g > 0.5f && c.g > c.r + 0.2f && c.g > c.b + 0.1f; }

  // As members, the locale and the loopback server are built before SetUp runs, so they are in
  // place when the session opens.
  plonq::test::ScopedEnv locale{"LC_ALL", "en_US.UTF-8"};
  plonq::test::RefusingLoopback refusing;
  UIManager* hub = nullptr;
};

// Logical screen points: the lower rims of the counters' coin and money icons (clear of the star and
// the "$"), and the open middle of the screen.
constexpr platform::Vec2 kCoinIcon{48, 899};
constexpr platform::Vec2 kMoneyIcon{332, 900};
constexpr platform::Vec2 kMiddle{60, 600};

TEST_P(ShellScreenTest, TheLoadingScreenAtOneSecondAndTheHubWithItsCountersAtFour) {
  RunUntil(1.0);
  ASSERT_TRUE(hub->loadingUI->gameObject().activeSelf());
  // Read before the picture is taken, so the number belongs to the one-second mark.
  const std::string percent = hub->loadingUI->txt_value->text();
  {
    auto png = Shot("loading_1s");
    ASSERT_TRUE(png->ok());
    EXPECT_TRUE(Purple(png->AtLogical(kMiddle))) << platform::test::ColorText(png->AtLogical(kMiddle));
    EXPECT_TRUE(Purple(png->AtLogical(kCoinIcon))) << "the cover hides the counters";
  }
  // stoi reads the leading digits and ignores what follows, so a trailing sign does no harm; text
  // without digits would throw and fail the test.
  EXPECT_GE(std::stoi(percent), 40);
  EXPECT_LE(std::stoi(percent), 60);

  // The SDK objects start before the screen, so its first event already carries the super properties.
  std::ifstream lines(session->dataDir() + "/analytics.jsonl");
  // Stays null until the first loading event turns up, which lets the check after the loop tell a
  // missing event from a wrong one.
  nlohmann::json begin;
  for (std::string line; std::getline(lines, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.value("event", "") == "v" + VersionWithUnderscores() + "_uiLoading") {
      begin = j;
      break;
    }
  }
  ASSERT_TRUE(begin.is_object()) << "no uiLoading event";
  EXPECT_EQ(begin["properties"]["step"], "begin");
  EXPECT_TRUE(begin["properties"].contains("bundle_id"));

  RunUntil(4.0);
  ASSERT_FALSE(hub->loadingUI->gameObject().activeSelf());
  EXPECT_EQ(hub->txtCoin->text(), "0");
  EXPECT_EQ(hub->txtMoney->text(), "0.00");
  auto png = Shot("hub_4s");
  ASSERT_TRUE(png->ok());
  // The same point was purple under the loading screen, so a change here shows that the cover is
  // really gone from the picture and not just marked inactive.
  EXPECT_FALSE(Purple(png->AtLogical(kMiddle))) << platform::test::ColorText(png->AtLogical(kMiddle));
  EXPECT_TRUE(Yellow(png->AtLogical(kCoinIcon))) << platform::test::ColorText(png->AtLogical(kCoinIcon));
  EXPECT_TRUE(Green(png->AtLogical(kMoneyIcon))) << platform::test::ColorText(png->AtLogical(kMoneyIcon));
}

// Runs the test once per renderer and names the runs Offscreen and Sdl.
INSTANTIATE_TEST_SUITE_P(Renderers, ShellScreenTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Sdl" : "Offscreen"); });

}  // namespace
}  // namespace Plonq
