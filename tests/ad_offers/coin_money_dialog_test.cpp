#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ad_offers/AdCoinUI.h"
#include "ad_offers/AdJiliAwardUI.h"
#include "ad_offers/AdMoneyUI.h"
#include "ad_offers/BtnAdController.h"
#include "ad_offers/RewardDialogsScene.h"
#include "board/BigMoneyMgr.h"
#include "board/ObstacleController.h"
#include "board/ObstacleManager.h"
#include "helpers/zell/Pool.h"
#include "helpers/zell/entities/Button.h"
#include "helpers/zell/nodes/Node_Position.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "shell/M_AdController.h"
#include "shell/SdkKeys.h"
#include "shell/TipLayer.h"
#include "shell/TipMgr.h"
#include "tests/ad_offers/AdStandIn.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/Harness.h"

namespace Plonq {
namespace {

using PDM = PlayerDataManager;

// The hub with the coin and money dialogs and the award wheel as the scene builder makes them. Without
// an ad network no video is ever ready, so outcomes are reached through the dialogs' own handlers.
class CoinMoneyTest : public test::HubTest {
 protected:
  // The hub has to be awake before the dialogs are built onto it, and one step runs before their
  // pointers are read. The pointers are taken after Build because it replaces the dialogs the hub
  // held before.
  void SetUp() override {
    Wake();
    {
      // The inner block ends the build scope before the first step, so the scene is no longer in
      // building mode when frames start to run.
      platform::Scene::BuildScope build(scene());
      RewardDialogsScene::Build(scene(), hub);
    }
    Steps(1);
    coin = hub->adCoinUI.get();
    money = hub->adMoneyUI.get();
    wheel = hub->adJiliAwardUI.get();
    ASSERT_TRUE(coin && money && wheel);
    ASSERT_NE(coin, adCoin) << "the built dialogs replace the hub's bare ones";
  }
  // A failed ASSERT here leaves only this helper, not the calling test, which then carries on with
  // a dialog that is not open.
  void OpenMoney(int amount) {
    hub->ShowAdMoneyUI(amount, "test");
    Steps(1);
    ASSERT_TRUE(money->gameObject().activeSelf());
  }
  void OpenCoin(int amount) {
    hub->ShowAdCoinUI(amount, "test");
    Steps(1);
    ASSERT_TRUE(coin->gameObject().activeSelf());
  }
  // Looks at the button's own active flag, so a button under a hidden parent can still count as
  // shown. A null reference counts as hidden.
  static bool Shown(const platform::Ref<platform::Button>& b) { return b && b->gameObject().activeSelf(); }
  // Toasts up now with that text.
  static int Toasts(const std::string& text) {
    // Without a tip manager or its pool the answer is zero, the same as when no matching toast is
    // up.
    Zell::Platform::TipMgr* tips = Zell::Platform::TipMgr::Ins();
    if (!tips || !tips->poolTips) return 0;
    int n = 0;
    for (const auto& el : tips->poolTips->GetElements()) {
      auto* t = dynamic_cast<Zell::TiXian::TipLayer*>(el.get());
      if (t && t->states.create && t->txtTip && t->txtTip->text() == text) ++n;
    }
    return n;
  }

  // Borrowed from the hub in SetUp; the fixture does not own or delete them.
  AdCoinUI* coin = nullptr;
  AdMoneyUI* money = nullptr;
  AdJiliAwardUI* wheel = nullptr;
};

// A claim counter of 0 selects the free form. The first tap raises it to 1 and locks the button,
// so the second tap must neither raise it again nor pay another 2500. The cash-out counters stay
// at 0 because no video was watched.
TEST_F(CoinMoneyTest, TheFirstMoneyClaimIsFreeAndPaysOnceEvenOnADoubleTap) {
  PDM::FreeVideoMoney(0);
  const int64_t before = PDM::Money();
  OpenMoney(2500);
  EXPECT_TRUE(BigMoneyMgr::inBigMoneyUI);
  EXPECT_TRUE(Shown(money->btn_close)) << "the free claim keeps its close button";
  EXPECT_FALSE(Shown(money->btnNothanks));
  EXPECT_TRUE(money->freeLook->activeSelf());
  EXPECT_FALSE(money->adLook->activeSelf());

  money->OnBtnGet();
  money->OnBtnGet();
  EXPECT_EQ(PDM::FreeVideoMoney(), 1);
  EXPECT_FALSE(money->btn_get->interactable()) << "locked once the claim is used";
  RunFor(0.6);
  EXPECT_EQ(Toasts(AdMoneyUI::kNearCashOutTip), 1);
  RunFor(2);
  // The balance is read about 2.6 s after the taps, when the dialog has paid and closed.
  EXPECT_EQ(PDM::Money(), before + 2500);
  EXPECT_EQ(PDM::TixianBuffCount(), 0);
  EXPECT_EQ(PDM::TixianAdCount(), 0);
  EXPECT_EQ(PDM::FreeVideoMoney(), 1);
  EXPECT_TRUE(PDM::isGetFirstBigGift());
  EXPECT_FALSE(money->gameObject().activeSelf());
  EXPECT_FALSE(BigMoneyMgr::inBigMoneyUI);
  M_AdController* ads = M_AdController::Instance();
  ASSERT_NE(ads, nullptr);
  EXPECT_TRUE(ads->rv_from.empty()) << "no video was asked for";
}

TEST_F(CoinMoneyTest, APaidMoneyClaimCountsTowardCashOutAndTheToastStopsAfterNineClaims) {
  struct Case {
    int claimsBefore;
    int toasts;
  };
  // The counter before the claim decides the toast: with 1 or 8 earlier claims it still appears,
  // and with 9 the claim being made is the tenth and stays silent. The payment and the counters
  // behave alike in all three cases.
  for (const Case c : {Case{1, 1}, Case{8, 1}, Case{9, 0}}) {
    SCOPED_TRACE(c.claimsBefore);
    PDM::FreeVideoMoney(c.claimsBefore);
    const int buff = PDM::TixianBuffCount();
    const int64_t before = PDM::Money();
    OpenMoney(1000);
    EXPECT_FALSE(Shown(money->btn_close)) << "hidden for 2 s on a paid claim";
    EXPECT_TRUE(money->adLook->activeSelf());
    money->AdComplete("AdMoneyUI");
    // Both calls come in the same frame, before the dialog has had time to close, so the guard
    // against double payment cannot rely on the dialog being inactive.
    money->AdComplete("AdMoneyUI");  // a duplicated outcome pays nothing more
    RunFor(0.6);
    EXPECT_EQ(Toasts(AdMoneyUI::kNearCashOutTip), c.toasts);
    RunFor(3);
    EXPECT_EQ(PDM::Money(), before + 1000);
    EXPECT_EQ(PDM::TixianBuffCount(), buff + 1);
    EXPECT_EQ(PDM::FreeVideoMoney(), c.claimsBefore + 1);
    EXPECT_FALSE(money->gameObject().activeSelf());
  }
}

// The first bar is the current balance over the target, 50000 / 200000 = 0.25; the second adds the
// offered amount, 100000 / 200000 = 0.5. Texts show a thousandth of the stored units, so 50000
// reads as 50.00.
TEST_F(CoinMoneyTest, ProgressFillsTowardTheCashOutAmountAndATargetOfZeroShowsFull) {
  cashOut->curTipTiXianCount = 200000;
  PDM::Money(50000);
  OpenMoney(50000);
  EXPECT_FLOAT_EQ(money->imgBalance->fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(money->imgAll->fillAmount(), 0.5f);
  EXPECT_EQ(money->txtProgress->text(), "50.00/200.00");
  EXPECT_EQ(money->txtAddNum->text(), "$50.00");
  money->Close();
  RunFor(0.5);

  // A target of zero has no ratio to divide by, so both bars are full. The dialog was closed first
  // so that this opening computes its bars anew.
  cashOut->curTipTiXianCount = 0;
  OpenMoney(50000);
  EXPECT_FLOAT_EQ(money->imgBalance->fillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(money->imgAll->fillAmount(), 1.0f);
  // Fill clamps to the range 0 to 1: a negative balance gives an empty bar, and 500 of 100 gives a
  // full one.
  EXPECT_FLOAT_EQ(AdMoneyUI::Fill(-5, 100), 0.0f);
  EXPECT_FLOAT_EQ(AdMoneyUI::Fill(500, 100), 1.0f);
}

TEST_F(CoinMoneyTest, ACoinClaimPaysCountsAndRestartsTheAdButtonWhoeverOpenedIt) {
  const int coins = PDM::Coin();
  OpenCoin(900);
  EXPECT_EQ(coin->txtAddNum->text(), "900");
  // Set by hand to the state the claim must undo, so the later check shows a change and not a
  // default.
  offers->isLastGet = true;
  coin->OnBtnGet();
  coin->OnBtnGet();
  EXPECT_TRUE(coin->busy);
  EXPECT_FALSE(coin->btn_get->interactable());
  coin->AdComplete("AdCoinUI");
  coin->AdComplete("AdCoinUI");  // a duplicated outcome pays nothing more
  EXPECT_FALSE(offers->isLastGet) << "the offer cycle restarts";
  EXPECT_TRUE(offers->syncStartCountDownTimer);
  // Longer than the 3 s a search for a video lasts, so the spinner started by the tap has also run
  // out by now and must not have changed the payment.
  RunFor(3.5);
  EXPECT_EQ(PDM::Coin(), coins + 900);
  EXPECT_EQ(PDM::TixianBuffCount(), 1);
  EXPECT_EQ(PDM::TixianAdCount(), 1);
  EXPECT_FALSE(coin->gameObject().activeSelf());
}

// The first opening is closed after 1 s and the second starts about 1.5 s in. A timer left over
// from the first would reveal the buttons about 0.5 s into the second; the check at 1.2 s catches
// that, and the one at 2.1 s shows that the new timer does fire.
TEST_F(CoinMoneyTest, ReopeningWithinTwoSecondsHidesTheCloseButtonsForTwoSecondsOfTheNewOpening) {
  for (bool isCoin : {true, false}) {
    SCOPED_TRACE(isCoin ? "coin" : "money");
    PDM::FreeVideoMoney(1);
    // The cast gives both branches of the conditional a common type, since the two dialog classes
    // are siblings and do not convert to each other.
    AdAmountDialog* d = isCoin ? static_cast<AdAmountDialog*>(coin) : money;
    isCoin ? OpenCoin(100) : OpenMoney(100);
    RunFor(1.0);
    d->Close();
    RunFor(0.5);
    ASSERT_FALSE(d->gameObject().activeSelf());
    isCoin ? OpenCoin(100) : OpenMoney(100);
    RunFor(1.2);  // the first opening's 2 s are over
    EXPECT_FALSE(d->CloseButtonsShown());
    EXPECT_FALSE(Shown(d->btnNothanks));
    RunFor(0.9);
    EXPECT_TRUE(d->CloseButtonsShown());
    EXPECT_TRUE(Shown(d->btnNothanks));
    d->Close();
    RunFor(0.5);
  }
}

// The dialogs raise the same counter at different moments: opening the coin dialog takes it from 0
// to 1, opening the money dialog leaves it at 1, and closing that one makes it 2.
TEST_F(CoinMoneyTest, TheRatingCounterGrowsOncePerDialogAndTheFifthCloseAsksForTheRating) {
  PDM::FreeVideoMoney(1);
  PDM::UIGradeNum(0);
  OpenCoin(100);
  EXPECT_EQ(PDM::UIGradeNum(), 1) << "the coin dialog counts on opening";
  coin->Close();
  RunFor(0.5);
  OpenMoney(100);
  EXPECT_EQ(PDM::UIGradeNum(), 1);
  money->Close();
  RunFor(0.5);
  EXPECT_EQ(PDM::UIGradeNum(), 2) << "the money dialog counts on closing";
}

// The checks at 2.9 s and 3.1 s bracket the end of the search. A failed search must undo the lock
// and leave the claim counter at 2, or the next try would be treated as a later claim.
TEST_F(CoinMoneyTest, NoVideoInThreeSecondsPaysNothingAndLeavesTheDialogOpenForAnotherTry) {
  PDM::FreeVideoMoney(2);
  const int64_t before = PDM::Money();
  OpenMoney(1000);
  money->OnBtnGet();
  EXPECT_TRUE(money->loadingImage->activeSelf());
  EXPECT_FALSE(money->btn_close->interactable());
  RunFor(2.9);
  EXPECT_TRUE(money->busy) << "still spinning";
  RunFor(0.2);
  EXPECT_FALSE(money->busy);
  EXPECT_FALSE(money->loadingImage->activeSelf());
  EXPECT_TRUE(money->btn_get->interactable());
  EXPECT_TRUE(money->gameObject().activeSelf());
  EXPECT_EQ(PDM::Money(), before);
  EXPECT_EQ(PDM::FreeVideoMoney(), 2);
}

// The coin dialog is the one open, yet the hub's money call closes it too. The pause is set by
// hand first, so its release can be seen.
TEST_F(CoinMoneyTest, TheHubClosesBothDialogsReleasingTheAdButtonsHold) {
  offers->PauseSyncStartCountDown();
  OpenCoin(100);
  hub->CloseAdMoneyUI();
  EXPECT_FALSE(offers->pauseSyncStartCountDown);
  EXPECT_FALSE(BigMoneyMgr::inBigMoneyUI);
  RunFor(0.5);
  EXPECT_FALSE(coin->gameObject().activeSelf());
}

// Pointer positions to cells, award x rate, and the count-up step.
TEST(AwardWheelRules, PointerCellsTargetsAndSteps) {
  struct Cell {
    float x;
    int index;
  };
  // The track runs from -420 to 420 in five cells of 168, and a boundary belongs to the cell on
  // its right. For example (84 + 420) / 168 = 3 gives cell 3, while 83.9 still gives 2. The right
  // end would compute to 5 and is held at 4, as are positions beyond either end.
  for (const Cell c : {Cell{-420, 0}, Cell{-252.1f, 0}, Cell{-252, 1}, Cell{0, 2}, Cell{83.9f, 2},
                       Cell{84, 3}, Cell{419.9f, 4}, Cell{420, 4}, Cell{-500, 0}, Cell{500, 4}})
    EXPECT_EQ(AdJiliAwardUI::RateIndex(c.x), c.index) << c.x;
  EXPECT_EQ(AdJiliAwardUI::Target(10000, 2.7f), 27000);
  // The step is a fiftieth of the gain: (27000 - 10000) / 50 = 340.
  EXPECT_EQ(AdJiliAwardUI::Step(10000, 27000), 340);
  // 10001 x 2.2 is 22002.2, and the fraction is dropped.
  EXPECT_EQ(AdJiliAwardUI::Target(10001, 2.2f), 22002);
  // A pot far above any bonus time keeps every unit.
  EXPECT_EQ(AdJiliAwardUI::Target(2'000'000'001, 2.7f), 5'400'000'002);
  // 20 / 50 is 0 in whole numbers, which would never reach the target, so the step is raised to 1.
  EXPECT_EQ(AdJiliAwardUI::Step(20, 40), 1) << "a gain below 50 still counts";
  // A whole rate is written without a decimal part.
  EXPECT_EQ(AdJiliAwardUI::RateText(2.0f), "x2");
  EXPECT_EQ(AdJiliAwardUI::RateText(2.2f), "x2.2");
  EXPECT_EQ(AdJiliAwardUI::RateText(3.0f), "x3");
}

// With 3.0 barred from the last place, 4 x 24 = 96 orders remain. Two hundred fixed seeds check
// the bar, and the set shows that the result really varies. Comparing floats exactly works here
// because the values are only moved, never computed.
TEST(AwardWheelRules, TheShuffleNeverPutsTheLastRateLast) {
  const std::vector<float> rates{2.0f, 2.2f, 2.4f, 2.7f, 3.0f};
  std::set<std::vector<float>> orders;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    platform::Random::Seed(seed);
    std::vector<float> out = AdJiliAwardUI::ListRandom(rates);
    EXPECT_NE(out.back(), 3.0f) << "seed " << seed;
    std::vector<float> sorted = out;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, rates) << "a permutation";
    orders.insert(out);
  }
  EXPECT_GT(orders.size(), 10u);
  platform::Random::Seed(7);
  const auto a = AdJiliAwardUI::ListRandom(rates);
  platform::Random::Seed(7);
  EXPECT_EQ(AdJiliAwardUI::ListRandom(rates), a) << "the seed fixes the order";
}

// The two phases are the wait for the close button and the payout. The close button is still
// absent after two frames and 2.5 s, and present 0.3 s later.
TEST_F(CoinMoneyTest, TheWheelPaysAwardTimesTheStoppedRateOnceAndHoldsTheAdButtonUntilClosed) {
  const int64_t before = PDM::Money();
  const int bonusAwards = cashOut->GameData->BonusTimeNum.Value();
  wheel->Show(10000);
  EXPECT_TRUE(offers->pauseSyncStartCountDown);
  Steps(2);
  EXPECT_EQ(wheel->txtNum->text(), "10.00");
  EXPECT_FALSE(wheel->btnClose->gameObject().activeSelf());
  RunFor(2.5);
  EXPECT_FALSE(wheel->btnClose->gameObject().activeSelf()) << "absent for 2.6 s";
  RunFor(0.3);
  EXPECT_TRUE(wheel->btnClose->gameObject().activeSelf());
  // A second Show while open changes only the award and the hold.
  wheel->Show(10000);
  EXPECT_TRUE(wheel->btnClose->gameObject().activeSelf());

  // The shuffled order is replaced by a known one, and index 2 then picks 2.7: 10000 x 2.7 =
  // 27000. Both must be set before AdComplete, which works out the target from them.
  wheel->rateLst = {2.0f, 2.2f, 2.7f, 2.4f, 3.0f};
  wheel->rateIndex = 2;
  wheel->AdComplete("AdJiliAwardUI");
  wheel->AdComplete("AdJiliAwardUI");
  EXPECT_EQ(wheel->targetAwardNum, 27000);
  EXPECT_EQ(wheel->addStep, 340);
  EXPECT_FALSE(wheel->btnFree->IsInteractable());
  RunFor(2.3);
  EXPECT_TRUE(offers->pauseSyncStartCountDown);
  EXPECT_EQ(wheel->txtNum->text(), "27.00") << "counted up to the target";
  EXPECT_FALSE(wheel->isStartChange);
  RunFor(1.0);
  EXPECT_FALSE(wheel->gameObject().activeSelf());
  EXPECT_FALSE(offers->pauseSyncStartCountDown);
  RunFor(3);  // the big money lands with its icons
  EXPECT_EQ(PDM::Money(), before + 27000);
  EXPECT_EQ(cashOut->GameData->BonusTimeNum.Value(), bonusAwards + 1);
  EXPECT_EQ(wheel->payouts, 1);
}

// From 20 at rate 2.0 the target is 40, reached in steps of 1. The second opening starts at 5000,
// far above that old target, so leftover counting state would show up as a changed award.
TEST_F(CoinMoneyTest, ASmallGainEndsAtItsTargetAndTheNextOpeningCountsTowardItsOwn) {
  wheel->Show(20);
  Steps(2);
  wheel->rateLst = {2.0f, 2.2f, 2.4f, 2.7f, 3.0f};
  wheel->rateIndex = 0;
  wheel->AdComplete("AdJiliAwardUI");
  RunFor(4);
  EXPECT_EQ(wheel->awardNum, 40);
  EXPECT_FALSE(wheel->isStartChange);
  EXPECT_FALSE(wheel->gameObject().activeSelf());

  wheel->Show(5000);
  RunFor(1);
  EXPECT_EQ(wheel->awardNum, 5000);
  EXPECT_EQ(wheel->txtNum->text(), "5.00");
}

TEST_F(CoinMoneyTest, WithoutAVideoTheWheelKeepsSweepingAndDecliningPaysNothing) {
  const int64_t before = PDM::Money();
  wheel->Show(8000);
  RunFor(1.0);
  Zell::Node* pointer = wheel->nodePointer.get();
  ASSERT_NE(pointer, nullptr);
  // The pointer must not freeze on a failed request, because the wheel stops only while a video is
  // pending. The positions before and after 0.3 s prove that it still moves.
  wheel->OnBtnFree();  // no video ready: a toast, and the pointer goes on
  EXPECT_FALSE(wheel->waitingForVideo());
  const float x0 = Zell::Node_Position::GetPositionX(pointer);
  RunFor(0.3);
  EXPECT_NE(Zell::Node_Position::GetPositionX(pointer), x0);
  EXPECT_EQ(Toasts("Ads loading failed, Please try again later."), 1);
  wheel->OnBtnClose();
  RunFor(1);
  EXPECT_FALSE(wheel->gameObject().activeSelf());
  EXPECT_FALSE(offers->pauseSyncStartCountDown);
  EXPECT_EQ(PDM::Money(), before);
}

}  // namespace
}  // namespace Plonq

namespace Plonq {
namespace {

// The dialogs with the ad stand-in behind the ad controller: interstitials and videos fill.
class CoinMoneyAdsTest : public CoinMoneyTest {
 protected:
  void SetUp() override {
    ads.Install(engine, 0.2);
    CoinMoneyTest::SetUp();
    ctrl = ads.Start();
    ASSERT_TRUE(ctrl);
    ctrl->loadInterstitial();
    ctrl->loadRewardedAd();
    RunFor(0.5);
    ASSERT_TRUE(ctrl->IsInterstitialVideoReady());
  }

  test::AdStandIn ads;
  M_AdController* ctrl = nullptr;
};

// The money dialog and the wheel share one counter of declines, so the third decline brings the
// interstitial even though the wheel made the second. The 2.1 s waits let the hidden close buttons
// appear first.
TEST_F(CoinMoneyAdsTest, EveryThirdNoThanksShowsTheInterstitialCountedWithTheWheelButNotTheCoinDialog) {
  PDM::FreeVideoMoney(1);
  ctrl->nothankAdInv = 0;
  OpenCoin(100);
  RunFor(2.1);
  coin->CloseBtnEvent();
  EXPECT_EQ(ctrl->nothankAdInv, 0) << "the coin dialog's close never counts";
  RunFor(0.5);

  OpenMoney(100);
  RunFor(2.1);
  money->CloseBtnEvent();  // 1
  RunFor(0.5);
  EXPECT_FALSE(money->gameObject().activeSelf());
  wheel->Show(100);
  RunFor(3);
  wheel->OnBtnClose();  // 2
  RunFor(1);
  EXPECT_FALSE(wheel->gameObject().activeSelf());

  OpenMoney(100);
  RunFor(2.1);
  money->CloseBtnEvent();  // 3: the interstitial first
  RunFor(1.0);
  EXPECT_EQ(ctrl->iv_from, "nothank");
  EXPECT_TRUE(money->gameObject().activeSelf()) << "closes when the interstitial ends";
  RunFor(2.0);
  EXPECT_FALSE(money->gameObject().activeSelf());
}

// The placement recorded by the controller shows who asked for the video. After the outcome the
// completion handler must be gone, or the next video, whoever requested it, would pay this dialog
// again.
TEST_F(CoinMoneyAdsTest, AWatchedVideoPaysTheMoneyDialogOnce) {
  PDM::FreeVideoMoney(3);
  const int64_t before = PDM::Money();
  OpenMoney(1500);
  money->OnBtnGet();
  RunFor(0.6);  // the first loop finds the video ready
  EXPECT_EQ(ctrl->rv_from, "AdMoneyUI");
  money->OnBtnGet();  // locked until the outcome
  RunFor(7);
  EXPECT_EQ(PDM::Money(), before + 1500);
  EXPECT_EQ(PDM::TixianBuffCount(), 1);
  EXPECT_EQ(PDM::TixianAdCount(), 2) << "the controller's count and the dialog's own";
  EXPECT_EQ(ctrl->onRewardVideoComplete.count(), 0u);
  EXPECT_FALSE(money->gameObject().activeSelf());
}

}  // namespace
}  // namespace Plonq

namespace Plonq {
namespace {

// In the real game: the big cells open their dialogs (the gate open through money held), and a watched
// video pays the dialog's amount.
TEST(RewardDialogsInTheGame, BigCellsOpenTheirDialogsAndAVideoPaysThem) {
  // A new harness for each cell type starts the game afresh, so the first round's dialog and
  // counters do not carry over.
  for (ObstacleType type : {ObstacleType::bigCoin, ObstacleType::bigbigMoney}) {
    SCOPED_TRACE(static_cast<int>(type));
    plonq::test::Harness h;
    // Set before the game runs: any money held opens the gate, and a claim counter of 1 puts the
    // money dialog in its paid form.
    PDM::Money(1);
    PDM::FreeVideoMoney(1);
    h.RunFor(8);
    UIManager* hub = UIManager::ins;
    ASSERT_TRUE(hub && !ObstacleManager::obstacleList.empty());
    AdAmountDialog* dialog = type == ObstacleType::bigCoin ? static_cast<AdAmountDialog*>(hub->adCoinUI.get())
                                                           : hub->adMoneyUI.get();
    ASSERT_NE(dialog, nullptr);
    ObstacleController* cell = ObstacleManager::obstacleList.front();
    cell->setObstacleType(type);
    cell->Hit(nullptr);
    h.Step(2);
    ASSERT_TRUE(dialog->gameObject().activeSelf());
    EXPECT_TRUE(BigMoneyMgr::inBigMoneyUI);
    // The game chooses the amount, so it is read from the dialog. The balances are taken after
    // opening and before the outcome, which leaves the payment as the expected difference.
    const int amount = dialog->addNum;
    EXPECT_GT(amount, 0);
    const int coins = PDM::Coin();
    const int64_t money = PDM::Money();
    dialog->AdComplete(dialog->Placement());
    h.RunFor(5);
    EXPECT_FALSE(dialog->gameObject().activeSelf());
    if (type == ObstacleType::bigCoin) {
      EXPECT_EQ(PDM::Coin(), coins + amount);
    } else {
      EXPECT_EQ(PDM::Money(), money + amount);
    }
  }
}

}  // namespace
}  // namespace Plonq
