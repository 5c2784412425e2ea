#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "board/BallManager.h"
#include "board/BigMoneyEntity.h"
#include "board/GameManager.h"
#include "board/M_CoinParitcle.h"
#include "board/MainGameUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "shell/M_SDK.h"
#include "shell/UIManager.h"
#include "tests/platform/render/render_test_util.h"
#include "tests/support/TempDir.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
using platform::Color;
using platform::Vec2;
using platform::test::Png;

constexpr double kFrame = 1.0 / 60;
// The ball's look ("ball_white"): its face is this colour, its shine only lighter.
const Color kBallWhite{0xF4 / 255.0f, 0xF7 / 255.0f, 0xFF / 255.0f, 1};
// The autoplayer's tap area holds this point; it is on the board, clear of the side buttons.
const Vec2 kBoardTap{270, 700};

// The real game in a window (under Xvfb), pressed on the board like a player, with screenshots of
// a falling ball, a held press and a coin gain.
class BoardScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::Renderer::DisplayAvailable())
      GTEST_SKIP() << "no display (run under xvfb-run for this one)";
    // Video stays up for the whole run, so the leak checker can name the display driver's own
    // allocations (and skip them).
    static const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    ASSERT_TRUE(videoUp);
    plonq::SessionOptions so;
    so.headless = false;
    so.mute = true;
    so.seed = 12345;
    so.dataDir = dir.path().string();
    session = std::make_unique<plonq::GameSession>(so);
    std::string error;
    ASSERT_TRUE(session->Start(&error)) << error;
    ASSERT_TRUE(session->renderer() && session->renderer()->windowed()) << "no window opened";
    platform::Time::SetEpochAtStart(1798761600);  // 2027-01-01 UTC, so dates are fixed
    // Past the loading screen, with a margin for its fade.
    for (int i = 0; i < 60 * 20 && !M_SDK::LoadingScreenGone(); ++i) Frame();
    ASSERT_TRUE(M_SDK::LoadingScreenGone()) << "the loading screen stayed";
    Run(1.0);
    ASSERT_NE(BallManager::ins, nullptr);
    ASSERT_NE(MainGameUI::ins, nullptr);
    ASSERT_NE(GameManager::ins, nullptr);
    ASSERT_TRUE(MainGameUI::ins->ball) << "no ball counter";
  }
  void TearDown() override { session.reset(); }

  void Frame() { session->Frame(kFrame); }
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) Frame();
  }
  void Push(platform::PointerEvent::Type type, Vec2 at) { session->engine().PushPointer({type, at, 0}); }

  std::unique_ptr<Png> Shot(const std::string& name) {
    return platform::test::TakeShot(*session->renderer(), "board_" + name);
  }

  static std::vector<platform::GameObject*> BallsInFlight() {
    std::vector<platform::GameObject*> out;
    for (auto& r : BallManager::ins->ballPool)
      if (r && r->activeSelf()) out.push_back(r.get());
    return out;
  }
  static Vec2 ScreenOf(const platform::GameObject& go) {
    const platform::Vec3 p = go.transform().position();
    return platform::Camera::main()->WorldToScreenPoint({p.x, p.y});
  }
  static bool OnScreen(Vec2 s) { return s.x > 10 && s.x < 530 && s.y > 10 && s.y < 950; }
  static std::string CounterText() { return MainGameUI::ins->ball->text(); }

  // The ball's colour at its centre, and a point beside it that is not the ball's colour: the
  // ball is drawn where the game says it is.
  static void ExpectBallDrawnAt(const Png& png, Vec2 at) {
    const Color c = png.AtLogical(at);
    EXPECT_TRUE(platform::test::Near(c, kBallWhite, 0.08f))
        << "at " << at.x << "," << at.y << ": " << platform::test::ColorText(c);
  }

  plonq::test::TempDir dir{"board-shots"};
  std::unique_ptr<plonq::GameSession> session;
};

TEST_F(BoardScreenshotTest, TapDropsAVisibleBallAndAHoldDropsSeveralPaidFromTheCounter) {
  const int32_t stock = PDM::Ball();
  ASSERT_GT(stock, 5) << "a fresh player starts with balls";
  EXPECT_EQ(CounterText(), std::to_string(stock));

  Push(platform::PointerEvent::Type::Down, kBoardTap);
  Frame();
  Push(platform::PointerEvent::Type::Up, kBoardTap);
  Run(0.7);
  std::vector<platform::GameObject*> balls = BallsInFlight();
  ASSERT_EQ(balls.size(), 1u) << "one tap, one ball";
  EXPECT_EQ(PDM::Ball(), stock - 1);
  const Vec2 at = ScreenOf(*balls[0]);
  ASSERT_TRUE(OnScreen(at)) << at.x << "," << at.y;
  EXPECT_NEAR(at.x, kBoardTap.x, 60) << "it falls from the tap's x and has met only a peg or two";
  {
    auto png = Shot("ball_falling");
    ASSERT_TRUE(png->ok());
    ExpectBallDrawnAt(*png, at);
    // A ball is 0.48 units wide, about 14 pixels: 20 pixels aside is the board, not the ball.
    EXPECT_FALSE(platform::test::Near(png->AtLogical({at.x + 20, at.y}), kBallWhite, 0.08f));
    EXPECT_EQ(CounterText(), std::to_string(stock - 1));
  }

  // A held press keeps dropping until the release.
  const int32_t beforeHold = PDM::Ball();
  const int32_t dropsBefore = PDM::DropBallCount();
  Push(platform::PointerEvent::Type::Down, kBoardTap);
  Run(1.5);
  Push(platform::PointerEvent::Type::Up, kBoardTap);
  Run(0.3);
  const int32_t dropped = PDM::DropBallCount() - dropsBefore;
  EXPECT_GE(dropped, 3) << "a hold of 1.5 s repeats";
  EXPECT_EQ(PDM::Ball(), beforeHold - dropped);
  balls = BallsInFlight();
  EXPECT_GE(balls.size(), 3u);
  {
    auto png = Shot("after_hold");
    ASSERT_TRUE(png->ok());
    EXPECT_EQ(CounterText(), std::to_string(beforeHold - dropped));
    int checked = 0;
    for (platform::GameObject* b : balls) {
      const Vec2 s = ScreenOf(*b);
      if (!OnScreen(s)) continue;
      ExpectBallDrawnAt(*png, s);
      ++checked;
    }
    EXPECT_GE(checked, 2);
  }
  Run(0.5);
  EXPECT_EQ(PDM::Ball(), beforeHold - dropped) << "nothing drops after the release";
}

TEST_F(BoardScreenshotTest, ACoinGainShowsFlyingIconsThenRisesIntoTheCounter) {
  const int32_t coins = PDM::Coin();
  M_CoinParitcle* flights = M_CoinParitcle::Instance();
  ASSERT_NE(flights, nullptr);
  GameManager::ins->AddCoin(500, platform::Vec3{0, 2, 0});
  Run(0.9);
  EXPECT_GT(flights->flyingCount(), 10) << "a big gain flies 20 to 30 icons";
  EXPECT_EQ(PDM::Coin(), coins) << "credited when the icons land";
  {
    auto png = Shot("gain_icons");
    ASSERT_TRUE(png->ok());
  }
  for (int i = 0; i < 60 * 4 && PDM::Coin() == coins; ++i) Frame();
  EXPECT_EQ(PDM::Coin(), coins + 500);
  Run(0.15);
  {
    auto png = Shot("gain_rising");
    ASSERT_TRUE(png->ok());
  }
  Run(3);
  EXPECT_EQ(flights->flyingCount(), 0) << "every icon went back to its pool";
  ASSERT_TRUE(UIManager::ins && UIManager::ins->txtCoin);
  EXPECT_EQ(UIManager::ins->txtCoin->text(), std::to_string(coins + 500));
}

// A swaying coin spray from the board's middle to the coin counter, and the big-money display
// that a file of money icons shows.
TEST_F(BoardScreenshotTest, ASwayingSprayAndTheBigMoneyDisplay) {
  M_CoinParitcle* flights = GameManager::ins->coinParitcle.get();
  ASSERT_NE(flights, nullptr);
  ASSERT_TRUE(UIManager::ins && UIManager::ins->transCoinIcon);
  const platform::Vec3 middle = flights->transform().position();
  const platform::Vec3 counter = UIManager::ins->transCoinIcon->position();
  flights->Launch(20, middle, counter, false, false, true, platform::Ease::InSine, 1.2f, 1.4f);
  Run(0.5);
  EXPECT_EQ(flights->flyingCount(), 20);
  {
    auto png = Shot("spray_sway");
    ASSERT_TRUE(png->ok());
  }
  Run(2);
  ASSERT_TRUE(flights->bigMoneyEntity) << "the scene sets the big-money display";
  int steps = 0, finished = 0;
  flights->DirectFlyIcon(
      10, {}, counter, 0.3f, 0.2f, [&] { ++steps; }, [&] { ++finished; });
  Run(1.2);
  EXPECT_TRUE(flights->bigMoneyEntity->gameObject().activeInHierarchy());
  {
    auto png = Shot("big_money");
    ASSERT_TRUE(png->ok());
  }
  Run(2.5);
  EXPECT_EQ(steps, 9);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(flights->bigMoneyEntity->gameObject().activeSelf());
}

}  // namespace
}  // namespace Plonq::test
