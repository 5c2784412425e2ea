#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "board/BallController.h"
#include "board/GameManager.h"
#include "board/MainGameUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "shell/M_SDK.h"
#include "tests/platform/render/render_test_util.h"
#include "tests/support/TempDir.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
constexpr double kFrame = 1.0 / 60;

// The real game in a window (under Xvfb): the meter at 2/3, bonus time under way, the board after.
class BonusScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::Renderer::DisplayAvailable())
      GTEST_SKIP() << "no display (run under xvfb-run for this one)";
    static const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    ASSERT_TRUE(videoUp);
    plonq::SessionOptions so;
    so.headless = false;
    so.mute = true;
    so.seed = 5;
    so.dataDir = dir.path().string();
    session = std::make_unique<plonq::GameSession>(so);
    std::string error;
    ASSERT_TRUE(session->Start(&error)) << error;
    ASSERT_TRUE(session->renderer() && session->renderer()->windowed()) << "no window opened";
    platform::Time::SetEpochAtStart(1798761600);
    PDM::Money(1);  // a player with money: the cash features are on
    PDM::MainGameGuideProgress(1);
    for (int i = 0; i < 60 * 20 && !M_SDK::LoadingScreenGone(); ++i) Frame();
    ASSERT_TRUE(M_SDK::LoadingScreenGone());
    Run(4);
    ASSERT_NE(MainGameUI::ins, nullptr);
  }
  void TearDown() override {
    MainGameUI::bonusAwardWheel = nullptr;
    session.reset();
  }
  void Frame() { session->Frame(kFrame); }
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) Frame();
  }
  std::unique_ptr<platform::test::Png> Shot(const std::string& name) {
    return platform::test::TakeShot(*session->renderer(), "bonus_" + name);
  }
  int GreenBalls() {
    int n = 0;
    for (BallController* b : session->engine().scene().FindObjectsOfType<BallController>())
      if (b->GetBallType() == BallType::Green) ++n;
    return n;
  }

  plonq::test::TempDir dir{"bonus-shots"};
  std::unique_ptr<plonq::GameSession> session;
};

TEST_F(BonusScreenshotTest, TheMeterFillsThenBonusTimeRunsAndTheBoardComesBack) {
  MainGameUI* ui = MainGameUI::ins;
  ui->SliderUpdate(1);
  ui->SliderUpdate(1);
  Run(0.5);
  EXPECT_EQ(ui->numtxt_txtpro->text(), "2/3");
  Shot("meter_2_of_3");

  ui->SliderUpdate(1);
  Run(2.2 + 6.5);
  EXPECT_TRUE(MainGameUI::Isjili);
  EXPECT_TRUE(ui->jiLi->activeSelf());
  EXPECT_GT(GreenBalls(), 0);
  GameManager::ins->AddMoney(250, false, "test", 1);
  Run(0.5);
  Shot("in_progress");

  int32_t paid = -1;
  MainGameUI::bonusAwardWheel = [&paid](int32_t pot) { paid = pot; };
  Run(30);
  EXPECT_FALSE(MainGameUI::Isjili);
  EXPECT_GE(paid, 250);
  Run(2);
  EXPECT_FALSE(ui->jiLi->activeSelf());
  Shot("after");
}

}  // namespace
}  // namespace Plonq::test
