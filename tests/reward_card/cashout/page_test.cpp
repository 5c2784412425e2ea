/*
 * Checks the redeem page itself: how it is loaded, what its tiles and items show, and which view
 * follows when it closes. Opening goes through UIManager, which asks the manager for the page; the
 * page is built over a few frames, then kept and shown again on later openings. Each opening
 * selects method 1, so tests that need another method set it afterwards. Closing returns to the
 * view stored when the page opened, or to the board if that view's screen is gone. Hooks and view
 * parts are shared static state, so tests that set them also have to clear them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/RectTransform.h"
#include "reward_card/cashout/CardItem.h"
#include "reward_card/cashout/PaypalItem.h"
#include "reward_card/cashout/TiXianProgressItem.h"
#include "tests/reward_card/cashout/CashOutTestSupport.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;

std::string TextOf(const platform::Ref<platform::Text>& t) { return t ? t->text() : std::string("<none>"); }

// More than one would mean that a second page was built where the first should have been reused.
int CountPages(platform::Scene& scene) {
  return static_cast<int>(scene.FindObjectsOfType<UITiXian>(true).size());
}

TEST_F(CashOutTest, ThePageOpensFromTheBoardOnMethodOneWithItsEvents) {
  PDM::Money(123456);
  UITiXian* page = OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->gameObject().activeSelf());
  EXPECT_EQ(GameManager::ins->currentGameViewType, GameViewType::RedeemUI);
  EXPECT_EQ(mgr->PayTypeId, 1);
  ASSERT_EQ(page->PaypalItemLists.size(), 17u);
  for (size_t i = 0; i < 17; ++i) {
    PaypalItem* tile = page->PaypalItemLists[i].get();
    EXPECT_EQ(tile->Type, NewTiXianManager::PayTypeEn[i]);
    // Exactly the tile of the selected method carries the mark, so its state is compared with the
    // type on every tile.
    EXPECT_EQ(tile->Tip_tr->activeSelf(), tile->Type == 1) << "tile " << i;
  }
  auto opened = Attribution("CASHOUTUI");
  ASSERT_EQ(opened.size(), 1u);
  // The attribution event carries the money as text, while the analytics event below carries it as
  // a number.
  EXPECT_EQ(opened[0]["values"]["money"], "123456");
  auto shown = Analytics("tixianUI");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["properties"]["money"], 123456);

  // Another method chosen, the page closed and opened again: method 1 once more.
  page->PaypalItemLists[4]->ThisBtnOnClick();
  EXPECT_EQ(mgr->PayTypeId, NewTiXianManager::PayTypeEn[4]);
  EXPECT_TRUE(page->PaypalItemLists[4]->Tip_tr->activeSelf());
  page->CloseBtnOnClick();
  h.Step(1);
  OpenPage();
  EXPECT_EQ(mgr->PayTypeId, 1);
  // The old pointer is still good after reopening, because closing only hides the page.
  EXPECT_TRUE(page->PaypalItemLists[0]->Tip_tr->activeSelf());
  EXPECT_FALSE(page->PaypalItemLists[4]->Tip_tr->activeSelf());
  EXPECT_EQ(CountPages(h.scene()), 1);
}

TEST_F(CashOutTest, TilesScrollByWholeLinesAndTheLastLinesToTheEnd) {
  struct Case {
    int index;
    float y;
  };
  for (const Case& c : {Case{0, 0}, Case{2, 0}, Case{3, 153}, Case{4, 153}, Case{5, 153}, Case{8, 306},
                        Case{14, 612}, Case{15, 612}, Case{16, 612}, Case{17, 612}})
    EXPECT_FLOAT_EQ(UITiXian::ContentTargetOf(c.index), c.y) << "index " << c.index;

  UITiXian* page = OpenPage();
  ASSERT_NE(page, nullptr);
  page->PaypalItemLists[0]->ThisBtnOnClick();  // already selected: nothing moves
  // Long enough for the scroll to finish, so the position is read at rest and not on its way.
  h.RunFor(0.6);
  EXPECT_FLOAT_EQ(page->Content->anchoredPosition().y, 0);
  page->PaypalItemLists[4]->ThisBtnOnClick();
  h.RunFor(0.6);
  EXPECT_FLOAT_EQ(page->Content->anchoredPosition().y, 153);
  page->PaypalItemLists[16]->ThisBtnOnClick();
  h.RunFor(0.6);
  EXPECT_FLOAT_EQ(page->Content->anchoredPosition().y, 612);
}

TEST_F(CashOutTest, ItemsShowTheirProgressInTheirOwnForms) {
  // All values are set before the page opens. The coins fill a quarter of their bar: 250000 of
  // 1000000.
  PDM::Coin(250000);
  mgr->GameData->moneyBarNum.SetValue(3);
  mgr->GameData->sephoraNum.SetValue(500000);
  mgr->GameData->amazonNum.SetValue(1000);
  PDM::Money(50000);
  UITiXian* page = OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(TextOf(page->GoidTiXianItem->money_txt), "$200");
  EXPECT_EQ(TextOf(page->GoidTiXianItem->money_txtpro), "<color=#30F140>250.0k</color>/1.0m");
  EXPECT_FLOAT_EQ(page->GoidTiXianItem->slider_img->fillAmount(), 0.25f);
  EXPECT_EQ(TextOf(page->MoneyVolumeItem->money_txt), "$500");
  EXPECT_EQ(TextOf(page->MoneyVolumeItem->money_txtpro), "<color=#30F140>3</color>/88");
  ASSERT_EQ(page->CardItems.size(), 2u);
  // Gift card progress is in thousandths like money: 500000 reads as $500.00 and 1000 as $1.00.
  // The colour differs between the two cards.
  EXPECT_EQ(TextOf(page->CardItems[0]->Num_txt), "<color=#FFA1A1FF>$500.00</color>/$1000.00");
  EXPECT_EQ(TextOf(page->CardItems[1]->Num_txt), "<color=#FFFFFFFF>$1.00</color>/$1000.00");
  MoneyTiXianItem* row = RowView(1);
  EXPECT_EQ(TextOf(row->money_txt), "$300");
  EXPECT_EQ(TextOf(row->money_txtpro), "<color=#30F140>$50.00</color>/$300.00");
  // The bar is the money held over the row's own amount: 50000 / 300000, about 0.167.
  EXPECT_NEAR(row->slider_img->fillAmount(), 50.0f / 300.0f, 1e-5);
  EXPECT_EQ(TextOf(RowView(6)->money_txt), "$500000");

  page->GoidTiXianItem->Redem_btn->onClick.Invoke();
  h.Step(1);
  EXPECT_NE(std::find(Toasts().begin(), Toasts().end(), "You can get these from the Slots."), Toasts().end());
}

TEST_F(CashOutTest, ARedeemedMethodCarriesItsBadgeAndTheRowItsPicture) {
  UITiXian* page = OpenPage();
  ASSERT_NE(page, nullptr);
  PDM::Money(200000);
  // Has to follow OpenPage, which would set the method back to 1. The row takes the method that is
  // selected at the moment of redeeming.
  mgr->PayTypeId = NewTiXianManager::PayTypeEn[6];
  mgr->TixianStepOne(Row(0));
  h.Step(2);
  EXPECT_TRUE(page->PaypalItemLists[6]->Image_img->activeSelf());
  EXPECT_FALSE(page->PaypalItemLists[0]->Image_img->activeSelf());
  EXPECT_EQ(RowView(0)->NewIcon_img->sprite(), "pay_" + std::to_string(NewTiXianManager::PayTypeEn[6]))
      << "the row shows the method it was redeemed with";
  // Method 7 of the tile list is still the selected one, so this shows that an unredeemed row
  // ignores the current selection.
  EXPECT_EQ(RowView(1)->NewIcon_img->sprite(), "pay_1") << "a row not redeemed shows method 1";
}

// --- loading ---

TEST_F(CashOutTest, OneLoadMakesOnePageHoweverOftenItIsAskedFor) {
  // Hidden loads and shows are mixed on purpose. The four calls must share one load, and the
  // hidden request that comes last must not cancel the shows before it.
  mgr->DealyLoadUI();
  mgr->UITixianShow();
  mgr->UITixianShow();
  mgr->DealyLoadUI();
  EXPECT_TRUE(mgr->pageLoading());
  h.Step(4);
  EXPECT_EQ(CountPages(h.scene()), 1);
  ASSERT_TRUE(mgr->UITiXian);
  EXPECT_TRUE(mgr->UITiXian->gameObject().activeSelf()) << "a show during the hidden load shows the page";
}

TEST_F(CashOutTest, ThePreloadStaysHidden) {
  mgr->DealyLoadUI();
  h.Step(4);
  ASSERT_TRUE(mgr->UITiXian);
  // The page exists and hangs under the UI manager, but stays inactive until something asks to
  // show it.
  EXPECT_FALSE(mgr->UITiXian->gameObject().activeSelf());
  EXPECT_EQ(mgr->UITiXian->transform().parent(), &UIManager::ins->transform());
}

TEST_F(CashOutTest, APageThatCannotBeMadeSendsThePlayerBackToTheBoard) {
  // Replaces the page's template with one that makes nothing, so the load ends without a page.
  h.scene().RegisterTemplate(
      NewTiXianManager::tixianUIName,
      [](platform::Scene&, platform::Transform*) -> platform::GameObject* { return nullptr; });
  UIManager::ins->ShowTixian("btnRedeem");
  // The view changes as soon as the page is asked for, before the load has failed; that is why the
  // failure has to put it back.
  EXPECT_EQ(GameManager::ins->currentGameViewType, GameViewType::RedeemUI);
  h.Step(4);
  EXPECT_FALSE(mgr->UITiXian);
  EXPECT_FALSE(mgr->pageLoading());
  EXPECT_EQ(GameManager::ins->currentGameViewType, GameViewType::MainGame);
  EXPECT_FALSE(GameManager::ins->IsJiLi());
}

// --- going back ---

struct Return {
  const char* name;
  GameViewType before;
  bool hooks;
  GameViewType after;
};

class CashOutReturnTest : public CashOutTest, public ::testing::WithParamInterface<Return> {};

TEST_P(CashOutReturnTest, TheCloseGoesBackToTheViewItCameFrom) {
  const Return& r = GetParam();
  GameManager* game = GameManager::ins;
  int capsules = 0, fruits = 0;
  // Counted stand-ins for the two views, or none at all: a scene without them.
  UITiXian::hooks().showCapsules = nullptr;
  UITiXian::hooks().openFruits = nullptr;
  if (r.hooks) {
    UITiXian::hooks().showCapsules = [&] { ++capsules; };
    UITiXian::hooks().openFruits = [&] { ++fruits; };
  }
  // The capsule and fruit views are entered as if their screens were there; without hooks, the
  // screen is gone again by the time the page closes.
  auto& screens = GameManager::viewParts().screenInScene;
  if (r.before == GameViewType::NiuDan || r.before == GameViewType::Fruit)
    screens[r.before] = [] { return true; };
  if (r.before == GameViewType::NiuDan) game->EnterNiuDan();
  if (r.before == GameViewType::Fruit) game->EnterFrust();
  // Removed only after the view has been entered, since the entry needs the screen to be reported
  // as present.
  if (!r.hooks) screens.erase(r.before);
  if (r.before == GameViewType::BlColorBallGame) game->InBlColorBallGame("test");
  UITiXian* page = OpenPage(r.before == GameViewType::Fruit ? "UIFrite" : "btnRedeem");
  ASSERT_NE(page, nullptr);
  // The page remembers where it came from here, and the close reads it to choose the way back.
  EXPECT_EQ(game->pGameViewType, r.before);
  page->Close_btn->onClick.Invoke();
  h.Step(1);
  EXPECT_FALSE(page->gameObject().activeSelf());
  EXPECT_EQ(game->currentGameViewType, r.after);
  EXPECT_EQ(capsules, r.hooks && r.after == GameViewType::NiuDan ? 1 : 0);
  EXPECT_EQ(fruits, r.hooks && r.after == GameViewType::Fruit ? 1 : 0);
  EXPECT_EQ(game->IsJiLi(), r.after != GameViewType::MainGame);
  // TearDown resets only the page's hooks, so this entry has to be taken out by hand.
  screens.erase(r.before);
}

// The lottery case has no hooks and still returns to its own view. The last argument makes each
// name part of the test's name, so names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Views, CashOutReturnTest,
    ::testing::Values(Return{"board", GameViewType::MainGame, true, GameViewType::MainGame},
                      Return{"capsules", GameViewType::NiuDan, true, GameViewType::NiuDan},
                      Return{"fruits", GameViewType::Fruit, true, GameViewType::Fruit},
                      Return{"lottery", GameViewType::BlColorBallGame, false, GameViewType::BlColorBallGame},
                      Return{"capsulesNotBuilt", GameViewType::NiuDan, false, GameViewType::MainGame},
                      Return{"fruitsNotBuilt", GameViewType::Fruit, false, GameViewType::MainGame}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CashOutTest, OpenedOverTheScratchCardTheCloseOpensTheScratchCardAgain) {
  int shown = 0;
  GameManager::viewParts().showScratchCard = [&] { ++shown; };
  // A static flag that tells the close to open the scratch card again. It is put back below, along
  // with the callback that captures the local counter, so that later tests start clean.
  UIManager::IsGuaGuaka = true;
  UITiXian* page = OpenPage();
  ASSERT_NE(page, nullptr);
  page->CloseBtnOnClick();
  EXPECT_EQ(shown, 1);
  UIManager::IsGuaGuaka = false;
  GameManager::viewParts().showScratchCard = nullptr;
}

}  // namespace
}  // namespace Plonq::test
