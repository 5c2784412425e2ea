#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_offers/AdPanelsScene.h"
#include "ad_offers/SureToWinUI.h"
#include "ad_offers/UIAdDaoju.h"
#include "ad_offers/UIJiLi.h"
#include "board/BigMoneyMgr.h"
#include "board/BottomSlotsManager.h"
#include "board/SlotMachineManager.h"
#include "framework/core/Vanta.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/records/GameData.h"
#include "shell/M_AdController.h"
#include "shell/SdkKeys.h"
#include "tests/ad_offers/AdStandIn.h"
#include "tests/shell/ShellTestSupport.h"

namespace Plonq {
namespace {

using PDM = PlayerDataManager;
using test::HubTest;

// The prop reward dialog on the hub's board with the cash-out record loaded; no ad network, so a
// paid claim without a video does nothing and the video's outcome is reached by the handlers.
class PropRewardTest : public HubTest {
 protected:
  // Gives the dialog just the widgets these tests read or press: the progress text, the claim
  // button and the two closes. The record must be loaded by the end, because data() dereferences
  // it unchecked.
  void SetUp() override {
    Wake();
    platform::GameObject* t = scene().CreateObject("TxtProgress_txt", &daoju->transform());
    daoju->TxtProgress_txt = t->AddComponent<platform::Text>();
    platform::GameObject* b = scene().CreateObject("Adbtns_btn", &daoju->transform());
    b->AddComponent<platform::RectTransform>();
    daoju->Adbtns_btn = b->AddComponent<platform::Button>();
    for (auto* field : {&daoju->Close_btn, &daoju->btnNothanks}) {
      platform::GameObject* c = scene().CreateObject("close", &daoju->transform());
      *field = c->AddComponent<platform::Button>();
    }
    Steps(2);
    ASSERT_TRUE(cashOut->GameData);
  }
  // The hooks and bonusGiftBox are static and outlive the scene, so one left set would carry over
  // into the next test of the process.
  ~PropRewardTest() override {
    BottomSlotsManager::ResetHooks();
    SlotMachineManager::ResetHooks();
    MainGameUI::bonusGiftBox = nullptr;
  }
  Data::GameData& data() { return *cashOut->GameData; }
  // Returns a copy, so a later claim cannot change a vector already taken. The slots run Sphora,
  // Amazon, Moneybar, GoldBrick.
  std::vector<int> claims() { return *data().daojuNum.Value(); }
  bool open() const { return daoju->gameObject().activeSelf(); }
  // The close fades the dialog before it goes inactive; 30 frames make 0.5 s, which outlasts the
  // fade. A SetInfo before that would be refused as already open.
  void Close() {
    daoju->CloseBtnOnClick();
    Steps(30);
  }
};

TEST_F(PropRewardTest, EachKindsFirstClaimIsFreeAndCountsOnlyItsOwnKind) {
  struct Case {
    DaojuType type;
    std::vector<int> after;
    int secondVideoNum;
  };
  // The cases share one record and run in this order, so the expected counts add up: the third
  // case expects {1, 1, 1, 0} because the first two kinds have claimed already. Reordering the
  // rows means recomputing each `after`.
  const std::vector<Case> cases = {{DaojuType::Sphora, {1, 0, 0, 0}, 1},
                                   {DaojuType::Amazon, {1, 1, 0, 0}, 1},
                                   {DaojuType::Moneybar, {1, 1, 1, 0}, 1},
                                   {DaojuType::GoldBrick, {1, 1, 1, 1}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Taken afresh for each case, since the totals carry over and only the difference shows what
    // this claim paid.
    const int sephora = data().sephoraNum.Value(), amazon = data().amazonNum.Value();
    const int bar = data().moneyBarNum.Value(), wood = PDM::GoldWood();
    daoju->SetInfo(c.type);
    ASSERT_TRUE(open());
    EXPECT_TRUE(BigMoneyMgr::inBigMoneyUI);
    EXPECT_EQ(daoju->videoNum, 0) << "a kind's first claim is free whatever the other kinds did";
    EXPECT_GE(daoju->randomMoney, 25000);
    EXPECT_LE(daoju->randomMoney, 39999);
    daoju->AdBtnsOnClick();
    daoju->AdBtnsOnClick();  // a second tap while the dialog fades pays nothing more
    EXPECT_EQ(claims(), c.after);
    EXPECT_EQ(PDM::TixianBuffCount(), 0) << "a free claim is no video";
    // The two card kinds pay the dialog's random amount, the other two a single piece. All four
    // totals are checked each time, so a payment to the wrong kind shows up as well.
    EXPECT_EQ(data().sephoraNum.Value() - sephora, c.type == DaojuType::Sphora ? daoju->randomMoney : 0);
    EXPECT_EQ(data().amazonNum.Value() - amazon, c.type == DaojuType::Amazon ? daoju->randomMoney : 0);
    EXPECT_EQ(data().moneyBarNum.Value() - bar, c.type == DaojuType::Moneybar ? 1 : 0);
    EXPECT_EQ(PDM::GoldWood() - wood, c.type == DaojuType::GoldBrick ? 1 : 0);
    Steps(30);
    EXPECT_FALSE(open());
    EXPECT_FALSE(BigMoneyMgr::inBigMoneyUI) << "the flag goes with the dialog";

    // The next claim of the kind takes a video; without one the tap changes nothing.
    daoju->SetInfo(c.type);
    ASSERT_TRUE(open());
    EXPECT_EQ(daoju->videoNum, c.secondVideoNum);
    // A gold brick has videoNum 0 on its second opening too, so it has no paid claim to try and is
    // just closed.
    if (c.secondVideoNum > 0) {
      daoju->AdBtnsOnClick();
      EXPECT_EQ(claims(), c.after);
      EXPECT_TRUE(open());
      EXPECT_FALSE(daoju->Close_btn->gameObject().activeSelf()) << "a paid claim hides the closes for 2 s";
      RunFor(2.1);
      EXPECT_TRUE(daoju->Close_btn->gameObject().activeSelf());
      EXPECT_TRUE(daoju->btnNothanks->gameObject().activeSelf());
    }
    Close();
  }
}

TEST_F(PropRewardTest, ClaimsAreSavedAtOnceAndSurviveAReload) {
  daoju->SetInfo(DaojuType::Amazon);
  daoju->AdBtnsOnClick();
  Steps(30);
  // Reads the stored copy instead of the record in memory. The test never asks for a save, so a
  // match means the claim itself wrote it.
  auto again = Corlane::Vanta::LoadData<Data::GameData>();
  ASSERT_TRUE(again);
  EXPECT_EQ(*again->daojuNum.Value(), (std::vector<int>{0, 1, 0, 0}));
  EXPECT_EQ(again->amazonNum.Value(), data().amazonNum.Value());
}

TEST_F(PropRewardTest, RefusedWhileABigMoneyDialogIsUpOrItIsOpenAlready) {
  BigMoneyMgr::inBigMoneyUI = true;  // as the coin and money dialogs set it
  daoju->SetInfo(DaojuType::Sphora);
  EXPECT_FALSE(open());
  BigMoneyMgr::inBigMoneyUI = false;

  daoju->SetInfo(DaojuType::Sphora);
  ASSERT_TRUE(open());
  const int money = daoju->randomMoney;
  // Were this accepted, the player would see the kind and amount change under an open dialog, so
  // both must stay as first set.
  daoju->SetInfo(DaojuType::GoldBrick);
  EXPECT_EQ(daoju->daojuType, DaojuType::Sphora);
  EXPECT_EQ(daoju->randomMoney, money);
  // And while it is up, the hub's reward dialogs stay shut.
  hub->ShowAdMoneyUI(20000, "test");
  EXPECT_FALSE(adMoney->gameObject().activeSelf());
}

TEST_F(PropRewardTest, TheBarFillsAtItsLastStepAndTheTextsKeepTheirDisplayForm) {
  // One piece short of the full bar: the claim adds one, 87 + 1 = 88, and the text must follow at
  // the claim, before the dialog fades.
  data().moneyBarNum.SetValue(87);
  daoju->SetInfo(DaojuType::Moneybar);
  EXPECT_EQ(daoju->TxtProgress_txt->text(), "87 / 88");
  daoju->AdBtnsOnClick();
  EXPECT_EQ(data().moneyBarNum.Value(), 88);
  EXPECT_EQ(daoju->TxtProgress_txt->text(), "88 / 88");
  Steps(30);

  data().sephoraNum.SetValue(100000);
  daoju->SetInfo(DaojuType::Sphora);
  EXPECT_EQ(daoju->TxtProgress_txt->text(), UIAdDaoju::CardProgressText(100000));
  daoju->AdBtnsOnClick();
  const int now = data().sephoraNum.Value();
  EXPECT_EQ(now, 100000 + daoju->randomMoney);
  EXPECT_EQ(daoju->TxtProgress_txt->text(), UIAdDaoju::CardProgressText(now)) << "not the raw integers";
  // The equality above would also hold if the formatter dropped the target, so the separator is
  // looked for on its own.
  EXPECT_NE(daoju->TxtProgress_txt->text().find(" / "), std::string::npos);
}

TEST_F(PropRewardTest, TheHolesAndTheSlotMachineOpenTheirKinds) {
  AdPanelsScene::WireHooks();
  std::vector<SlotsType> passedOn;
  // Whatever handled the other payouts before keeps them.
  auto mine = BottomSlotsManager::hooks().featurePayout;
  // Puts a recorder in place of the wired hook and wires again. The second wiring must wrap the
  // recorder: Fruit reaches it, while the dialog's own kinds stop at the dialog.
  BottomSlotsManager::hooks().featurePayout = [&](SlotsType t, platform::Vec3) { passedOn.push_back(t); };
  AdPanelsScene::WireHooks();
  BottomSlotsManager::hooks().featurePayout(SlotsType::Fruit, {});
  EXPECT_EQ(passedOn, std::vector<SlotsType>{SlotsType::Fruit});

  const std::vector<std::pair<SlotsType, DaojuType>> holes = {{SlotsType::Sphora, DaojuType::Sphora},
                                                              {SlotsType::Amazon, DaojuType::Amazon},
                                                              {SlotsType::GoldBrick, DaojuType::GoldBrick}};
  for (auto [hole, kind] : holes) {
    BottomSlotsManager::hooks().featurePayout(hole, {});
    ASSERT_TRUE(open());
    EXPECT_EQ(daoju->daojuType, kind);
    // Needed between the holes, because SetInfo is refused while the dialog is open.
    Close();
  }
  SlotMachineManager::hooks().propReward(SlotMachineType::Moneybar);
  ASSERT_TRUE(open());
  EXPECT_EQ(daoju->daojuType, DaojuType::Moneybar);
  // The one entry is still the Fruit from above; none of the three holes in between added to it.
  EXPECT_TRUE(passedOn.size() == 1) << "the dialog's kinds are not passed on";
}

TEST_F(PropRewardTest, AReopeningWithinTwoSecondsTimesTheClosesFromItsOwnOpening) {
  (*data().daojuNum.Value())[0] = 1;
  daoju->SetInfo(DaojuType::Sphora);  // paid: the closes hide for 2 s
  Close();                            // 0.5 s
  daoju->SetInfo(DaojuType::Sphora);
  // The first opening is now 0.5 + 1.8 = 2.3 s old, so its timer, if still alive, would have shown
  // the closes already. The new one is due 0.2 s from here, and the next 0.3 s take it in.
  RunFor(1.8);
  EXPECT_FALSE(daoju->Close_btn->gameObject().activeSelf()) << "2 s from the new opening, not the old";
  RunFor(0.3);
  EXPECT_TRUE(daoju->Close_btn->gameObject().activeSelf());
  Close();
  // A gold brick right after a paid opening is not left without its closes.
  daoju->SetInfo(DaojuType::Sphora);
  Close();
  // The gold brick needs no video and so hides nothing itself; the closes must come back even
  // though the paid opening before it had just hidden them.
  daoju->SetInfo(DaojuType::GoldBrick);
  EXPECT_TRUE(daoju->Close_btn->gameObject().activeSelf());
  EXPECT_TRUE(daoju->btnNothanks->gameObject().activeSelf());
}

// The same dialog with the modal ad stand-in: a paid claim through a real video.
class PropRewardVideoTest : public PropRewardTest {
 protected:
  void SetUp() override {
    ads.Install(engine, 0.1);
    PropRewardTest::SetUp();
    ctrl = ads.Start();
    ASSERT_TRUE(ctrl);
  }

  test::AdStandIn ads;
  M_AdController* ctrl = nullptr;
};

TEST_F(PropRewardVideoTest, APaidClaimShowsOneVideoLocksTheButtonAndPaysOnce) {
  (*data().daojuNum.Value())[0] = 1;
  daoju->SetInfo(DaojuType::Sphora);
  ASSERT_EQ(daoju->videoNum, 1);
  // The load takes some time, and the claim below can only show a video that is ready.
  ctrl->loadRewardedAd();
  RunFor(0.5);
  ASSERT_TRUE(ctrl->IsRewardedVideoReady());
  daoju->AdBtnsOnClick();
  EXPECT_TRUE(daoju->claiming());
  EXPECT_FALSE(daoju->Adbtns_btn->interactable()) << "locked until the video's outcome";
  // A tap that got through would add a second set of handlers, and the one video would then pay
  // twice.
  daoju->AdBtnsOnClick();
  EXPECT_EQ(ctrl->onRewardVideoComplete.count(), 1u) << "one video, one set of handlers";
  EXPECT_EQ(ctrl->rv_from, "AdDialogUI");
  // Read after both taps and before the outcome, so the difference below is what the finished
  // video paid.
  const int before = data().sephoraNum.Value();
  RunFor(3);
  EXPECT_EQ(data().sephoraNum.Value() - before, daoju->randomMoney);
  EXPECT_EQ(PDM::TixianBuffCount(), 1);
  EXPECT_EQ(claims(), (std::vector<int>{2, 0, 0, 0}));
  // Both handlers must be gone after the outcome; one left behind would also answer the next
  // panel's video.
  EXPECT_EQ(ctrl->onRewardVideoComplete.count(), 0u);
  EXPECT_EQ(ctrl->onRewardVideoError.count(), 0u);
  EXPECT_FALSE(open());
}

TEST_F(PropRewardVideoTest, TheBonusDoublePaysTwiceThePotOncePerVideo) {
  platform::GameObject* go = scene().CreateObject("UIJiLi", &hub->transform());
  go->AddComponent<platform::RectTransform>();
  go->AddComponent<platform::CanvasGroup>();
  UIJiLi* jili = go->AddComponent<UIJiLi>();
  jili->video_btn = scene().CreateObject("video", &go->transform())->AddComponent<platform::Button>();
  // Sets the pot. With 12345 the double pays 24690, which the ten icons bring in as 2469 each.
  game->GetJiliNum(12345);
  ctrl->loadRewardedAd();
  RunFor(0.5);
  ASSERT_TRUE(ctrl->IsRewardedVideoReady());
  const int64_t before = PDM::Money();
  jili->VideoBtnOnClick();
  RunFor(0.6);  // the first spinner turn finds the video
  EXPECT_EQ(ctrl->rv_from, "UIJili");
  jili->VideoBtnOnClick();  // a tap while it plays asks for nothing more
  EXPECT_EQ(ctrl->onRewardVideoComplete.count(), 1u);
  RunFor(8);  // the video, then the ten icons that pay in tenths
  EXPECT_EQ(PDM::Money() - before, 2 * 12345);
  EXPECT_FALSE(jili->busy());
  EXPECT_EQ(ctrl->onRewardVideoComplete.count(), 0u);
  RunFor(0.5);
  EXPECT_FALSE(go->activeSelf()) << "the payment closes the panel";
}

TEST_F(PropRewardVideoTest, SureToWinLocksItsButtonUntilTheVideosOutcome) {
  platform::Button* ad =
      scene().CreateObject("adBtn", &sureToWin->transform())->AddComponent<platform::Button>();
  sureToWin->adBtn = ad;
  hub->ShowSureToWinUI();
  ctrl->loadRewardedAd();
  RunFor(0.5);
  ASSERT_TRUE(ctrl->IsRewardedVideoReady());
  sureToWin->ShowRewardAd();
  EXPECT_FALSE(ad->interactable());
  sureToWin->ShowRewardAd();
  EXPECT_EQ(ctrl->onRewardVideoComplete.count(), 1u);
  EXPECT_EQ(ctrl->rv_from, "SureToWin");
  // Reports the failure by hand while the claim is still waiting, with the tag the claim was
  // started under.
  sureToWin->AdError("SureToWin");
  EXPECT_TRUE(ad->interactable()) << "a failed video frees the button";
  EXPECT_EQ(ctrl->onRewardVideoComplete.count(), 0u);
}

TEST_F(PropRewardTest, AFailedVideoGrantsNothingAndFreesTheButton) {
  (*data().daojuNum.Value())[2] = 3;
  // Three earlier claims of the kind make this opening a paid one. No claim is started, so both
  // handlers below are called with nothing under way.
  daoju->SetInfo(DaojuType::Moneybar);
  // As the button does once a video shows: the claim is under way.
  daoju->AdError("AdDialogUI");
  EXPECT_TRUE(open());
  EXPECT_FALSE(daoju->claiming());
  EXPECT_TRUE(daoju->Adbtns_btn->interactable());
  // An outcome no claim asked for pays nothing.
  daoju->AdComplete("AdDialogUI");
  EXPECT_EQ(data().moneyBarNum.Value(), 0);
  EXPECT_EQ(claims(), (std::vector<int>{0, 0, 3, 0}));
}

}  // namespace
}  // namespace Plonq
