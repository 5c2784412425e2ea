#include <gtest/gtest.h>

#include "ad_offers/AdDialogUI.h"
#include "ad_offers/BtnAdController.h"
#include "board/MainGameUI.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "shell/M_AdController.h"
#include "shell/SdkKeys.h"
#include "tests/ad_offers/AdStandIn.h"
#include "tests/shell/ShellTestSupport.h"

namespace Plonq {
namespace {

using PDM = PlayerDataManager;
using test::HubTest;
// Above the refill cap, so the board adds no balls of its own during a test.
constexpr int kBase = 1000;

// The prop dialog on the hub's board, without an ad network: no video is ever ready, so the
// outcome is reached by calling the dialog's own handlers.
class AdDialogTest : public HubTest {
 protected:
  void SetUp() override {
    Wake();
    Steps(1);
    adDialog->ladder.rows = {{1, 1, 10}, {2, 2, 12}, {3, 2, 15}, {4, 3, 18}, {5, 3, 20},
                             {6, 4, 22}, {7, 4, 25}, {8, 5, 28}, {9, 2, 30}, {10, 3, 40}};
    platform::GameObject* lv = scene().CreateObject("level_txt", &adDialog->transform());
    adDialog->level_txt = lv->AddComponent<platform::Text>();
    PDM::Ball(kBase);
  }
  ~AdDialogTest() override { MainGameUI::Isjili = false; }
  void Open(BtnAdType type, bool present = false) {
    hub->ShowAdDialogUI(type, "freeBall_click_plus", false, present);
    Steps(1);
    ASSERT_TRUE(adDialog->gameObject().activeSelf());
  }
  // Runs a claim to its close (1 s of slider, 2 s to the close).
  void Claim(bool money) {
    AdDialogUI* d = adDialog;
    if (money)
      d->OnBtnMoneyBuyBall();
    else
      d->OnBtnFreeBuyBall();
    Steps(4 * 60);
  }
};

TEST_F(AdDialogTest, AGetTapInBonusTimeOnlyCloses) {
  Open(BtnAdType::Rewardx2);
  MainGameUI::Isjili = true;
  adDialog->OnGetTap();
  EXPECT_FALSE(adDialog->busy);
  Steps(60);
  EXPECT_FALSE(adDialog->gameObject().activeSelf());
  EXPECT_EQ(PDM::TixianAdCount(), 0);
}

TEST_F(AdDialogTest, ADoubleTapStartsOneSpinnerAndTheVideoPaysOnce) {
  Open(BtnAdType::Rewardx2);
  adDialog->OnGetTap();
  adDialog->OnGetTap();
  EXPECT_TRUE(adDialog->busy);
  // A second outcome of the same video (a duplicated handler) pays nothing more.
  adDialog->AdComplete("AdDialogUI_Rewardx2");
  const int once = PDM::TixianAdCount();
  EXPECT_EQ(once, 1);
  EXPECT_EQ(PDM::TixianBuffCount(), 1);
  Steps(60);
  EXPECT_TRUE(offers->Rewardx2);
}

TEST_F(AdDialogTest, NoFillGrantsTenBallsWhileAdFreeGrantsLastElseJustStops) {
  for (int left : {1, 0}) {
    SCOPED_TRACE(left);
    PDM::Ball(kBase);
    PDM::NoAdGetBallCount(left);
    Open(BtnAdType::AddBall);
    adDialog->OnGetTap();
    Steps(4 * 60);
    EXPECT_FALSE(adDialog->busy);
    EXPECT_EQ(PDM::Ball() - kBase, left ? 10 : 0);
    EXPECT_EQ(PDM::NoAdGetBallCount(), left ? left - 1 : 0);
    EXPECT_EQ(adDialog->gameObject().activeSelf(), left == 0) << "closes after an ad-free grant only";
    adDialog->Close();
    Steps(60);
  }
}

TEST_F(AdDialogTest, ThePresentBallClosePaysFiveExactlyOnce) {
  Open(BtnAdType::AddBall, true);
  ASSERT_TRUE(adDialog->isBuy30BallClosePresentBall);
  adDialog->CloseBtnEvent();
  adDialog->CloseBtnEvent();
  Steps(60);
  EXPECT_EQ(PDM::Ball() - kBase, 5);
  EXPECT_FALSE(adDialog->gameObject().activeSelf());
}

TEST_F(AdDialogTest, TheFreeClaimPaysLevelOneAndAddsNoTixianCounts) {
  PDM::FreeVideoFiret(0);
  Open(BtnAdType::AddBall);
  Claim(false);
  EXPECT_EQ(PDM::Ball() - kBase, 10);
  EXPECT_EQ(PDM::FreeVideoFiret(), 1);
  EXPECT_EQ(PDM::TixianAdCount(), 0);
  EXPECT_EQ(PDM::TixianBuffCount(), 0);
  EXPECT_EQ(PDM::AdDialogeLevel(), 2) << "level 1 needs one claim";
  EXPECT_FALSE(adDialog->gameObject().activeSelf());
  // Used once per install.
  Open(BtnAdType::AddBall);
  adDialog->OnBtnFreeBuyBall();
  Steps(4 * 60);
  EXPECT_EQ(PDM::Ball() - kBase, 10);
}

TEST_F(AdDialogTest, AMoneyClaimNeedsTheWholePrice) {
  PDM::FreeVideoFiret(1);
  PDM::Money(49999);
  Open(BtnAdType::AddBall);
  adDialog->OnBtnMoneyBuyBall();
  Steps(2 * 60);
  EXPECT_EQ(PDM::Money(), 49999);
  EXPECT_EQ(PDM::Ball() - kBase, 0);
  EXPECT_TRUE(adDialog->gameObject().activeSelf());

  PDM::Money(50000);
  Claim(true);
  EXPECT_EQ(PDM::Money(), 0);
  EXPECT_EQ(PDM::Ball() - kBase, 10);
  EXPECT_EQ(PDM::TixianAdCount(), 1);
}

TEST_F(AdDialogTest, TheClaimThatFillsLevelNineShowsMaxAndPaysLevelNine) {
  PDM::FreeVideoFiret(1);
  PDM::AdDialogeLevel(9);
  PDM::AdDialogeSlider(1);
  Open(BtnAdType::AddBall);
  adDialog->SurperGiftAdComplete("AdDialogUI_AddBall");
  EXPECT_EQ(PDM::AdDialogeLevel(), 10);
  EXPECT_EQ(adDialog->level_txt->text(), "MAX");
  Steps(4 * 60);
  EXPECT_EQ(PDM::Ball() - kBase, 30);
  EXPECT_EQ(PDM::AdDialogeSlider(), 0);
}

TEST_F(AdDialogTest, AtTheTopLevelEveryThirdClaimWrapsTheSliderAndEachPaysLevelTen) {
  PDM::FreeVideoFiret(1);
  PDM::AdDialogeLevel(10);
  PDM::AdDialogeSlider(0);
  for (int claim = 1; claim <= 3; ++claim) {
    Open(BtnAdType::AddBall);
    adDialog->SurperGiftAdComplete("AdDialogUI_AddBall");
    Steps(4 * 60);
    EXPECT_EQ(PDM::AdDialogeLevel(), 10);
    EXPECT_EQ(PDM::AdDialogeSlider(), claim % 3);
  }
  EXPECT_EQ(PDM::Ball() - kBase, 120);
  EXPECT_EQ(AdDialogUI::SliderText(10, 3, 3), "MAX");
  EXPECT_EQ(AdDialogUI::SliderText(10, 2, 3), "2/3");
}

TEST_F(AdDialogTest, TheShippedLadderHasLevelsOneToTen) {
  std::string why;
  EXPECT_TRUE(LadderTable::Load().Valid(&why)) << why;
}

}  // namespace
}  // namespace Plonq

namespace Plonq {
namespace {

// The dialog with the modal ad stand-in behind the ad controller.
class AdSpinnerTest : public AdDialogTest {
 protected:
  void SetUp() override {
    ads.Install(engine, 1.2);
    AdDialogTest::SetUp();
    ctrl = ads.Start();
    ASSERT_TRUE(ctrl);
  }

  test::AdStandIn ads;
  M_AdController* ctrl = nullptr;
};

TEST_F(AdSpinnerTest, AVideoReadyAtTheThirdLoopIsShownOnceAndPaysOnce) {
  Open(BtnAdType::Rewardx2);
  adDialog->OnGetTap();
  ctrl->loadRewardedAd();  // ready 1.2 s after the tap, inside the third loop
  Steps(84);               // 1.4 s: still spinning
  EXPECT_EQ(ctrl->onRewardVideoComplete.count(), 0u);
  Steps(12);  // 1.6 s: the third loop has ended
  EXPECT_EQ(ctrl->onRewardVideoComplete.count(), 1u);
  EXPECT_EQ(ctrl->onRewardVideoError.count(), 1u);
  adDialog->OnGetTap();  // locked until the outcome
  Steps(4 * 60);
  EXPECT_EQ(ctrl->rv_from, "AdDialogUI_Rewardx2");
  // One video, one payment: the controller counts the view, the dialog its own once.
  EXPECT_EQ(PDM::TixianBuffCount(), 1);
  EXPECT_EQ(PDM::TixianAdCount(), 2);
  EXPECT_EQ(ctrl->onRewardVideoComplete.count(), 0u) << "both handlers go after the outcome";
  EXPECT_EQ(ctrl->onRewardVideoError.count(), 0u);
  EXPECT_TRUE(offers->Rewardx2);
  EXPECT_FALSE(adDialog->gameObject().activeSelf());
}

}  // namespace
}  // namespace Plonq
