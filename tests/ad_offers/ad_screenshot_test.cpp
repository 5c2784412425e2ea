#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ad_offers/AdDialogUI.h"
#include "ad_offers/BtnAdController.h"
#include "app/GameSession.h"
#include "platform/engine/Time.h"
#include "platform/render/Renderer.h"
#include "player_state/PlayerDataManager.h"
#include "shell/M_SDK.h"
#include "shell/UIManager.h"
#include "tests/platform/render/render_test_util.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace Plonq {
namespace {

using PDM = PlayerDataManager;
constexpr double kFrame = 1.0 / 60;

// The real game in a window (under Xvfb): the ad button counting down, a prop dialog, the ad
// stand-in playing its video and the free-balls ladder.
class AdScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::Renderer::DisplayAvailable())
      GTEST_SKIP() << "no display (run under xvfb-run for this one)";
    static const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    ASSERT_TRUE(videoUp);
    plonq::SessionOptions so;
    so.headless = false;
    so.mute = true;
    so.seed = 2121;
    so.dataDir = dir.path().string();
    session = std::make_unique<plonq::GameSession>(so);
    std::string error;
    ASSERT_TRUE(session->Start(&error)) << error;
    for (int i = 0; i < 60 * 20 && !M_SDK::LoadingScreenGone(); ++i) session->Frame(kFrame);
    ASSERT_TRUE(M_SDK::LoadingScreenGone());
  }
  void TearDown() override { session.reset(); }
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) session->Frame(kFrame);
  }
  void Shot(const std::string& name) { platform::test::TakeShot(*session->renderer(), "ad_" + name); }

  plonq::test::ScopedEnv locale{"LC_ALL", "en_US.UTF-8"};
  plonq::test::TempDir dir{"ad-shots"};
  std::unique_ptr<plonq::GameSession> session;
};

TEST_F(AdScreenshotTest, TheButtonTheDialogTheVideoAndTheLadder) {
  PDM::Money(560000);  // money opens the rewards gate
  Run(5);
  BtnAdController* ad = BtnAdController::ins;
  ASSERT_TRUE(ad && ad->currentAdButton);
  EXPECT_TRUE(ad->shown);
  Shot("button_countdown");

  UIManager* hub = UIManager::ins;
  ASSERT_TRUE(hub && hub->adDialogUI);
  hub->ShowAdDialogUI(BtnAdType::Rewardx2, "", false, false);
  Run(0.6);
  ASSERT_TRUE(hub->adDialogUI->gameObject().activeSelf());
  Shot("prop_dialog");
  hub->adDialogUI->OnGetTap();
  Run(2.0);
  Shot("video_playing");
  Run(8);
  EXPECT_FALSE(hub->adDialogUI->gameObject().activeSelf());

  hub->ShowAdDialogUI(BtnAdType::AddBall, "freeBall_click_plus", false, false);
  Run(0.6);
  Shot("ladder");
}

}  // namespace
}  // namespace Plonq
