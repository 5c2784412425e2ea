#include <gtest/gtest.h>

#include "ad_offers/BtnAdSliderManager.h"
#include "ad_offers/FlyGiftBox.h"
#include "ad_offers/UIAdDaoju.h"
#include "platform/ui/RectTransform.h"
#include "player_state/PlayerDataManager.h"
#include "shell/UIManager.h"
#include "tests/platform/render/render_test_util.h"
#include "tests/support/WindowSession.h"

namespace Plonq {
namespace {

using PDM = PlayerDataManager;
using platform::Color;
using platform::Vec2;
using plonq::test::WindowSessionTest;

// A point of the 1080x1920 canvas (from its centre, y up) in the 540x960 window's logical units.
Vec2 Logical(Vec2 canvas) { return {270 + canvas.x / 2, 480 + canvas.y / 2}; }

// The real game in a window (under Xvfb): the prop reward dialog for a gift-card piece, and the
// gift box rising over the board with the sliding money button out. PLONQ_KEEP_SHOTS=folder keeps
// the pictures.
class PanelsScreenshotTest : public WindowSessionTest {
 protected:
  void SetUp() override {
    plonq::test::WindowOptions options;
    // Money opens the rewards gate; the scratch cards' first video has unlocked the gift box.
    options.beforeLoading = [] {
      PDM::Money(560000);
      PDM::IsFlyBoxGiftOpen(true);
    };
    OpenWindow(2323, "props", options);
    if (IsSkipped() || HasFatalFailure()) return;
    hub = UIManager::ins;
    ASSERT_NE(hub, nullptr);
  }
  UIManager* hub = nullptr;
};

TEST_F(PanelsScreenshotTest, ThePropRewardDialogForAGiftCardPiece) {
  UIAdDaoju* dialog = hub->uiDaoju.get();
  ASSERT_NE(dialog, nullptr);
  dialog->SetInfo(DaojuType::Sphora);
  Run(0.6);
  ASSERT_TRUE(dialog->gameObject().activeSelf());
  auto png = Shot("prop_dialog_sphora");
  ASSERT_TRUE(png->ok());
  const Color claim = png->AtLogical(Logical({-150, -250}));
  EXPECT_GT(claim.g, claim.r + 0.2f) << "the green free-claim button: " << platform::test::ColorText(claim);
  const Color bar = png->AtLogical(Logical({-340, -80}));
  EXPECT_LT(bar.r + bar.g + bar.b, 1.0f)
      << "the dark progress bar, nearly empty: " << platform::test::ColorText(bar);
}

TEST_F(PanelsScreenshotTest, TheGiftBoxInFlightAndTheSlidingButton) {
  FlyGiftBox* box = hub->flyGiftBox.get();
  ASSERT_NE(box, nullptr);
  box->Fly();
  ASSERT_TRUE(box->isFly);
  ASSERT_NE(BtnAdSliderManager::ins, nullptr);
  BtnAdSliderManager::ins->Open();
  Run(12);
  auto png = Shot("giftbox_flying");
  ASSERT_TRUE(png->ok());
  const Vec2 at = box->GetComponent<platform::RectTransform>()->anchoredPosition();
  EXPECT_GT(at.y, -400) << "risen from the bottom";
  const Color c = png->AtLogical(Logical(at) + Vec2{-25, -25});
  EXPECT_GT(c.r, c.g + 0.3f) << "the pink gift box: " << platform::test::ColorText(c);
  EXPECT_TRUE(BtnAdSliderManager::ins->isClisk);
}

}  // namespace
}  // namespace Plonq
