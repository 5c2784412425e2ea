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
#include "tests/support/TempDir.h"

namespace Plonq::test {
namespace {

using platform::Color;
using platform::Vec2;
using platform::test::Png;

constexpr double kFrame = 1.0 / 60;

// The real game in a window (under Xvfb) with its slot machine: idle, spinning, and after a landing
// that shows its win display. PLONQ_KEEP_SHOTS=folder keeps the pictures.
class SlotScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::Renderer::DisplayAvailable())
      GTEST_SKIP() << "no display (run under xvfb-run for this one)";
    static const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    ASSERT_TRUE(videoUp);
    plonq::SessionOptions so;
    so.headless = false;
    so.mute = true;
    so.seed = 777;
    so.dataDir = dir.path().string();
    session = std::make_unique<plonq::GameSession>(so);
    std::string error;
    ASSERT_TRUE(session->Start(&error)) << error;
    ASSERT_TRUE(session->renderer() && session->renderer()->windowed()) << "no window opened";
    platform::Time::SetEpochAtStart(1798761600);
    for (int i = 0; i < 60 * 20 && !M_SDK::LoadingScreenGone(); ++i) Frame();
    ASSERT_TRUE(M_SDK::LoadingScreenGone()) << "the loading screen stayed";
    Run(1.0);
    machine = SlotMachineManager::ins;
    ASSERT_NE(machine, nullptr);
  }
  void TearDown() override { session.reset(); }

  void Frame() { session->Frame(kFrame); }
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) Frame();
  }
  std::unique_ptr<Png> Shot(const std::string& name) {
    return platform::test::TakeShot(*session->renderer(), "slot_" + name);
  }
  static Vec2 Screen(platform::Vec3 world) {
    return platform::Camera::main()->WorldToScreenPoint({world.x, world.y});
  }

  plonq::test::TempDir dir{"slot-shots"};
  std::unique_ptr<plonq::GameSession> session;
  SlotMachineManager* machine = nullptr;
};

TEST_F(SlotScreenshotTest, TheMachineIdlesSpinsAndLandsOnAWin) {
  SlotMachine row;
  row.type = SlotMachineType::AllToBigMoney;
  row.probability = 1;
  row.img = "11-11-11";
  machine->slot777Config = {{kSlot777ConfigKey, 10000000000LL, {row}}};
  const Vec2 body = Screen(machine->transform().position() + platform::Vec3{2.2f, 0, 0});
  {
    auto png = Shot("idle");
    ASSERT_TRUE(png->ok());
    const Color c = png->AtLogical(body);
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
    auto png = Shot("win");
    ASSERT_TRUE(png->ok());
    EXPECT_GT(machine->countDown->transform().localScale().x, 0.9f);
    const Vec2 banner = Screen(machine->win->transform().position() + platform::Vec3{-1.5f, 0, 0});
    const Color c = png->AtLogical(banner);
    EXPECT_GT(c.r, 0.8f) << "the yellow win banner: " << platform::test::ColorText(c);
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
  const platform::Vec3 pipe = MainGameView::ins->GuanDao_tr->position();
  const Color c = png->AtLogical(Screen(pipe + platform::Vec3{0, -2.6f, 0}));
  EXPECT_GT(c.g, c.r + 0.2f) << "the green pipe is down: " << platform::test::ColorText(c);
}

}  // namespace
}  // namespace Plonq::test
