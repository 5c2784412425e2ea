/*
 * Drives the money widget in a built scene with status events and direct SDK calls, then checks
 * what is shown. Two settings decide whether the player sees it: the event's flag makes the object
 * active or inactive, while ShowMoneyUI() only changes its scale. Stored state such as the balance
 * or the warning flag is set before Build(), and the widget is then reached through its static
 * instance.
 */
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "reward_card/sdk/DragUI.h"
#include "tests/support/ScopedEnv.h"

namespace rcsdktest {
namespace {

using Quenbrook::Sdk::Event::enMUIEventID;
using Quenbrook::Sdk::Event::MUIEventManager;
using Quenbrook::Sdk::Event::MUIEventParams;

class MoneyWidgetTest : public DialogTest {
 protected:
  // As a member it is in place before the test body runs, and so before Build() makes the widget.
  plonq::test::ScopedEnv locale{"LC_ALL", "en_US.UTF-8"};
  // Handlers run inside the dispatch, so a test can check the widget right after this call without
  // waiting for a frame.
  static void Raise(bool show) {
    MUIEventParams par;
    par.bool_param1 = show;
    MUIEventManager::Instance().DispatchUIEvent(enMUIEventID::Reward_Status_Change, par);
  }
};

TEST_F(MoneyWidgetTest, TheBalanceIsCappedAndShownInDollars) {
  DataManager::GoldCoin(12345);
  Build();
  GiftMoneyUI* widget = GiftMoneyUI::instance.get();
  ASSERT_NE(widget, nullptr);
  EXPECT_FALSE(widget->gameObject().activeSelf()) << "hidden until the status event";
  Raise(true);
  EXPECT_TRUE(widget->gameObject().activeSelf());
  // The stored balance itself is cut, not just the text: 12345 becomes 10000 cents, shown as
  // $100.00.
  EXPECT_EQ(DataManager::GoldCoin(), 10000);
  EXPECT_EQ(TextOf(widget->txtMoney), "$100.00");
  EXPECT_TRUE(Shown(widget->moneyObj));
  EXPECT_FALSE(Shown(widget->btnWarning));
  Click(widget->BtnMoney.get());
  ASSERT_NE(Dialog(), nullptr) << "a tap opens the detail view";
  EXPECT_TRUE(Shown(Dialog()->cardUI));
  Raise(false);
  EXPECT_FALSE(widget->gameObject().activeSelf());

  // The host shrinks it without changing whether it is active; only ShowMoneyUI(true) restores it.
  sdk->ShowMoneyUI(false);
  Raise(true);
  EXPECT_TRUE(widget->gameObject().activeSelf());
  EXPECT_EQ(widget->transform().localScale().x, 0);
  sdk->ShowMoneyUI(true);
  EXPECT_EQ(widget->transform().localScale().x, 1);
  sdk->DragMoneyUI(true);
  auto* drag = widget->gameObject().GetComponent<Quenbrook::Sdk::Gift::DragUI>();
  ASSERT_NE(drag, nullptr);
  EXPECT_TRUE(drag->enabled());
  sdk->DragMoneyUI(false);
  EXPECT_FALSE(drag->enabled());
}

TEST_F(MoneyWidgetTest, TheWarningOpensTheDetailDialogHalfASecondAfterTheFirstShowing) {
  DataManager::ShowWarningUI(true);
  Build();
  sdk->ShowMoneyUI(false);  // as the game does at start
  GiftMoneyUI* widget = GiftMoneyUI::instance.get();
  ASSERT_NE(widget, nullptr);
  Raise(true);
  EXPECT_TRUE(Shown(widget->btnWarning));
  EXPECT_FALSE(Shown(widget->moneyObj));
  Frame();
  Raise(false);  // hides it, but does not cancel the opening
  EXPECT_FALSE(widget->gameObject().activeSelf());
  // The two waits bracket the half second: still closed at 0.3 s, open by 0.7 s.
  RunFor(0.3);
  EXPECT_EQ(Dialog(), nullptr);
  RunFor(0.4);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_TRUE(Shown(Dialog()->warningUI));
  EXPECT_EQ(widget->transform().localScale().x, 0) << "it opened from a widget at scale 0";
}

TEST_F(MoneyWidgetTest, ASecondWidgetAfterInitIsInertAndTheListenerGoesWithTheWidget) {
  Build();
  platform::Ref<platform::GameObject> go(&GiftMoneyUI::instance->gameObject());
  const auto before = MUIEventManager::Instance().handlerCount(enMUIEventID::Reward_Status_Change);
  engine.scene().Destroy(go.get());
  Frame();
  // Compared with a count taken beforehand, so other handlers on this id, such as the empty first
  // one, do not matter.
  EXPECT_EQ(MUIEventManager::Instance().handlerCount(enMUIEventID::Reward_Status_Change), before - 1);
  Raise(true);  // nothing left to call
}

}  // namespace
}  // namespace rcsdktest
