/*
 * Plays the cash-out flow in a real window and takes a picture at each stage, with checks between
 * them so that a picture is only taken of the expected state. Taps are pointer events at the
 * centre of a control, so they pass through the game's own input handling instead of calling a
 * button's callback. The running time after each tap lets pages load and movements finish. One
 * test follows a redemption from the board to the debit, the other waits for a line of the board's
 * ticker.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "board/MainGameUI.h"
#include "board/ZivuvurBarrageUI.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PropertyManager.h"
#include "reward_card/cashout/MoneyTiXianItem.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "reward_card/cashout/PaypalItem.h"
#include "reward_card/cashout/UITiXian.h"
#include "reward_card/cashout/UITixianOut.h"
#include "shell/M_SDK.h"
#include "tests/platform/render/render_test_util.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/WindowSession.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
using platform::Vec2;
using plonq::test::WindowOptions;
using plonq::test::WindowSessionTest;

// The real game in a window (under Xvfb): the board's cash button opens the redeem page, with one row
// redeemed, and a second row asks for the account.
class RedeemScreenshotTest : public WindowSessionTest {
 protected:
  void SetUp() override {
    WindowOptions options;
    options.settle = 0;
    OpenWindow(2222, "redeem", options);
  }
  void Tap(Vec2 at) {
    // Press and release are in separate frames, so the game sees the button held down before it is
    // let go.
    Push(platform::PointerEvent::Type::Down, at);
    Frame();
    Push(platform::PointerEvent::Type::Up, at);
    Frame();
  }
  static Vec2 CenterOf(const platform::Component& c) {
    // The component's own object must have a RectTransform, as the result is used without a check.
    // A rect at x 100 with width 40 gives 120.
    auto* rt = c.gameObject().GetComponent<platform::RectTransform>();
    const platform::Rect r = rt->screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  // Built with the fixture, before SetUp opens the window, so the game starts with dollar amounts.
  plonq::test::ScopedEnv locale{"LC_ALL", "en_US.UTF-8"};
};

TEST_F(RedeemScreenshotTest, TheCashButtonOpensThePageAndARowAsksForTheAccount) {
  PDM::Money(560000);  // money opens the rewards gate
  PDM::Coin(420000);
  // The game needs to run before the manager is looked up; the record can only be filled in after
  // that.
  Run(1.5);
  NewTiXianManager* mgr = NewTiXianManager::ins;
  ASSERT_NE(mgr, nullptr);
  mgr->GameData->moneyBarNum.SetValue(23);
  mgr->GameData->sephoraNum.SetValue(615000);
  mgr->GameData->amazonNum.SetValue(90000);
  mgr->GameData->BonusTimeNum.SetValue(2);
  // The first row was redeemed with the fourth method a day ago.
  Data::TixianItem& first = *mgr->Row(0);
  first.level = 1;
  first.typeid_ = NewTiXianManager::PayTypeEn[3];
  // Above the bonus count of 2 and with days left on the countdown, so the row stays in stage 1
  // for the picture.
  first.videoCount = 5;
  first.time = static_cast<int64_t>(platform::Time::Now()) + 6 * 86400 + 5 * 3600;
  mgr->SaveData();

  MainGameUI* board = MainGameUI::ins;
  ASSERT_TRUE(board && board->btnRedeem && board->btnRedeem->gameObject().activeInHierarchy())
      << "the cash button shows once the gate is open";
  Tap(CenterOf(*board->btnRedeem));
  Run(1.0);
  UITiXian* page = mgr->UITiXian.get();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->gameObject().activeInHierarchy());
  EXPECT_TRUE(page->MoneyTiXianItemList[0]->tixianTwo_tr->activeSelf());
  EXPECT_TRUE(page->MoneyTiXianItemList[1]->tixianone_tr->activeSelf());
  Shot("page");

  // A tile of the fourth line: the selection moves and the tiles scroll to its line.
  Tap(CenterOf(*page->PaypalItemLists[4]));
  Run(0.7);
  EXPECT_EQ(mgr->PayTypeId, NewTiXianManager::PayTypeEn[4]);
  Shot("page_method");

  Tap(CenterOf(*page->MoneyTiXianItemList[1]->Redem_btn));
  Run(0.5);
  UITixianOut* panel = page->NodeTixianOut.get();
  ASSERT_TRUE(panel->gameObject().activeSelf());
  panel->EmlInput->setText("player@example.org");
  Run(0.2);
  Shot("account_panel");
  Tap(CenterOf(*panel->Cashout_btn));
  Run(0.8);
  EXPECT_TRUE(panel->TixianNotice_tr->activeSelf());
  Shot("account_notice");
  Tap(CenterOf(*panel->Ok_btn));
  Run(0.5);
  EXPECT_EQ(mgr->Row(1)->level, 1);
  // Only the second row is paid for here: 560000 - 300000 = 260000. The first was put in its state
  // directly, without a debit.
  EXPECT_EQ(PDM::Money(), 260000);
  Shot("after_redeem");
}

TEST_F(RedeemScreenshotTest, TheBoardTickerTellsOfCashOutsOnceTheGateIsOpen) {
  PropertyManager* days = nullptr;
  {
    // The braces end the build scope once the component is added, before the first frame runs.
    platform::Scene::BuildScope build(session->engine().scene());
    days = session->engine().scene().CreateObject("PropertyManager")->AddComponent<PropertyManager>();
  }
  PDM::Money(1500);
  Frame();
  days->curTimeMilliseconds = "18:42:10";
  days->isGetServerTime = true;
  ZivuvurBarrageUI* ticker = ZivuvurBarrageUI::ins;
  ASSERT_NE(ticker, nullptr);
  bool shown = false;
  // Gives up after 2400 frames, so a ticker that never shows a line fails the assertion below
  // instead of hanging the test. A line counts as shown once its y is no longer negative.
  for (int i = 0; i < 60 * 40 && !shown; ++i) {
    Frame();
    for (platform::Transform* line : ticker->barragePanel->transform().children())
      if (auto* rt = line->gameObject().GetComponent<platform::RectTransform>();
          rt && rt->anchoredPosition().y >= 0)
        shown = true;
  }
  ASSERT_TRUE(shown) << "a line has risen into view";
  // Lets the line rise a little further, since the loop stops on the first frame in which it
  // reaches the edge.
  Run(0.3);
  Shot("board_ticker");
}

}  // namespace
}  // namespace Plonq::test
