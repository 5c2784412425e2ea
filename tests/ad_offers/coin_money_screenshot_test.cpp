#include <gtest/gtest.h>

#include <string>

#include "ad_offers/AdCoinUI.h"
#include "ad_offers/AdJiliAwardUI.h"
#include "ad_offers/AdMoneyUI.h"
#include "helpers/zell/nodes/Node_Position.h"
#include "platform/render/Renderer.h"
#include "player_state/PlayerDataManager.h"
#include "shell/UIManager.h"
#include "tests/platform/render/render_test_util.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/WindowSession.h"

namespace Plonq {
namespace {

using PDM = PlayerDataManager;
using plonq::test::WindowSessionTest;

// The real game in a window (under Xvfb): the coin dialog, the money dialog (free and paid forms)
// and the award wheel sweeping, then after a video stopped it. PLONQ_KEEP_SHOTS=folder keeps the
// pictures.
class CoinMoneyScreenshotTest : public WindowSessionTest {
 protected:
  void SetUp() override {
    plonq::test::WindowOptions o;
    // Money opens the rewards gate; the cash-out tip names the first ladder row.
    o.beforeLoading = [] { PDM::Money(126500); };
    OpenWindow(2323, "reward", o);
    if (IsSkipped() || HasFatalFailure()) return;
    hub = UIManager::ins;
    ASSERT_TRUE(hub && hub->adCoinUI && hub->adMoneyUI && hub->adJiliAwardUI);
  }
  // The shot is not one flat colour: something was drawn over the board.
  static void ExpectDrawn(const platform::test::Png& png) {
    ASSERT_TRUE(png.ok());
    const platform::Color a = png.AtLogical({270, 480});
    const platform::Color b = png.AtLogical({270, 200});
    EXPECT_FALSE(platform::test::Near(a, b, 0.01f))
        << platform::test::ColorText(a) << " vs " << platform::test::ColorText(b);
  }

  plonq::test::ScopedEnv locale{"LC_ALL", "en_US.UTF-8"};
  UIManager* hub = nullptr;
};

TEST_F(CoinMoneyScreenshotTest, TheCoinAndMoneyDialogs) {
  if (IsSkipped() || HasFatalFailure()) return;
  hub->ShowAdCoinUI(800, "test");
  Run(2.3);
  ASSERT_TRUE(hub->adCoinUI->gameObject().activeSelf());
  EXPECT_TRUE(hub->adCoinUI->CloseButtonsShown());
  ExpectDrawn(*Shot("coin_dialog"));
  hub->adCoinUI->Close();
  Run(0.6);

  PDM::FreeVideoMoney(0);
  hub->ShowAdMoneyUI(25000, "test");
  Run(0.6);
  ASSERT_TRUE(hub->adMoneyUI->gameObject().activeSelf());
  ExpectDrawn(*Shot("money_dialog_free"));
  hub->adMoneyUI->Close();
  Run(0.6);

  PDM::FreeVideoMoney(4);
  hub->ShowAdMoneyUI(25000, "test");
  Run(2.3);
  EXPECT_TRUE(hub->adMoneyUI->CloseButtonsShown());
  ExpectDrawn(*Shot("money_dialog"));
}

TEST_F(CoinMoneyScreenshotTest, TheWheelSweepsThenStopsAndCountsUp) {
  if (IsSkipped() || HasFatalFailure()) return;
  AdJiliAwardUI* wheel = hub->adJiliAwardUI.get();
  wheel->Show(18340);
  Run(1.9);
  ExpectDrawn(*Shot("wheel_spinning"));
  Run(1.0);
  wheel->OnBtnFree();
  ASSERT_TRUE(wheel->waitingForVideo()) << "the ad stand-in had a video ready";
  const int index = wheel->rateIndex;
  for (int i = 0; i < 60 * 12 && wheel->waitingForVideo(); ++i) Frame();
  ASSERT_FALSE(wheel->waitingForVideo());
  Run(0.6);
  EXPECT_EQ(wheel->rateIndex, index) << "the stopped cell is the one paid";
  EXPECT_TRUE(wheel->paying());
  ExpectDrawn(*Shot("wheel_stopped"));
  Run(0.9);
  ExpectDrawn(*Shot("wheel_counting"));
  Run(2);
  EXPECT_FALSE(wheel->gameObject().activeSelf());
  EXPECT_EQ(wheel->payouts, 1);
}

}  // namespace
}  // namespace Plonq
