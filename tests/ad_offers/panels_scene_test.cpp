/*
 * Runs the whole game through the harness and checks that payouts raised on the board reach the
 * ad-offer panels. The tests raise a board hook or the bonus-time callback, then step game time
 * and look at the dialog, the sliding button or the gift box. The fixture takes the hub from its
 * singleton after two frames; after the restart in the last test the singletons are read again,
 * because earlier pointers belong to the run that was killed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ad_offers/BtnAdSliderManager.h"
#include "ad_offers/FlyGiftBox.h"
#include "ad_offers/SureToWinUI.h"
#include "ad_offers/UIAdDaoju.h"
#include "board/BigMoneyMgr.h"
#include "board/BottomSlotsManager.h"
#include "board/MainGameUI.h"
#include "board/SlotMachineManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/RectTransform.h"
#include "player_state/PlayerDataManager.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "shell/UIManager.h"
#include "tests/support/Harness.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;

// The real game: the scene carries the prop reward dialog, the sliding button, the gift box and the
// panels without an entry, and the board's payouts reach them.
class PanelsSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Step(2);
    hub = UIManager::ins;
    ASSERT_NE(hub, nullptr);
  }
  // An icon in flight is a direct child of the hub, so zero can mean "arrived" or "never
  // launched". The test therefore expects 1 before it expects 0.
  int FlyingIcons() const {
    int n = 0;
    for (platform::Transform* c : hub->transform().children())
      if (c->gameObject().name() == "flyMoney") ++n;
    return n;
  }

  plonq::test::Harness h;
  UIManager* hub = nullptr;
};

TEST_F(PanelsSceneTest, TheSceneCarriesThePanelsAndWiresTheirEntries) {
  ASSERT_TRUE(hub->uiDaoju);
  ASSERT_TRUE(hub->flyGiftBox);
  ASSERT_TRUE(hub->sureToWinUI);
  EXPECT_FALSE(hub->uiDaoju->gameObject().activeSelf());
  EXPECT_FALSE(hub->sureToWinUI->gameObject().activeSelf());
  EXPECT_NE(h.scene().FindIncludingInactive("UIJiLi"), nullptr);
  EXPECT_NE(h.scene().FindIncludingInactive("FlyBoxReward"), nullptr);
  ASSERT_NE(BtnAdSliderManager::ins, nullptr);
  ASSERT_TRUE(MainGameUI::bonusGiftBox);
  // Bonus time's start delays the box's flight.
  MainGameUI::bonusGiftBox(35);
  ASSERT_TRUE(hub->flyGiftBox->loopTimer);
  EXPECT_FLOAT_EQ(hub->flyGiftBox->loopTimer->duration(), 35);
}

TEST_F(PanelsSceneTest, AMoneyBuffHoleSlidesTheButtonInAndFliesAnIconIntoIt) {
  BtnAdSliderManager* slider = BtnAdSliderManager::ins;
  ASSERT_NE(slider, nullptr);
  // Lets the slide that hides the button on wake finish, so a later isClisk can only come from the
  // payout.
  h.RunFor(1.1);
  EXPECT_FALSE(slider->isClisk);
  BottomSlotsManager::hooks().featurePayout(SlotsType::MoneyBuff, {270, 100, 0});
  h.Step(2);
  EXPECT_EQ(FlyingIcons(), 1);
  h.RunFor(1.2);
  EXPECT_EQ(FlyingIcons(), 0) << "the icon is gone when it arrives";
  EXPECT_TRUE(slider->isClisk);
}

TEST_F(PanelsSceneTest, AGiftCardHoleOpensTheDialogAndItsFreeClaimIsSaved) {
  NewTiXianManager* cash = NewTiXianManager::ins;
  ASSERT_TRUE(cash && cash->GameData);
  BottomSlotsManager::hooks().featurePayout(SlotsType::Sphora, {270, 100, 0});
  UIAdDaoju* dialog = hub->uiDaoju.get();
  ASSERT_TRUE(dialog->gameObject().activeSelf());
  EXPECT_TRUE(BigMoneyMgr::inBigMoneyUI);
  h.Step(2);
  dialog->AdBtnsOnClick();
  // Compares the total itself, not a difference, so it relies on the gift-card total starting at
  // zero.
  EXPECT_EQ(cash->GameData->sephoraNum.Value(), dialog->randomMoney);
  h.RunFor(2);
  EXPECT_FALSE(dialog->gameObject().activeSelf());
  EXPECT_FALSE(BigMoneyMgr::inBigMoneyUI);

  // Saved at the claim: a kill right after it does not make the next claim free again.
  h.RestartAfterKill();
  h.Step(2);
  ASSERT_TRUE(NewTiXianManager::ins && NewTiXianManager::ins->GameData);
  // Slot 0 counts the claims of the Sphora kind; the other kinds keep their own free first claim.
  EXPECT_EQ(*NewTiXianManager::ins->GameData->daojuNum.Value(), (std::vector<int>{1, 0, 0, 0}));
  SlotMachineManager::hooks().propReward(SlotMachineType::Sphora);
  ASSERT_TRUE(UIManager::ins->uiDaoju->gameObject().activeSelf());
  EXPECT_EQ(UIManager::ins->uiDaoju->videoNum, 1) << "the second claim of the kind takes a video";
}

}  // namespace
}  // namespace Plonq::test
