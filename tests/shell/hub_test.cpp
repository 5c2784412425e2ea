/*
 * Tests the hub screen through the objects it drives: balance counters, the cash-out page,
 * struck-cell tips, panels, support pages and hints. Balances are set through PlayerDataManager's
 * static setters, usually before Wake() builds the running hub, and then Steps() or RunFor() moves
 * time on so that delayed work can happen. Many checks come in pairs, one just before and one just
 * after a moment, which pins down a duration without depending on an exact frame. Code that
 * changes shared static tables has to put them back, because they outlive the test that filled
 * them.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/EffAddNum.h"
#include "board/HitValueTip.h"
#include "board/ObstacleType.h"
#include "board/PoolManager.h"
#include "helpers/event/M_EventManager.h"
#include "helpers/zell/Pool.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/FrameAnimator.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "shell/ContactUsUI.h"
#include "shell/LoadingUI.h"
#include "shell/MoreUI.h"
#include "tests/platform/render/render_test_util.h"
#include "tests/shell/ShellTestSupport.h"

namespace Plonq {
namespace {

using test::HubTest;
using Zorvy::Helper::Event::M_EventManager;

std::string TextOf(const platform::Ref<platform::Text>& t) { return t ? t->text() : "<none>"; }

class HubWakeTest : public HubTest {};

// Money is stored in thousandths of a dollar, so 1500 reads "1.50", while coins are whole numbers
// with thousands separators. Both balances are set before Wake() because the counters read them
// there.
TEST_F(HubWakeTest, CountersShowTheBalanceAtWakeAndMoneyAgainHalfASecondLater) {
  PlayerDataManager::Coin(123456);
  PlayerDataManager::Money(1500);
  Wake();
  ASSERT_EQ(UIManager::ins, hub);
  EXPECT_EQ(TextOf(hub->txtCoin), "123,456");
  EXPECT_EQ(TextOf(hub->txtMoney), "1.50");  // an English test locale: the dollar area
  EXPECT_TRUE(hub->loadingUI->gameObject().activeSelf());
  EXPECT_EQ(hub->coinsNumTextParent, &hub->btnCoin->transform());
  EXPECT_EQ(hub->moneyNumTextParent, &hub->btnMoney->transform());
  ASSERT_NE(hub->coinTipText.get(), nullptr);
  ASSERT_NE(hub->moneyTipText.get(), nullptr);

  // A change that raises no event shows only once the delayed refresh runs.
  PlayerDataManager::Money(2500);
  // 0.45 s falls short of the half-second refresh and the next 0.1 s takes the total to 0.55 s, so
  // the two checks enclose it.
  RunFor(0.45);
  EXPECT_EQ(TextOf(hub->txtMoney), "1.50");
  RunFor(0.1);
  EXPECT_EQ(TextOf(hub->txtMoney), "2.50");
}

// The events are dispatched by hand after each setter, and the text is checked with no step in
// between: the counters must update inside the dispatch itself.
TEST_F(HubWakeTest, CountersFollowTheEventBus) {
  Wake();
  Steps(1);
  PlayerDataManager::Coin(42000);
  M_EventManager::Instance().DispatchEvent(M_EventID::ChangeCoin);
  EXPECT_EQ(TextOf(hub->txtCoin), "42,000");
  PlayerDataManager::Money(123456);
  M_EventManager::Instance().DispatchEvent(M_EventID::ChangeMoney);
  EXPECT_EQ(TextOf(hub->txtMoney), "123.46");
  // The counter shows the area's form after a language switch.
  I18NManager::SetLanguage(1);
  // The balance is still 123456, but this area counts in hundredths: 123456 / 100 is "1234.56",
  // where the dollar area divided by 1000 and rounded to "123.46".
  M_EventManager::Instance().DispatchEvent(M_EventID::ChangeMoney);
  EXPECT_EQ(TextOf(hub->txtMoney), "1234.56");
}

TEST_F(HubWakeTest, TheRedeemButtonWaitsForTheRewardsGate) {
  // The feature flag alone must not fly the box. With no money the gate is closed, so after three
  // steps the button, the box and the cash-out page are all still untouched.
  PlayerDataManager::IsFlyBoxGiftOpen(true);
  Wake();
  Steps(3);
  EXPECT_FALSE(mainGameUI->btnRedeem->gameObject().activeSelf());
  EXPECT_FALSE(giftBox->isFly);
  EXPECT_FALSE(cashOut->pageLoading());
  EXPECT_FALSE(cashOut->UITiXian);

  PlayerDataManager::Money(10);  // money above 0 opens the gate
  // No event is dispatched after the money changes, so the hub has to notice the open gate by
  // itself as the steps run.
  Steps(2);
  EXPECT_TRUE(mainGameUI->btnRedeem->gameObject().activeSelf());
  EXPECT_TRUE(giftBox->isFly) << "the open gate flies the box";
  // The load may be under way or already finished at this point, so either state passes; the check
  // after two more steps requires the finished page.
  EXPECT_TRUE(cashOut->pageLoading() || cashOut->UITiXian);
  Steps(2);
  ASSERT_TRUE(cashOut->UITiXian) << "the page is readied hidden";
  EXPECT_FALSE(cashOut->UITiXian->gameObject().activeSelf());

  // It runs once: a gate that closes again leaves the button shown.
  PlayerDataManager::Money(0);
  Steps(2);
  EXPECT_TRUE(mainGameUI->btnRedeem->gameObject().activeSelf());
  EXPECT_TRUE(giftBox->isFly);
}

// The redeem button depends on the gate alone, while the box also needs its feature flag, which is
// left unset here. Without the flight there is no loop timer either.
TEST_F(HubWakeTest, TheGiftBoxStaysWhenItsFeatureIsOff) {
  PlayerDataManager::Money(10);
  Wake();
  Steps(2);
  EXPECT_TRUE(mainGameUI->btnRedeem->gameObject().activeSelf());
  EXPECT_FALSE(giftBox->isFly);
  EXPECT_FALSE(giftBox->loopTimer);
}

TEST_F(HubWakeTest, CounterTapsOpenCashOutEvenWithTheGateClosed) {
  Wake();
  Steps(1);
  hub->btnMoney->onClick.Invoke();
  EXPECT_EQ(game->currentGameViewType, GameViewType::RedeemUI);
  // pGameViewType keeps the view that was left, which is where closing cash-out returns to.
  EXPECT_EQ(game->pGameViewType, GameViewType::MainGame);
  Steps(2);
  ASSERT_TRUE(cashOut->UITiXian);
  EXPECT_TRUE(cashOut->UITiXian->gameObject().activeSelf());
  // This tap comes while cash-out is already the current view, and it must still report its own
  // click event, giving two in the order of the taps.
  hub->btnCoin->onClick.Invoke();
  auto clicks = Events("btnClick");
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0]["properties"]["button_id"], "money");
  EXPECT_EQ(clicks[1]["properties"]["button_id"], "coin");
  for (auto& c : clicks) EXPECT_EQ(c["properties"]["button_scene"], "plinkoScene");

  // Closing cash-out goes back to the view before it.
  hub->TixianUIClose();
  EXPECT_EQ(game->currentGameViewType, GameViewType::MainGame);
  // From the lottery, back to the lottery while its screen is there, else to the board.
  for (bool lotteryThere : {true, false}) {
    SCOPED_TRACE(lotteryThere ? "lottery there" : "lottery gone");
    // Registers a check that says the lottery screen is present. The hub consults this table on
    // closing, so the entry decides between the lottery and the board.
    GameManager::viewParts().screenInScene[GameViewType::BlColorBallGame] = [] { return true; };
    game->InBlColorBallGame("test");
    ASSERT_EQ(game->currentGameViewType, GameViewType::BlColorBallGame);
    hub->ShowTixian("UIFrite");
    // The entry is removed only after cash-out has opened, so the lottery is still the view to
    // return to but its screen can no longer be found. That forces the fallback to the board.
    if (!lotteryThere) GameManager::viewParts().screenInScene.clear();
    hub->TixianUIClose();
    EXPECT_EQ(game->currentGameViewType,
              lotteryThere ? GameViewType::BlColorBallGame : GameViewType::MainGame);
    game->InMainGame();
  }
  // The table is static and would carry the lottery entry into later tests, so it is put back to
  // its empty state.
  GameManager::viewParts() = {};
}

TEST_F(HubWakeTest, WithoutARedeemPageTheBoardIsNotLeft) {
  Wake();
  Steps(1);
  scene().Destroy(&cashOut->gameObject());
  // The step lets the destruction take effect; the next line confirms that the static ins is null
  // before the hub is asked to show the page.
  Steps(1);
  ASSERT_EQ(NewTiXianManager::ins, nullptr);
  hub->ShowTixian("btnRedeem");
  EXPECT_EQ(game->currentGameViewType, GameViewType::MainGame);
  EXPECT_FALSE(game->IsJiLi());
}

TEST_F(HubWakeTest, HitValuesShowAtTheStruckCellInTheirColourAndGoBackAfterASecond) {
  scene().RegisterTemplate("HitTip", [](platform::Scene& s, platform::Transform* parent) {
    platform::GameObject* go = s.CreateObject("HitTip", parent);
    go->AddComponent<platform::RectTransform>();
    // A colour that matches neither the money nor the coin tint, so a tip that still has it shows
    // that the hub left the template's colour alone.
    go->AddComponent<platform::Text>()->setColor({0.2f, 0.4f, 0.6f, 1});
    go->AddComponent<Zell::Application::Element::HitValueTip>();
    return go;
  });
  {
    // The template name is assigned inside the build scope, so it is in place by the time the
    // scope closes and the pool manager is used.
    platform::Scene::BuildScope build(scene());
    scene().CreateObject("PoolManager")->AddComponent<PoolManager>()->hitValueTipPref = "HitTip";
  }
  Wake();
  Steps(1);
  using Zell::Application::Element::HitValueTip;
  // Skips inactive children, because a tip that has faded out stays under the parent for a moment
  // before the pool collects it.
  auto shown = [&] {
    std::vector<HitValueTip*> out;
    for (auto* t : hub->hitValueTipsParent->children())
      if (t->gameObject().activeSelf()) out.push_back(t->gameObject().GetComponent<HitValueTip>());
    return out;
  };

  // One tip for each colour rule: money turns green, coin turns yellow, and boom keeps the colour
  // of the template.
  hub->ShowHitValueTips("+10", ObstacleType::money, {1, 2, 0});
  hub->ShowHitValueTips("+5", ObstacleType::coin, {0, 0, 0});
  hub->ShowHitValueTips("+1", ObstacleType::boom, {0, 0, 0});
  auto tips = shown();
  ASSERT_EQ(tips.size(), 3u);
  EXPECT_EQ(tips[0]->txtNum->text(), "+10");
  EXPECT_TRUE(platform::test::Near(tips[0]->txtNum->color(), {0, 1, 0, 1}, 0.01f));
  EXPECT_TRUE(platform::test::Near(tips[1]->txtNum->color(), {1, 0.92f, 0.016f, 1}, 0.01f));
  EXPECT_TRUE(platform::test::Near(tips[2]->txtNum->color(), {0.2f, 0.4f, 0.6f, 1}, 0.01f));
  // Cells are given in world units but tips live in screen space, so the expected position is the
  // camera's projection of (1, 2), with half a unit of tolerance.
  const platform::Vec2 screen = hub->mainCamera->WorldToScreenPoint({1, 2});
  EXPECT_NEAR(tips[0]->transform().position().x, screen.x, 0.5f);
  EXPECT_NEAR(tips[0]->transform().position().y, screen.y, 0.5f);

  // The tip's own fade ends it at 0.9 s; the pool takes it back (from under the parent) at 1 s.
  RunFor(0.95);
  EXPECT_EQ(shown().size(), 0u);
  // At 0.95 s the three tips are inactive yet still children of the parent; by 1.05 s the pool has
  // moved them away and the count is 0.
  EXPECT_EQ(hub->hitValueTipsParent->childCount(), 3);
  RunFor(0.1);
  EXPECT_EQ(hub->hitValueTipsParent->childCount(), 0);
}

// Uses the coin ad's canvas group as a sample panel. It is fetched after Wake() and one step, so
// the hub and its panels are already running.
class PanelTest : public HubTest {
 public:
  void SetUp() override {
    Wake();
    Steps(1);
    panel = adCoin->Cg();
  }
  platform::CanvasGroup* panel = nullptr;
  float Scale() const { return panel->transform().localScale().x; }
};

TEST_F(PanelTest, OpenScalesFromOnePointZeroThreeAndFadesInOverAThirdOfASecond) {
  hub->AniOpenOtherUI(panel);
  EXPECT_TRUE(panel->gameObject().activeSelf());
  EXPECT_TRUE(panel->interactable);
  EXPECT_FLOAT_EQ(panel->alpha(), 0);
  EXPECT_FLOAT_EQ(Scale(), 1.03f);
  RunFor(0.15);
  // The bounds are wide on purpose: halfway through the fade the alpha must have left 0 and not
  // reached 1, whatever the easing curve.
  EXPECT_GT(panel->alpha(), 0.1f);
  EXPECT_LT(panel->alpha(), 0.95f);
  RunFor(0.2);
  EXPECT_FLOAT_EQ(panel->alpha(), 1);
  EXPECT_FLOAT_EQ(Scale(), 1);

  // Opening an open panel replays the animation from the start.
  hub->AniOpenOtherUI(panel);
  EXPECT_FLOAT_EQ(panel->alpha(), 0);
  EXPECT_FLOAT_EQ(Scale(), 1.03f);
}

TEST_F(PanelTest, NothingOpensWhileTheAwardDialogIsUp) {
  award->gameObject().SetActive(true);
  // 0.4 is a marker value. If it survives, the refused call returned before the opening animation
  // could set alpha to 0 or scale to 1.03.
  panel->setAlpha(0.4f);
  hub->AniOpenOtherUI(panel);
  Steps(30);
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(panel->alpha(), 0.4f);
  EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(PanelTest, CloseFadesThenDeactivatesAndLeavesTheScaleAlone) {
  hub->AniOpenOtherUI(panel);
  RunFor(0.4);
  // The second argument chooses whether the panel also grows while it fades; false must keep the
  // scale at 1 throughout.
  hub->AniCloseOtherUI(panel, false);
  // Input is cut at once, but the object stays active until the fade is over: still there at 0.25
  // s, gone at 0.35 s.
  EXPECT_FALSE(panel->interactable);
  RunFor(0.25);
  EXPECT_TRUE(panel->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(Scale(), 1);
  RunFor(0.1);
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(PanelTest, CloseWithScaleGrowsToOnePointZeroThree) {
  hub->AniOpenOtherUI(panel);
  RunFor(0.4);
  hub->AniCloseOtherUI(panel, true);
  RunFor(0.35);
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_NEAR(Scale(), 1.03f, 1e-4);
}

// The reopening comes 0.15 s into the close. Running a full second goes well past the moment when
// the first close would have deactivated the panel, so a leftover close would show up here.
TEST_F(PanelTest, APanelReopenedDuringItsCloseStaysOpen) {
  hub->AniOpenOtherUI(panel);
  RunFor(0.4);
  hub->AniCloseOtherUI(panel, false);
  RunFor(0.15);
  hub->AniOpenOtherUI(panel);
  RunFor(1);
  EXPECT_TRUE(panel->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(panel->alpha(), 1);
  EXPECT_TRUE(panel->interactable);
}

// An empty list counts as closed, and so does a list of inactive pages; a single active page is
// enough to turn the answer to false.
TEST_F(PanelTest, SecondPagesAreClosedWhenNoneIsActive) {
  EXPECT_TRUE(hub->GetAllUISecondPageClose());
  hub->UISecondPage.push_back(&adCoin->gameObject());
  hub->UISecondPage.push_back(&adMoney->gameObject());
  EXPECT_TRUE(hub->GetAllUISecondPageClose());
  adMoney->gameObject().SetActive(true);
  EXPECT_FALSE(hub->GetAllUISecondPageClose());
}

// Registers a support page as a template and counts in built how often it is instantiated, which
// is how the tests tell a fresh load from a reuse. The catalogue is filled before Wake() and maps
// the address the hub asks for to that template.
class SupportPageTest : public HubTest {
 public:
  void SetUp() override {
    scene().RegisterTemplate("MoreUIPage", [this](platform::Scene& s, platform::Transform* parent) {
      ++built;
      platform::GameObject* go = s.CreateObject("MoreUI", parent);
      go->AddComponent<platform::RectTransform>();
      go->AddComponent<platform::CanvasGroup>();
      go->AddComponent<MoreUI>();
      return go;
    });
    assets->SetCatalog({{"Support/MoreUI", {{"type", "template"}, {"template", "MoreUIPage"}}}});
    Wake();
    Steps(1);
  }
  int built = 0;
};

TEST_F(SupportPageTest, TwoTapsBeforeTheLoadMakeOnePageShownWithoutTheFade) {
  hub->ShowMoreUI();
  hub->ShowMoreUI();
  // The flag is up while a load is in progress. It makes the second tap do nothing, and it drops
  // again once the page has arrived.
  EXPECT_TRUE(hub->inMoreUI);
  Steps(3);
  EXPECT_EQ(built, 1);
  EXPECT_FALSE(hub->inMoreUI);
  ASSERT_NE(hub->moreUI.get(), nullptr);
  EXPECT_EQ(hub->moreUI->transform().parent(), &hub->transform());
  EXPECT_FLOAT_EQ(hub->moreUI->Cg()->alpha(), 1);  // as the asset stores it

  // Closed and asked for again, it opens with the fade and is not loaded again.
  hub->moreUI->Close();
  // Waits past the closing fade, so the page is inactive but still held by the hub when it is
  // asked for again.
  RunFor(0.35);
  EXPECT_FALSE(hub->moreUI->gameObject().activeSelf());
  hub->ShowMoreUI();
  EXPECT_TRUE(hub->moreUI->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(hub->moreUI->Cg()->alpha(), 0);
  Steps(3);
  EXPECT_EQ(built, 1);
}

TEST_F(SupportPageTest, APageWhoseLoadFailedCanBeAskedForAgain) {
  hub->ShowContactUsUI();  // no such address in the catalogue
  EXPECT_TRUE(hub->inContactUsUI);
  Steps(3);
  // The flag must drop on failure as well; if it stayed up, every later request would be taken for
  // a load still in progress.
  EXPECT_FALSE(hub->inContactUsUI);
  EXPECT_EQ(hub->contactUsUI.get(), nullptr);
  EXPECT_TRUE(log.Contains("Support/ContactUsUI could not be loaded"));

  scene().RegisterTemplate("ContactPage", [](platform::Scene& s, platform::Transform* parent) {
    platform::GameObject* go = s.CreateObject("ContactUsUI", parent);
    go->AddComponent<platform::CanvasGroup>();
    go->AddComponent<ContactUsUI>();
    return go;
  });
  assets->SetCatalog({{"Support/ContactUsUI", {{"type", "template"}, {"template", "ContactPage"}}}});
  hub->ShowContactUsUI();
  Steps(3);
  EXPECT_NE(hub->contactUsUI.get(), nullptr);
}

class HintTest : public HubTest {
 public:
  void SetUp() override {
    Wake();
    Steps(1);
  }
};

// The goal is 5000 in money, matched here by 5,000,000 coins. 900,000 coins leave 4,100,000 to
// collect, while 6000 in money is already over the goal, so the difference of -1000 is shown as
// $0.00.
TEST_F(HintTest, CashOutHintsPlayOneAfterTheOtherAndNeverShowANegativeAmount) {
  cashOut->curTipTiXianCount = 5000;
  PlayerDataManager::Coin(900000);
  PlayerDataManager::Money(6000);  // already past the cash-out step
  hub->ShowSmallCashOutTip();
  // The shown mark is stored during the call itself, before any step has run.
  EXPECT_EQ(PlayerDataManager::ShowSmallCashOutTip(), 1);
  Steps(1);
  EXPECT_TRUE(hub->coinTip->gameObject().activeSelf());
  EXPECT_FALSE(hub->moneyTip->gameObject().activeSelf());
  EXPECT_EQ(TextOf(hub->coinTipText), "Collect 4,100,000 more coins");
  // The first hint lasts about four seconds, so at 4.1 s the coin hint has gone and the money hint
  // has taken its place.
  RunFor(4.1);
  EXPECT_FALSE(hub->coinTip->gameObject().activeSelf());
  EXPECT_TRUE(hub->moneyTip->gameObject().activeSelf());
  EXPECT_EQ(TextOf(hub->moneyTipText), "Collect $0.00 more");
  RunFor(4);
  EXPECT_FALSE(hub->moneyTip->gameObject().activeSelf());
  EXPECT_NEAR(hub->moneyTip->localScale().x, 0.1f, 1e-4);
}

TEST_F(HintTest, TheMoneyHintReadsTheBalanceWhenItsStepRuns) {
  cashOut->curTipTiXianCount = 5000;
  PlayerDataManager::Money(1000);
  hub->ShowSmallCashOutTip();
  RunFor(2);
  // The balance changes while the coin hint is still up. The money step must compute 5000 - 3000 =
  // 2000, "$2.00"; an amount fixed at the call would read "$4.00".
  PlayerDataManager::Money(3000);
  RunFor(2.2);
  EXPECT_EQ(TextOf(hub->moneyTipText), "Collect $2.00 more");
}

TEST_F(HintTest, ScratchCardHintsFollowTheCardsLeft) {
  auto* dot = scene().CreateObject("red");
  auto* hand = scene().CreateObject("hand");
  auto* animator = hand->AddComponent<platform::FrameAnimator>();
  hub->scrapingRedTips = dot;
  hub->handAnimator = animator;
  hub->handScrapingCard = hand;
  PlayerDataManager::TodayRemainingScrapingCardTimes(10);

  // Both hints are switched off first, so the checks below prove that ScrapingTips turned them on.
  dot->SetActive(false);
  animator->setEnabled(false);
  hub->ScrapingTips(3);
  EXPECT_TRUE(dot->activeSelf());
  EXPECT_TRUE(animator->enabled());
  EXPECT_TRUE(hand->activeSelf());

  // The player state's setter reaches the hub through its hook.
  PlayerDataManager::TodayUsedScrapingCardTimes(10);
  // Using 10 of the 10 cards leaves none, so the dot, the animation and the hand all go off
  // without a direct call to the hub.
  EXPECT_FALSE(dot->activeSelf());
  EXPECT_FALSE(animator->enabled());
  EXPECT_FALSE(hand->activeSelf());

  // The hand hint is never switched on here.
  hub->ScrapingTips(2);
  EXPECT_TRUE(dot->activeSelf());
  EXPECT_FALSE(hand->activeSelf());
}

// The caller passes the bare number and the hub adds the plus sign. The pool's count covers the
// texts in use: 1 while the text rises, 0 once it has been handed back.
TEST_F(HintTest, AddedValueTextsRiseAtTheCounterAndGoBackToTheirPool) {
  hub->ShowAddValueNumText("1,000", hub->coinsNumTextParent, {1, 1, 0, 1}, {1.5f, 1.5f, 1});
  Zell::Pool* pool = hub->poolAddNumTip.get();
  ASSERT_EQ(pool->Count(), 1);
  auto* text = dynamic_cast<Zell::Application::Element::EffAddNum*>(pool->Element());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->transform().parent(), hub->coinsNumTextParent);
  EXPECT_EQ(text->txtNum->text(), "+1,000");
  EXPECT_FLOAT_EQ(text->transform().localScale().x, 1.5f);
  RunFor(1.1);
  EXPECT_EQ(pool->Count(), 0);
  EXPECT_FALSE(text->gameObject().activeSelf());
}

}  // namespace
}  // namespace Plonq
