// The support pages, the reward list and the rating prompt on the screen of the whole game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "platform/engine/Time.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "reward_card/sdk/RewardSdkSettings.h"
#include "shell/Appraise.h"
#include "shell/AppraiseManager.h"
#include "shell/MoreUI.h"
#include "shell/RewardListUI.h"
#include "shell/SettingsUI.h"
#include "shell/UIManager.h"
#include "tests/platform/render/render_test_util.h"
#include "tests/support/RefusingLoopback.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/WindowSession.h"

namespace Plonq {
namespace {

using platform::test::Png;
using plonq::test::WindowOptions;
using plonq::test::WindowSessionTest;

// Opens each page in a running session and takes a named shot while it is on screen.
class PeripheryScreenTest : public WindowSessionTest {
 public:
  void SetUp() override {
    // The manager is a singleton, so rating state from an earlier test in this process would carry
    // over.
    Appraise::AppraiseManager::Instance().ResetForTest();
    WindowOptions options;
    options.epoch = 0;
    options.waitForLoading = false;
    options.settle = 0;
    // Points the reward SDK at the refusing loopback, so the session does not depend on a real
    // server.
    options.session = [this](plonq::SessionOptions& so) { so.rewardServer = refusing.Root(); };
    OpenWindow(7, "periphery", options);
    // A skip or fatal failure inside OpenWindow leaves just that function, so SetUp has to stop
    // here itself before it runs frames.
    if (IsSkipped() || HasFatalFailure()) return;
    RunFor(4.5);  // past the loading screen
    hub = UIManager::ins;
    ASSERT_NE(hub, nullptr);
  }
  void TearDown() override {
    // The window session ends first; the process-wide rating and reward settings are reset once it
    // no longer runs.
    WindowSessionTest::TearDown();
    Appraise::AppraiseManager::Instance().ResetForTest();
    Quenbrook::Sdk::Gift::RewardSdkSettings::Reset();
  }
  void RunFor(double seconds) {
    // Sums of 1/60 can land just below the target, and the small slack stops that from costing an
    // extra frame.
    const double end = platform::Time::time() + seconds - 1e-9;
    while (platform::Time::time() < end) session->Frame(1.0 / 60);
  }

  plonq::test::ScopedEnv locale{"LC_ALL", "en_US.UTF-8"};
  plonq::test::RefusingLoopback refusing;
  UIManager* hub = nullptr;
};

TEST_F(PeripheryScreenTest, MorePageSettingsPageRewardListAndRatingPrompt) {
  hub->ShowMoreUI();
  RunFor(0.6);
  ASSERT_NE(hub->moreUI.get(), nullptr);
  EXPECT_TRUE(Shot("more")->ok());

  hub->moreUI->btnSettings->onClick.Invoke();
  RunFor(0.6);
  ASSERT_NE(hub->settingsUI.get(), nullptr);
  EXPECT_TRUE(Shot("settings")->ok());
  hub->CloseAllDialogUI();
  RunFor(0.5);

  // The reward list already exists on the hub, so it is opened through its canvas group and not
  // through a Show method.
  hub->AniOpenOtherUI(hub->rewardListUI->Cg());
  RunFor(0.6);
  EXPECT_TRUE(Shot("reward_list")->ok());
  hub->rewardListUI->Close();
  RunFor(0.5);

  hub->ShowAppraise();
  RunFor(0.8);
  Appraise::Appraise* prompt = Appraise::Appraise::Instance();
  // The prompt is created after the request, so its instance is read after the frames have run.
  ASSERT_NE(prompt, nullptr);
  prompt->XingUpdate(3);  // four stars lit
  RunFor(0.1);
  EXPECT_TRUE(Shot("rating")->ok());
}

}  // namespace
}  // namespace Plonq
