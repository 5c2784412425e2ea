/*
 * Photographs bonus time in a real window at three moments: the meter at 2/3, the run under way
 * and the board afterwards. Checks before or around the shots confirm that the game is in the
 * state the picture is meant to show.
 */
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
#include "tests/support/WindowSession.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
using plonq::test::WindowOptions;
using plonq::test::WindowSessionTest;

// The real game in a window (under Xvfb): the meter at 2/3, bonus time under way, the board after.
class BonusScreenshotTest : public WindowSessionTest {
 protected:
  void SetUp() override {
    WindowOptions options;
    options.beforeLoading = [] {
      PDM::Money(1);  // a player with money: the cash features are on
      PDM::MainGameGuideProgress(1);
    };
    options.settle = 4;
    OpenWindow(5, "bonus", options);
    // A skip or fatal failure inside OpenWindow returns only from OpenWindow, so SetUp has to stop
    // here itself.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NE(MainGameUI::ins, nullptr);
  }
  void TearDown() override {
    // The hook is static and captures a local of the test by reference, so it must not outlive the
    // test.
    MainGameUI::bonusAwardWheel = nullptr;
    WindowSessionTest::TearDown();
  }
  int GreenBalls() {
    int n = 0;
    for (BallController* b : session->engine().scene().FindObjectsOfType<BallController>())
      if (b->GetBallType() == BallType::Green) ++n;
    return n;
  }
};

TEST_F(BonusScreenshotTest, TheMeterFillsThenBonusTimeRunsAndTheBoardComesBack) {
  MainGameUI* ui = MainGameUI::ins;
  ui->SliderUpdate(1);
  ui->SliderUpdate(1);
  Run(0.5);
  EXPECT_EQ(ui->numtxt_txtpro->text(), "2/3");
  Shot("meter_2_of_3");

  ui->SliderUpdate(1);
  // 2.2 s of opening, then 6.5 s into the countdown.
  Run(2.2 + 6.5);
  EXPECT_TRUE(MainGameUI::Isjili);
  EXPECT_TRUE(ui->jiLi->activeSelf());
  EXPECT_GT(GreenBalls(), 0);
  // During bonus time this goes into the pot. Balls may add more, so the final check asks for at
  // least 250.
  GameManager::ins->AddMoney(250, false, "test", 1);
  Run(0.5);
  Shot("in_progress");

  int32_t paid = -1;
  MainGameUI::bonusAwardWheel = [&paid](int32_t pot) { paid = pot; };
  // About 23 s of the countdown remain; the rest covers the delay before the wheel.
  Run(30);
  EXPECT_FALSE(MainGameUI::Isjili);
  EXPECT_GE(paid, 250);
  Run(2);
  EXPECT_FALSE(ui->jiLi->activeSelf());
  Shot("after");
}

}  // namespace
}  // namespace Plonq::test
