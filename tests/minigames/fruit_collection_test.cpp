/*
 * Checks the weighted fruit draw as a plain function, then the collection, its page and the redeem
 * page in the running game. AddFruits() raises a fruit's number and saves it; the page and the
 * redeem row then show how many different fruits are owned. Tests compare the live list with the
 * record read back from disk, so a change that stays in memory is noticed. After a Restart() the
 * game needs its loading time again before the manager is used.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/BottomSlotsManager.h"
#include "board/GameManager.h"
#include "board/GameViewType.h"
#include "board/MainGameUI.h"
#include "framework/core/Vanta.h"
#include "minigames/fruits/FirstItem.h"
#include "minigames/fruits/FruitVolumeItem.h"
#include "minigames/fruits/FruitsManager.h"
#include "minigames/fruits/UIFrite.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player_state/records/FriteData.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "reward_card/cashout/UITiXian.h"
#include "tests/support/Harness.h"

namespace Plonq::test {
namespace {

// Numbers the fruits from 1 in the order given, so Weights({0, 5}) gives fruit 1 weight 0 and
// fruit 2 weight 5.
std::vector<FriteItemData> Weights(std::initializer_list<int> w) {
  std::vector<FriteItemData> list;
  int id = 1;
  for (int p : w) list.push_back({id++, 0, p});
  return list;
}

// Weights 10, 0, 30 have running sums 10, 10, 40. Draws 1 to 10 stop at fruit 1 and 11 to 40 at
// fruit 3; fruit 2 adds nothing to the sum, so no draw can stop there.
TEST(FruitDrawTest, EachDrawFallsOnTheFirstFruitWhoseRunningSumReachesIt) {
  const auto list = Weights({10, 0, 30});
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(FruitsManager::PickId(list, r), 1) << r;
  for (int r = 11; r <= 40; ++r) EXPECT_EQ(FruitsManager::PickId(list, r), 3) << r;
  EXPECT_EQ(FruitsManager::PickId(list, 41), 0) << "beyond the sum";
  // Draws start at 1. A draw of 0 gives no fruit, although the first running sum is already above
  // it.
  EXPECT_EQ(FruitsManager::PickId(list, 0), 0);
  EXPECT_EQ(FruitsManager::PickId(Weights({0, 0, 0}), 1), 0);
  EXPECT_EQ(FruitsManager::PickId(Weights({0, 5}), 1), 2) << "a leading zero weight is skipped";
}

// The real game on a fresh data folder, past its loading screen.
class FruitTest : public ::testing::Test {
 public:
  FruitTest() { h.RunFor(8); }

  FruitsManager* Mgr() { return FruitsManager::ins; }
  // This is the live list, not a copy: the all-zero test writes weights through it and then saves
  // the record.
  std::shared_ptr<Data::FriteData::FriteList> List() { return Mgr()->Items(); }
  // The saved file's bytes, and the record read back from it.
  std::string Saved() { return h.ReadDataFile("GameSaveData/FriteData").value_or(""); }
  std::shared_ptr<Data::FriteData> Reloaded() { return Corlane::Vanta::LoadData<Data::FriteData>(); }
  UIFrite* Page() { return Mgr()->uIFrite.get(); }
  void OpenPage() {
    MainGameUI::ins->freite_btn->onClick.Invoke();
    h.Step(3);
    ASSERT_NE(Page(), nullptr);
    ASSERT_TRUE(Page()->gameObject().activeInHierarchy());
    ASSERT_EQ(GameManager::ins->currentGameViewType, GameViewType::Fruit);
  }

  plonq::test::Harness h;
};

TEST_F(FruitTest, TheCollectionHasOneFruitThatIsNeverDrawnAndCountsDistinctFruits) {
  ASSERT_NE(Mgr(), nullptr);
  ASSERT_EQ(Mgr()->Count(), 12);
  int zero = 0;
  for (const FriteItemData& f : *List()) zero += f.Probability == 0 ? 1 : 0;
  EXPECT_EQ(zero, 1);
  std::map<int, int> drawn;
  // Indexing adds a key for whatever id comes up, so a count of 0 for an id below means it was
  // never drawn.
  for (int i = 0; i < 400; ++i) ++drawn[Mgr()->GetId()];
  for (const FriteItemData& f : *List()) {
    if (f.Probability == 0) {
      EXPECT_EQ(drawn.count(f.Id), 0u) << "fruit " << f.Id;
    }
  }
  // Id 0 is the answer for "no fruit", so all 400 draws found one.
  EXPECT_EQ(drawn.count(0), 0u);

  // Drawing alone adds nothing to the collection; only AddFruits() does.
  EXPECT_EQ(Mgr()->MinNum(), 0);
  const int a = (*List())[0].Id, b = (*List())[1].Id;
  for (int i = 0; i < 5; ++i) Mgr()->AddFruits(a);
  Mgr()->AddFruits(b);
  EXPECT_EQ((*List())[0].Num, 5);
  EXPECT_EQ(Mgr()->MinNum(), 2) << "five of one fruit count once";
  EXPECT_EQ((*Reloaded()->FriteItemList.Value())[0].Num, 5) << "each addition is saved";

  // Kept after a restart.
  h.Restart();
  h.RunFor(8);
  EXPECT_EQ(Mgr()->MinNum(), 2);
  EXPECT_EQ((*List())[0].Num, 5);
}

TEST_F(FruitTest, AnAllZeroListOrAnUnknownIdDrawsAndChangesNothing) {
  ASSERT_EQ(List()->size(), 12u);  // built and saved on first use
  const std::string before = Saved();
  ASSERT_FALSE(before.empty());
  Mgr()->AddFruits(999);
  EXPECT_EQ(Saved(), before);
  EXPECT_EQ(Mgr()->MinNum(), 0);

  for (FriteItemData& f : *List()) f.Probability = 0;
  // Edits made through the list are not saved by themselves, and the restart below has to load the
  // zero weights.
  Mgr()->FriteData->Save();
  h.Restart();  // the sum of the weights is taken once a run
  h.RunFor(8);
  // Taken after the restart, so anything the launch itself writes is not mistaken for a change
  // made by the draw.
  const std::string zeroed = Saved();
  EXPECT_EQ(Mgr()->GetId(), 0);
  EXPECT_EQ(Saved(), zeroed);
}

TEST_F(FruitTest, ThePageShowsOwnedFruitsWithTheirBadgeFromTwoOn) {
  // The first fruit gets one copy, the third gets three and the second none, which covers the
  // no-icon, no-badge and badge cases in one page.
  const int one = (*List())[0].Id, three = (*List())[2].Id;
  Mgr()->AddFruits(one);
  for (int i = 0; i < 3; ++i) Mgr()->AddFruits(three);
  OpenPage();
  ASSERT_GE(Page()->FirstItems.size(), 3u);
  FirstItem* r0 = Page()->FirstItems[0].get();
  FirstItem* r1 = Page()->FirstItems[1].get();
  FirstItem* r2 = Page()->FirstItems[2].get();
  EXPECT_TRUE(r0->Icon_img->gameObject().activeSelf());
  EXPECT_FALSE(r0->Tip_tr->activeSelf()) << "one owned: no badge";
  EXPECT_FALSE(r1->Icon_img->gameObject().activeSelf()) << "not owned: no icon";
  EXPECT_TRUE(r2->Tip_tr->activeSelf());
  EXPECT_EQ(r2->Num_txt->text(), "3");
  // The picture's name is read only after a few more frames.
  h.Step(3);
  EXPECT_EQ(r0->Icon_img->sprite(), "fruit_" + std::to_string(one)) << "the atlas picture of the fruit";
  // Four fruits were added but only two kinds, so the page shows 2 of 12.
  EXPECT_EQ(Page()->tip_txtpro->text(), "2/12");

  Page()->Close_btn->onClick.Invoke();
  h.Step(2);
  EXPECT_FALSE(Page()->gameObject().activeSelf());
  EXPECT_EQ(GameManager::ins->currentGameViewType, GameViewType::MainGame);
}

TEST_F(FruitTest, TheCashButtonHighlightsTheRedeemRowOnlyTheFirstTime) {
  Mgr()->AddFruits((*List())[0].Id);
  OpenPage();
  Page()->Cash_btn->onClick.Invoke();
  h.Step(3);
  EXPECT_TRUE(Mgr()->FriteData->IsFirstTixian.Value());
  // Read back from disk as well, since the highlight must stay used up after a restart.
  EXPECT_TRUE(Reloaded()->IsFirstTixian.Value());
  EXPECT_FALSE(Page()->gameObject().activeSelf());
  UITiXian* cash = NewTiXianManager::ins ? NewTiXianManager::ins->UITiXian.get() : nullptr;
  ASSERT_NE(cash, nullptr);
  EXPECT_EQ(GameManager::ins->currentGameViewType, GameViewType::RedeemUI);
  FruitVolumeItem* row = cash->FruitVolumeItem.get();
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->first_sp->activeSelf());
  EXPECT_EQ(row->money_txt->text(), "$500");
  // One kind of twelve is owned, so the text reads 1/12 and the bar is filled to about 0.083.
  EXPECT_EQ(row->money_txtpro->text(), "<color=#30F140>1</color>/12");
  EXPECT_FLOAT_EQ(row->slider_img->fillAmount(), 1.0f / 12);
  h.RunFor(5.5);
  EXPECT_FALSE(row->first_sp->activeSelf()) << "the highlight goes after 5 s";

  // Closing the redeem page goes back to the fruits; the second use shows no highlight.
  cash->Close_btn->onClick.Invoke();
  h.Step(3);
  // Close returns to the page that opened the redeem view, not to the board.
  EXPECT_EQ(GameManager::ins->currentGameViewType, GameViewType::Fruit);
  ASSERT_TRUE(Page()->gameObject().activeSelf());
  Page()->Cash_btn->onClick.Invoke();
  h.Step(3);
  EXPECT_FALSE(FruitsManager::IsShowSp);
  EXPECT_FALSE(row->first_sp->activeSelf());
}

TEST_F(FruitTest, AHoleFruitIsAddedAndFliesToTheFruitButton) {
  // Calls the board's payout hook directly, so no ball has to be dropped into a hole.
  auto& pay = BottomSlotsManager::hooks().featurePayout;
  ASSERT_TRUE(pay);
  pay(SlotsType::Fruit, {270, 200, 0});
  // The fruit is credited at once, before a single frame has run; the flying icon is only for
  // show.
  EXPECT_EQ(Mgr()->MinNum(), 1);
  h.Step(3);
  platform::GameObject* icon = h.scene().Find("IconPre");
  ASSERT_NE(icon, nullptr) << "the icon is in flight";
  h.RunFor(3);
  EXPECT_EQ(h.scene().Find("IconPre"), nullptr) << "destroyed on arrival";
}

}  // namespace
}  // namespace Plonq::test
