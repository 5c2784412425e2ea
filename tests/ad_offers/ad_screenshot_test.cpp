#include <gtest/gtest.h>

#include <string>

#include "ad_offers/AdDialogUI.h"
#include "ad_offers/BtnAdController.h"
#include "player_state/PlayerDataManager.h"
#include "shell/UIManager.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/WindowSession.h"

namespace Plonq {
namespace {

using PDM = PlayerDataManager;
using plonq::test::WindowSessionTest;

// The real game in a window (under Xvfb): the ad button counting down, a prop dialog, the ad
// stand-in playing its video and the free-balls ladder. PLONQ_KEEP_SHOTS=folder keeps the pictures.
class AdScreenshotTest : public WindowSessionTest {
 protected:
  void SetUp() override {
    plonq::test::WindowOptions o;
    o.settle = 0;
    OpenWindow(2121, "ad", o);
  }

  plonq::test::ScopedEnv locale{"LC_ALL", "en_US.UTF-8"};
};

TEST_F(AdScreenshotTest, TheButtonTheDialogTheVideoAndTheLadder) {
  if (IsSkipped() || HasFatalFailure()) return;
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
