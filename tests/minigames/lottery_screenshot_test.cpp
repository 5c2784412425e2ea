#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "board/GameManager.h"
#include "board/MainGameUI.h"
#include "minigames/lottery/BlColorBallGameUI.h"
#include "minigames/lottery/BlColorBallGameView.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PropertyManager.h"
#include "shell/M_SDK.h"
#include "tests/platform/render/render_test_util.h"
#include "tests/support/WindowSession.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
using platform::Color;
using platform::Vec2;
using platform::test::Png;
using plonq::test::WindowOptions;
using plonq::test::WindowSessionTest;

// The real game in a window (under Xvfb): the lottery at rest, during a draw with its balls in the
// wind, after a won draw, and the board again after the way back.
class LotteryScreenshotTest : public WindowSessionTest {
 protected:
  void SetUp() override {
    WindowOptions options;
    // A player with some money: the rewards gate opens, so the prize and the ticker show.
    options.beforeLoading = [] { PDM::Money(1500); };
    OpenWindow(24, "lottery", options);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NE(BlColorBallGameView::ins, nullptr);
    ASSERT_NE(BlColorBallGameUI::ins, nullptr);
    if (!PropertyManager::ins)
      session->engine().scene().CreateObject("PropertyManager")->AddComponent<PropertyManager>();
    Frame();
    ASSERT_NE(PropertyManager::ins, nullptr);
    PropertyManager::ins->isGetServerTime = true;
  }
};

// The look "lottery_ball_white" is pure white at its face; red balls are mostly red.
bool WhiteBallAt(const Png& png, Vec2 at) {
  return platform::test::Near(png.AtLogical(at), Color{1, 1, 1, 1}, 0.12f);
}

TEST_F(LotteryScreenshotTest, RestRunWinAndBackToTheBoard) {
  BlColorBallGameView* view = BlColorBallGameView::ins;
  BlColorBallGameUI* ui = BlColorBallGameUI::ins;
  {
    // A free play is ready: the board's lottery button wears its badge.
    auto png = Shot("board_badge");
    ASSERT_TRUE(png->ok());
    platform::Transform* tips = MainGameUI::ins->btnPowerBall->transform().Find("Tips");
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->gameObject().activeSelf());
  }
  MainGameUI::ins->btnPowerBall->onClick.Invoke();
  Run(2.0);
  ASSERT_EQ(GameManager::ins->currentGameViewType, GameViewType::BlColorBallGame);
  {
    auto png = Shot("rest");
    ASSERT_TRUE(png->ok());
    int seen = 0;
    for (platform::Transform* b : view->blColorBallPrefParent->children())
      if (WhiteBallAt(*png, ScreenOf(*b))) ++seen;
    EXPECT_GE(seen, view->whiteCount / 2) << "the drum's balls are drawn where they lie";
  }

  ui->btnPlay->onClick.Invoke();
  Run(4.5);
  ASSERT_TRUE(view->isRun);
  {
    auto png = Shot("run_wind");
    ASSERT_TRUE(png->ok());
    int aloft = 0;
    for (platform::Transform* b : view->blColorBallPrefParent->children())
      if (b->position().y > 0 && WhiteBallAt(*png, ScreenOf(*b))) ++aloft;
    EXPECT_GE(aloft, 3) << "balls drawn high in the drum, blown by the wind";
  }
  Run(4.6);
  {
    auto png = Shot("run_drawn_ball");
    ASSERT_TRUE(png->ok());
  }
  for (int i = 0; i < 60 * 20 && view->isRun; ++i) Frame();
  ASSERT_FALSE(view->isRun);
  ASSERT_EQ(PDM::BlColorBallProgress(), 1) << "the first scripted draw wins";
  Run(0.3);
  {
    auto png = Shot("after_win");
    ASSERT_TRUE(png->ok());
    EXPECT_FLOAT_EQ(ui->ProgressBalls[0]->color().a, 1) << "the first slot is lit";
    EXPECT_FLOAT_EQ(ui->ProgressBalls[1]->color().a, 0.5f);
  }
  Run(3.0);
  {
    auto png = Shot("refilled");
    ASSERT_TRUE(png->ok());
  }

  ui->btnBack->onClick.Invoke();
  Run(1.5);
  ASSERT_EQ(GameManager::ins->currentGameViewType, GameViewType::MainGame);
  {
    auto png = Shot("back_on_board");
    ASSERT_TRUE(png->ok());
    EXPECT_FLOAT_EQ(ui->Cg()->alpha(), 0);
  }
}

}  // namespace
}  // namespace Plonq::test
