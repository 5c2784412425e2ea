/*
 * Checks the gift card dialog as a player sees it: the cash-out view, the card that pays a reward,
 * tips, login and closing, plus the money formatter. A dialog test sets the balance and flags,
 * opens a view through the static GiftCardDialog calls, runs frames and reads the visible texts.
 * Opening a view replaces the open dialog, so page pointers have to be fetched again afterwards.
 * Waits are counted in simulated frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "reward_card/sdk/MoneyFormat.h"
#include "tests/support/ScopedEnv.h"

namespace rcsdktest {
namespace {

using Quenbrook::Sdk::Gift::MoneyFormat;

class GiftDialogTest : public DialogTest {
 protected:
  // The expected amounts use US separators, so the locale is fixed before Build creates the pages.
  plonq::test::ScopedEnv locale{"LC_ALL", "en_US.UTF-8"};

  GiftCardUI* OpenDetail() {
    GiftCardDialog::ShowCardDetailDialog();
    Frame();
    return Card();
  }
};

TEST_F(GiftDialogTest, TheForeignCashOutButtonByBalanceAndLogin) {
  Build();
  int logins = 0;
  sdk->FBLoginBindAction([&] { ++logins; });
  struct Case {
    int32_t balance;
    bool login;
    const char* expect;  // "tip:<shortfall>", "login" or "form"
  };
  // The shortfall is in dollars: (10000 - 9500) / 100 is 5 and (10000 - 9850) / 100 is 1.5. At
  // 9500 the tip comes first whatever the login; at 9850 and 10000 a logged-out player is sent to
  // log in, even with the full amount.
  for (const Case& c :
       {Case{9500, false, "tip:5"}, Case{9500, true, "tip:5"}, Case{9850, false, "login"},
        Case{9850, true, "tip:1.5"}, Case{10000, true, "form"}, Case{10000, false, "login"}}) {
    SCOPED_TRACE(std::to_string(c.balance) + (c.login ? " logged in" : " logged out"));
    DataManager::GoldCoin(c.balance);
    // An empty user id counts as logged out.
    DataManager::FBUserId(c.login ? "42" : "");
    logins = 0;
    GiftCardUI* card = OpenDetail();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->mode(), enumGiftCardType::CashOut_Money);
    EXPECT_EQ(TextOf(card->txtTitle), "EARN CASH");
    Click(card->GetBonusBtn.get());
    Frame();
    const std::string expect = c.expect;
    if (expect.starts_with("tip:")) {
      EXPECT_TRUE(Shown(card->Tip));
      EXPECT_EQ(TextOf(card->Tiptext), "Not enough $100, Play and Earn $" + expect.substr(4) + " or more");
      RunFor(2.1);
      EXPECT_FALSE(Shown(card->Tip)) << "the tip hides after 2 s";
    } else if (expect == "login") {
      EXPECT_EQ(logins, 1);
      EXPECT_FALSE(Shown(Dialog()->submitUI));
    } else {
      EXPECT_EQ(logins, 0);
      EXPECT_TRUE(Shown(Dialog()->submitUI));
      EXPECT_FALSE(Shown(Dialog()->cardUI));
    }
  }
}

TEST_F(GiftDialogTest, CashOutAmountsByRegion) {
  Build();
  DataManager::GoldCoin(12000);
  GiftCardUI* card = OpenDetail();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(TextOf(card->CongratulationMoneyText), "$ 100.00") << "the cash-out amount stops at $100";
  EXPECT_EQ(TextOf(card->txtTotalMoney), "$ 120.00");
  EXPECT_TRUE(Shown(card->BtnOpenRankingList));
  EXPECT_FALSE(Shown(card->moneyObj));
  EXPECT_TRUE(Shown(card->labelCashOut));

  sdk->country = Country::China;
  // Exactly 3000 shows in full, while 3001 shows as 29.99. The view is opened again for each
  // balance so that its texts are filled in anew.
  for (auto [balance, text] : {std::pair{3000, "30.00 元"}, std::pair{3001, "29.99 元"}}) {
    DataManager::GoldCoin(balance);
    card = OpenDetail();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(TextOf(card->CongratulationMoneyText), text);
    EXPECT_TRUE(Shown(card->imgTitle_Cash));
    EXPECT_FALSE(Shown(card->txtTitle));
    Click(card->GetBonusBtn.get());
    EXPECT_EQ(TextOf(card->Tiptext), "余额不足，满30即可提现。");
  }
}

TEST_F(GiftDialogTest, ACardIsShownCountedCollectedAndCountedUp) {
  GiftCard config = Bare();
  config.dollar = {{"1", 50}, {"2", 30}};
  config.limit = {{"1,999", 5}};
  // At 100 percent the draw cannot miss, so the test needs no seed.
  config.probability = {{"1,999", 100}};
  Build(Country::Foreign, config);
  DataManager::GoldCoin(1000);
  int collected = 0;
  GiftCardDialog::ShowCardDialog([&] { ++collected; }, 0);
  Frame();
  GiftCardUI* card = Card();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->mode(), enumGiftCardType::Get_Money);
  EXPECT_EQ(TextOf(card->txtTitle), "CONGRATULATION");
  EXPECT_EQ(TextOf(card->CongratulationMoneyText), "+ $ 0.50");
  EXPECT_EQ(TextOf(card->txtButton), "Collect");
  EXPECT_EQ(DataManager::CardProbabilityTimesOfTotal(), 1);
  EXPECT_EQ(DataManager::CardShowTimesOfTotal(), 1);
  EXPECT_EQ(DataManager::ShowTimesOfDay(), 1);
  EXPECT_EQ(DataManager::GetDailyDataByDateNow().reward_count, 1);

  Click(card->GetBonusBtn.get());
  EXPECT_EQ(collected, 1);
  // The click pays at once; what follows only animates the text.
  EXPECT_EQ(DataManager::GoldCoin(), 1050);
  EXPECT_FALSE(card->GetBonusBtn->IsInteractable());
  // Times add up from the click: at 0.55 s the count has moved, by 1.15 s it shows 10.50, and by
  // 1.85 s the 0.5 s wait is over and the dialog is gone.
  RunFor(0.55);
  EXPECT_NE(TextOf(card->txtTotalMoney), "$ 10.00") << "the balance counts up";
  RunFor(0.6);
  EXPECT_EQ(TextOf(card->txtTotalMoney), "$ 10.50");
  ASSERT_NE(Dialog(), nullptr) << "the dialog waits 0.5 s after the count-up";
  RunFor(0.7);
  EXPECT_EQ(Dialog(), nullptr);

  // Today's limit reached: the card says so and only closes.
  DataManager::ShowTimesOfDay(5);
  GiftCardDialog::ShowCardDialog(nullptr, 0);
  Frame();
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->mode(), enumGiftCardType::Reach_Limited);
  EXPECT_EQ(TextOf(Card()->txtTitle), "REACHED LIMIT");
  Click(Card()->GetBonusBtn.get());
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(DataManager::GoldCoin(), 1050);
}

TEST_F(GiftDialogTest, OneDialogAtATimeAndTheBackKeyCloses) {
  Build();
  GiftCardDialog::ShowCardDetailDialog();
  Frame();
  GiftCardDialog* first = Dialog();
  ASSERT_NE(first, nullptr);
  // A Ref turns false once its object is destroyed, so it can be tested after the dialog closes.
  // The raw pointer is compared but not dereferenced after that.
  platform::Ref<platform::GameObject> firstGo(&first->gameObject());
  GiftCardDialog::ShowCardDetailDialog();
  RunFor(0.3);
  EXPECT_NE(Dialog(), first);
  EXPECT_FALSE(firstGo) << "the open dialog was replaced";
  platform::Ref<platform::GameObject> second(&Dialog()->gameObject());
  platform::Keyboard::PushKeyDown(Quenbrook::Sdk::Base::BaseDialog::kBackKey);
  RunFor(0.3);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_FALSE(second);

  // The warning flag sends the detail view to the warning panel, whose buttons close.
  DataManager::ShowWarningUI(true);
  GiftCardDialog::ShowCardDetailDialog();
  Frame();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_TRUE(Shown(Dialog()->warningUI));
  EXPECT_FALSE(Shown(Dialog()->cardUI));
  Click(Dialog()->warning->btnSubmit.get());
  EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(GiftDialogTest, TipsShowInTheOpenDialogOnly) {
  Build();
  GiftCardDialog::ShowTips("Please try again.", 2);  // no dialog: nothing happens
  GiftCardDialog::ShowCardDetailDialog();
  Frame();
  GiftCardDialog::ShowTips("Please try again.", 2);
  EXPECT_EQ(Toast(), "Please try again.");
  RunFor(1.0);
  // The first tip would end at 2.0 s. The second starts at 1.0 s, so it still shows at 2.5 s and
  // is gone at 3.1 s.
  GiftCardDialog::ShowTips("FaceBook Login Success", 2);
  RunFor(1.5);
  EXPECT_EQ(Toast(), "FaceBook Login Success") << "a new tip restarts the wait";
  RunFor(0.6);
  EXPECT_EQ(Toast(), "");
}

TEST_F(GiftDialogTest, ALoginRefreshesTheCardButton) {
  Build();
  DataManager::GoldCoin(9900);
  GiftCardUI* card = OpenDetail();
  EXPECT_EQ(TextOf(card->txtButton), "FB Login");
  // The same card pointer is read after the call without a frame between, so the open page must be
  // updated in place and at once.
  sdk->FBLoginSuccess("77");
  EXPECT_EQ(TextOf(card->txtButton), "Cash Out");
  EXPECT_EQ(Toast(), "FaceBook Login Success");
  EXPECT_EQ(DataManager::FBUserId(), "77");
}

TEST(MoneyFormatTest, TheDeviceCultureSeparators) {
  EXPECT_EQ(MoneyFormat::N2(1234.5, MoneyFormat::ForLocale("en_US.UTF-8")), "1,234.50");
  EXPECT_EQ(MoneyFormat::N2(1234.5, MoneyFormat::ForLocale("de_DE.UTF-8")), "1.234,50");
  // The literal is split because a hex escape takes in all hex digits that follow, so \xA0 and 234
  // in one piece would be read as a single escape.
  EXPECT_EQ(MoneyFormat::N2(1234567.891, MoneyFormat::ForLocale("ru_RU")),
            "1\xC2\xA0"
            "234\xC2\xA0"
            "567,89");
  EXPECT_EQ(MoneyFormat::N2(0.005, MoneyFormat::ForLocale("")), "0.01") << "half away from zero";
  EXPECT_EQ(MoneyFormat::Short(1.5f, MoneyFormat::ForLocale("C")), "1.5");
  // The short form drops an empty fraction, as in the "$5" of the shortfall tip.
  EXPECT_EQ(MoneyFormat::Short(5.0f, MoneyFormat::ForLocale("C")), "5");
  EXPECT_EQ(MoneyFormat::Short(1.5f, MoneyFormat::ForLocale("fr_FR")), "1,5");
  EXPECT_EQ(MoneyFormat::F2(70.5, MoneyFormat::ForLocale("en_US")), "70.50");
}

}  // namespace
}  // namespace rcsdktest
