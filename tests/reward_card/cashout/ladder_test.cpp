/*
 * Takes the cash-out rows through their stages and checks the record, the player's money and the
 * labels on the page. A row starts at level 0, goes to 1 once its account panel is confirmed and
 * its amount debited, and to 2 when the bonus count reaches the row's target. Tests press the
 * page's buttons or call the manager's stage methods directly, then step the harness so that the
 * views catch up. Money is in thousandths, so 200000 reads as $200.00. A restart replaces the
 * manager, so rows must be fetched again after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "board/BottomSlotsManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "reward_card/cashout/PaypalItem.h"
#include "shell/DebbugUI.h"
#include "shell/LocMoney.h"
#include "tests/reward_card/cashout/CashOutTestSupport.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
constexpr int64_t kDay = 86400;

std::string TextOf(const platform::Ref<platform::Text>& t) { return t ? t->text() : std::string("<none>"); }
// A null reference counts as hidden, so EXPECT_FALSE(Shown(...)) also passes when the object does
// not exist.
bool Shown(const platform::Ref<platform::GameObject>& go) { return go && go->activeSelf(); }

// Sets the zone of local times for one test and puts the old one back.
class ScopedZone {
 public:
  explicit ScopedZone(const char* tz) {
    // The old value is copied because setenv may invalidate the pointer getenv returned. had_
    // tells an unset TZ from an empty one, which the destructor has to restore differently.
    if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
    setenv("TZ", tz, 1);
    // The C library keeps its own copy of the zone; tzset makes it read TZ again, here and after
    // the old value is back.
    tzset();
  }
  ~ScopedZone() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

// --- the record ---

TEST_F(CashOutTest, ANewPlayerGetsSevenStageZeroRowsOnceAndTheTipNamesTheFirstAmount) {
  // This reference belongs to the first start's record; the check after the restart goes through
  // mgr again to read the new one.
  const auto& rows = *mgr->GameData->myTiXianList.Value();
  ASSERT_EQ(rows.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(rows[static_cast<size_t>(i)].id, i);
    EXPECT_EQ(rows[static_cast<size_t>(i)].level, 0);
    EXPECT_EQ(rows[static_cast<size_t>(i)].money,
              NewTiXianManager::TIXIAN_MONEY_NUMS[static_cast<size_t>(i)]);
    EXPECT_EQ(rows[static_cast<size_t>(i)].time, 0);
  }
  EXPECT_FALSE(mgr->GameData->isFirst.Value());
  EXPECT_EQ(mgr->curTipTiXianCount, 200000);

  Restart();
  EXPECT_EQ(mgr->GameData->myTiXianList.Value()->size(), 7u) << "a second start adds no rows";
}

TEST_F(CashOutTest, TheMoneyHintNamesWhatIsLeftToTheLadderAmount) {
  // 200000 for the first row less 50000 held leaves 150000, which the hint writes as $150.00.
  PDM::Money(50000);
  UIManager::ins->ShowSmallCashOutTip();
  h.RunFor(5);
  ASSERT_TRUE(UIManager::ins->moneyTipText);
  EXPECT_EQ(UIManager::ins->moneyTipText->text(), "Only $150.00 more to cash out");
}

TEST_F(CashOutTest, TheHolesReadTheGiftCardProgressOfTheRecord) {
  mgr->GameData->sephoraNum.SetValue(960000);
  mgr->GameData->amazonNum.SetValue(12);
  const auto& progress = BottomSlotsManager::hooks().giftCardProgress;
  ASSERT_TRUE(progress);
  EXPECT_EQ(progress(SlotsType::Sphora), 960000);
  EXPECT_EQ(progress(SlotsType::Amazon), 12);
  // A slot type with no gift card behind it answers 0 rather than failing.
  EXPECT_EQ(progress(SlotsType::AddCoin), 0);
}

// --- redeem ---

TEST_F(CashOutTest, MoneyExactlyTheAmountRedeemsThroughTheAccountPanel) {
  ASSERT_NE(OpenPage(), nullptr);
  PDM::Money(200000);
  mgr->GameData->BonusTimeNum.SetValue(12);
  // Set after the page is open, because opening it selects method 1 again. The redeemed row must
  // store this 7 in typeid_.
  mgr->PayTypeId = 7;
  PressRedeem(0);
  UITixianOut* panel = Panel();
  ASSERT_TRUE(panel->gameObject().activeSelf()) << "the account panel opens";
  EXPECT_EQ(TextOf(panel->Balance_txtpro), "$200.00");
  EXPECT_EQ(TextOf(panel->Balance_txt), "$200.00");

  TypeAccount("abcd");
  Click(panel->Cashout_btn);
  EXPECT_FALSE(Shown(panel->TixianNotice_tr)) << "four characters are not an account";
  EXPECT_NE(std::find(Toasts().begin(), Toasts().end(), "Please input correct account."), Toasts().end());
  TypeAccount("abcde");
  Click(panel->Cashout_btn);
  ASSERT_TRUE(Shown(panel->TixianNotice_tr)) << "exactly five characters are accepted";
  EXPECT_EQ(PDM::Money(), 200000) << "nothing is spent before OK";

  // Read just before OK. The row stores whole seconds and the clock moves on during the steps,
  // hence the tolerance of one second below.
  const double now = platform::Time::Now();
  Click(panel->Ok_btn);
  h.Step(1);
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_EQ(PDM::Money(), 0);
  const Data::TixianItem& row = Row(0);
  EXPECT_EQ(row.level, 1);
  EXPECT_EQ(row.typeid_, 7);
  // The target is the bonus count at redemption plus 5: 12 + 5 = 17.
  EXPECT_EQ(row.videoCount, 17);
  EXPECT_NEAR(static_cast<double>(row.time), now + 7 * kDay, 1.0);
  EXPECT_EQ(mgr->curTipTiXianCount, 200000);
  auto commits = Analytics("tixianCommit");
  ASSERT_EQ(commits.size(), 1u);
  EXPECT_EQ(commits[0]["properties"]["level"], "0");
  EXPECT_FALSE(NewTiXianManager::IsSuccer);

  // Saved: a new start reads the redeemed row.
  Restart();
  EXPECT_EQ(mgr->Row(0)->level, 1);
}

TEST_F(CashOutTest, TooLittleMoneyShowsTheToastAndOpensNoPanel) {
  ASSERT_NE(OpenPage(), nullptr);
  // One thousandth below the first row's 200000, the other side of the boundary from the test that
  // redeems with exactly the amount.
  PDM::Money(199999);
  PressRedeem(0);
  EXPECT_FALSE(Panel()->gameObject().activeSelf());
  EXPECT_NE(std::find(Toasts().begin(), Toasts().end(), "No enough money,you can get these from the Slots."),
            Toasts().end());
  EXPECT_EQ(Row(0).level, 0);
  EXPECT_EQ(PDM::Money(), 199999);
}

TEST_F(CashOutTest, ClosingThePanelAfterTheNoticeRedeemsNothing) {
  ASSERT_NE(OpenPage(), nullptr);
  PDM::Money(300000);
  PressRedeem(1);
  TypeAccount("player@example.org");
  Click(Panel()->Cashout_btn);
  ASSERT_TRUE(Shown(Panel()->TixianNotice_tr));
  // The notice is already up here, so this shows that accepting the account changes nothing yet;
  // only OK debits the money and moves the row.
  Click(Panel()->Close_btn);
  h.Step(2);
  EXPECT_EQ(Row(1).level, 0);
  EXPECT_EQ(PDM::Money(), 300000);
  EXPECT_EQ(TextOf(platform::Ref<platform::Text>(Panel()->EmlInput->textComponent())), "player@example.org")
      << "the typed text stays in the field";
}

TEST_F(CashOutTest, ADoubleConfirmationDebitsOnce) {
  ASSERT_NE(OpenPage(), nullptr);
  PDM::Money(1000000);
  // Two rows ask for the panel: only the request that holds it can be confirmed.
  PressRedeem(0);
  // The second request takes the panel over from the first, so OK pays row 1: 1000000 - 300000 =
  // 700000, and row 0 stays at level 0.
  PressRedeem(1);
  TypeAccount("abcde");
  Click(Panel()->Cashout_btn);
  Click(Panel()->Ok_btn);
  Panel()->OkBtnOnClick();  // a second OK on a panel already closed
  h.Step(3);
  EXPECT_EQ(PDM::Money(), 700000) << "one row's amount, once";
  EXPECT_EQ(Row(0).level, 0);
  EXPECT_EQ(Row(1).level, 1);
  EXPECT_EQ(Analytics("tixianCommit").size(), 1u);

  // The same row asked twice: its second request is the one confirmed, and the row is paid once.
  PressRedeem(2);
  PressRedeem(2);
  // No account is typed this time: "abcde" is still in the field from the first redemption. Row 2
  // then costs 500000, which leaves 200000.
  Click(Panel()->Cashout_btn);
  Click(Panel()->Ok_btn);
  h.Step(3);
  EXPECT_EQ(PDM::Money(), 200000);
  EXPECT_EQ(Row(2).level, 1);
  EXPECT_EQ(Analytics("tixianCommit").size(), 2u);
}

TEST_F(CashOutTest, MoneySpentWhileThePanelIsOpenIsCheckedAgainBeforeTheDebit) {
  ASSERT_NE(OpenPage(), nullptr);
  PDM::Money(200000);
  PressRedeem(0);
  TypeAccount("abcde");
  Click(Panel()->Cashout_btn);
  // Drops the money below the row's 200000 after the panel has opened, so the check made on
  // pressing Redeem no longer holds when OK comes.
  PDM::Money(150000);
  Click(Panel()->Ok_btn);
  h.Step(2);
  EXPECT_EQ(PDM::Money(), 150000);
  EXPECT_EQ(Row(0).level, 0);
}

// --- stages 1 and 2 ---

TEST_F(CashOutTest, StageOneEndsWhenTheBonusCountReachesTheTargetEvenWithDaysLeft) {
  ASSERT_NE(OpenPage(), nullptr);
  mgr->GameData->BonusTimeNum.SetValue(12);
  PDM::GoldWood(5);
  // A ceiling far above the coming target, so that stage two has to lower it to 15.
  PDM::MaxGoldWood(1000);
  Data::TixianItem& row = Row(0);
  mgr->TixianStepOne(row);
  ASSERT_EQ(row.videoCount, 17);
  h.Step(1);
  MoneyTiXianItem* view = RowView(0);
  EXPECT_TRUE(Shown(view->tixianTwo_tr));
  EXPECT_FALSE(Shown(view->tixianone_tr));
  EXPECT_EQ(TextOf(view->adslidernum_txtpro), "<color=#30F140>12</color>/17");
  EXPECT_EQ(TextOf(view->adnum_txt), "Collect \u201CBonus Time\u201D rewards 17 times");
  // rfind with position 0 tests for a prefix. The seconds' fraction is left out because it depends
  // on the frame; one step into seven days the clock already reads 6:23:59.
  EXPECT_EQ(TextOf(view->time_txt).rfind("In process:<color=#db3136>6:23:59:", 0), 0u)
      << TextOf(view->time_txt);

  // One short of the target of 17: the row must stay at level 1, so the next value pins the exact
  // point where it moves on.
  mgr->GameData->BonusTimeNum.SetValue(16);
  h.Step(1);
  EXPECT_EQ(row.level, 1);
  mgr->GameData->BonusTimeNum.SetValue(17);
  h.Step(1);
  EXPECT_EQ(row.level, 2) << "days are left, and the row moves on all the same";
  EXPECT_EQ(row.goidBarNum, 15);
  EXPECT_EQ(PDM::MaxGoldWood(), 15);
  h.Step(1);
  EXPECT_TRUE(Shown(view->tixianThree_tr));
  EXPECT_EQ(TextOf(view->goidbar_txt), "Collect <color=#30F140>5</color>/15");
  EXPECT_FLOAT_EQ(view->goldBarProgress->fillAmount(), 5.0f / 15.0f);
}

TEST_F(CashOutTest, WithTheDeveloperPanelTheCountdownIsFiveMinutesAndOneBonusTime) {
  platform::GameObject* panel = h.scene().CreateObject("DebbugUI");
  panel->AddComponent<DebbugUI>();
  // Gives the new component a frame to run before its instance is looked up.
  h.Step(1);
  ASSERT_NE(DebbugUI::ins, nullptr);
  mgr->GameData->BonusTimeNum.SetValue(4);
  PDM::Money(200000);
  const double now = platform::Time::Now();
  mgr->TixianStepOne(Row(0));
  EXPECT_NEAR(static_cast<double>(Row(0).time), now + 300, 1.0);
  // With the panel present the target is only one above the current count: 4 + 1 = 5, where it
  // would otherwise be 9.
  EXPECT_EQ(Row(0).videoCount, 5);
  h.scene().Destroy(panel);
  h.Step(1);
}

TEST_F(CashOutTest, StageTwoKeepsAGoldBarCeilingBelowTheNewTarget) {
  PDM::GoldWood(5);
  // 12 is already under the new target of 15, so the ceiling stays. Together with the test that
  // starts from 1000, this shows that stage two lowers the ceiling but does not raise it.
  PDM::MaxGoldWood(12);
  Data::TixianItem& row = Row(3);
  row.level = 1;
  mgr->TixianStepTwo(row);
  EXPECT_EQ(row.level, 2);
  EXPECT_EQ(row.goidBarNum, 15);
  EXPECT_EQ(PDM::MaxGoldWood(), 12);
}

TEST_F(CashOutTest, ACountdownSavedByAnEarlierVersionKeepsItsInstantInAnyZone) {
  // Earlier versions stored the countdown's end as the number of seconds that their reader turned
  // back into an instant since the Unix epoch; such a row keeps counting to that same instant.
  const auto end = static_cast<int64_t>(platform::Time::Now()) + 2 * kDay + 3 * 3600 + 4 * 60 + 5;
  Data::TixianItem& row = Row(4);
  row.level = 1;
  row.time = end;
  // A target this high keeps the bonus count from ending the stage, so the row is still counting
  // down in each zone.
  row.videoCount = 99;
  mgr->SaveData();
  for (const char* zone : {"UTC0", "EST5EDT", "JST-9"}) {
    // The zone must be in place before the restart, so that loading the record and drawing the
    // countdown both run under it.
    ScopedZone tz(zone);
    Restart();
    ASSERT_NE(OpenPage(), nullptr);
    MoneyTiXianItem* view = RowView(4);
    EXPECT_EQ(NewTiXianManager::ins->Row(4)->time, end) << zone;
    EXPECT_EQ(TextOf(view->time_txt).rfind("In process:<color=#db3136>2:03:04:0", 0), 0u)
        << zone << ": " << TextOf(view->time_txt);
  }
  // Zero and negative time left give the same text, so an expired countdown does not run below
  // zero. This fixed text has a comma before the milliseconds, while a running countdown has a
  // colon.
  EXPECT_EQ(CountdownText(0), "In process:<color=#db3136>0:00:00:00,000</color>");
  EXPECT_EQ(CountdownText(-5), "In process:<color=#db3136>0:00:00:00,000</color>");
  EXPECT_EQ(CountdownText(kDay + 1.25), "In process:<color=#db3136>1:00:00:01:250</color>");
}

TEST_F(CashOutTest, ADamagedRowListIsBroughtBackToTheSevenRowsKeepingWhatItHad) {
  auto rows = std::make_shared<Data::GameData::TixianList>();
  Data::TixianItem kept;
  // The only row sits at index 0 but has id 2. The repair must place it by id, keep its level and
  // gold bar target, and take the amount from the ladder again: 1 becomes 500000.
  kept.id = 2;
  kept.level = 2;
  kept.money = 1;  // edited
  kept.goidBarNum = 20;
  rows->push_back(kept);
  mgr->GameData->myTiXianList.SetValue(rows);
  Restart();
  const auto& list = *mgr->GameData->myTiXianList.Value();
  ASSERT_EQ(list.size(), 7u);
  EXPECT_EQ(list[2].level, 2);
  EXPECT_EQ(list[2].goidBarNum, 20);
  EXPECT_EQ(list[2].money, 500000);
  EXPECT_EQ(list[0].level, 0);
  EXPECT_EQ(list[6].money, 500000000);
}

TEST_F(CashOutTest, TheTipFollowsTheLastRedeemedRowInLadderOrder) {
  // Both rows get the same time, and row 1 is written last, so neither the time nor the order of
  // writing can decide; the higher place on the ladder does.
  Row(3).time = 10;
  Row(1).time = 10;
  mgr->SetCurTipCount();
  EXPECT_EQ(mgr->curTipTiXianCount, 1000000);
}

}  // namespace
}  // namespace Plonq::test
