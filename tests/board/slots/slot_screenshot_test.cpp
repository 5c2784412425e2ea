/*
 * Drives the real game in a window and judges the slot machine and the pipe by single pixels of
 * screenshots as well as by object state. SetUp opens the window and keeps the board's
 * SlotMachineManager for the tests. A test puts the game into a state, lets it run for a fixed
 * time, takes a shot, and turns a world position into a screen point to know which pixel to read.
 * The run times build on each other, so moving or shortening one shifts the later pictures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "board/MainGameUI.h"
#include "board/MainGameView.h"
#include "board/SlotMachineItem.h"
#include "board/SlotMachineManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "shell/M_SDK.h"
#include "tests/platform/render/render_test_util.h"
#include "tests/support/WindowSession.h"

namespace Plonq::test {
namespace {

using platform::Color;
using platform::Vec2;
using platform::test::Png;
using plonq::test::WindowSessionTest;

// The real game in a window (under Xvfb) with its slot machine: idle, spinning, and after a landing
// that shows its win display. PLONQ_KEEP_SHOTS=folder keeps the pictures.
class SlotScreenshotTest : public WindowSessionTest {
 protected:
  void SetUp() override {
    OpenWindow(777, "slot");
    // A skip or fatal failure inside OpenWindow only ends that function, so SetUp has to stop by
    // itself before it reads the singleton.
    if (IsSkipped() || HasFatalFailure()) return;
    machine = SlotMachineManager::ins;
    ASSERT_NE(machine, nullptr);
  }
  static Vec2 Screen(platform::Vec3 world) { return ScreenOf(world); }

  SlotMachineManager* machine = nullptr;
};

TEST_F(SlotScreenshotTest, TheMachineIdlesSpinsAndLandsOnAWin) {
  SlotMachine row;
  row.type = SlotMachineType::AllToBigMoney;
  row.probability = 1;
  row.img = "11-11-11";
  // One row with probability 1 leaves a single possible outcome: sprite 11 on all three reels,
  // which the last loop checks.
  machine->slot777Config = {{kSlot777ConfigKey, 10000000000LL, {row}}};
  const Vec2 body = Screen(machine->transform().position() + platform::Vec3{2.2f, 0, 0});
  {
    auto png = Shot("idle");
    ASSERT_TRUE(png->ok());
    const Color c = png->AtLogical(body);
    // Comparing two channels makes a white or grey pixel fail however bright it is.
    EXPECT_GT(c.r, c.g + 0.3f) << "the machine's red body: " << platform::test::ColorText(c);
  }
  machine->StartMachine();
  Run(1.0);
  {
    auto png = Shot("spinning");
    ASSERT_TRUE(png->ok());
    for (size_t i = 0; i < 3; ++i) EXPECT_GT(machine->slotMachineItems[i]->currentSpeed, 0) << i;
  }
  // The win display shows 1.5 s after the last reel's second.
  Run(5.15);
  {
    // The two runs put this picture 6.15 s of run time after StartMachine, 1.0 + 5.15.
    auto png = Shot("win");
    ASSERT_TRUE(png->ok());
    EXPECT_GT(machine->countDown->transform().localScale().x, 0.9f);
    const Vec2 banner = Screen(machine->win->transform().position() + platform::Vec3{-1.5f, 0, 0});
    const Color c = png->AtLogical(banner);
    EXPECT_GT(c.r, 0.8f) << "the yellow win banner: " << platform::test::ColorText(c);
    // Red alone would also let a pure red pixel pass.
    EXPECT_GT(c.g, 0.5f) << platform::test::ColorText(c);
  }
  for (size_t i = 0; i < 3; ++i) {
    SlotMachineItem* reel = machine->slotMachineItems[i].get();
    EXPECT_TRUE(reel->stopped()) << i;
    EXPECT_EQ(reel->lastSpriteTemp->sprite(), machine->ImgList[11]) << i;
  }
}

TEST_F(SlotScreenshotTest, ThePipeDropsGreenBallsOverTheBonusLook) {
  ASSERT_NE(MainGameView::ins, nullptr);
  ASSERT_TRUE(MainGameUI::bonusTimeLook);
  MainGameUI::bonusTimeLook(true);
  MainGameView::ins->GuanDaoShow();
  Run(3.2);
  auto png = Shot("bonus_pipe");
  ASSERT_TRUE(png->ok());
  EXPECT_GE(MainGameView::ins->pipeBallsDropped(), 3);
  // Read after the run, so the sampled point follows the pipe to where it has moved.
  const platform::Vec3 pipe = MainGameView::ins->GuanDao_tr->position();
  const Color c = png->AtLogical(Screen(pipe + platform::Vec3{0, -2.6f, 0}));
  EXPECT_GT(c.g, c.r + 0.2f) << "the green pipe is down: " << platform::test::ColorText(c);
}

}  // namespace
}  // namespace Plonq::test
