/*
 * Checks the cash-out form from typed text to the confirmation page, along with the email rule it
 * relies on. A test opens the form through the detail view, sets the input fields, clicks the
 * submit button and then looks at the visible page and at the values saved in DataManager. Two
 * saved flags, HasSubmit and HasSubmitConfig, decide which page the detail view opens, so the
 * tests set them to start at a given stage.
 */
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "tests/support/ScopedEnv.h"

namespace rcsdktest {
namespace {

using Quenbrook::Sdk::Gift::SubmitUI;

TEST(EmailCheckTest, TheWholeTextIsOneAddress) {
  struct Case {
    const char* text;
    bool ok;
  };
  for (const Case& c :
       {Case{"a@b.cc", true}, Case{"a@b.c", false}, Case{"a@b.cc.d", true}, Case{"x a@b.com y", false},
        Case{"first.last-1@mail.example.org", true}, Case{"a@b.com.", false}, Case{"a@@b.com", false},
        Case{"@b.com", false}, Case{"a@b-c.com", true}, Case{"a@b.c-d", false}, Case{"a@bb", false},
        Case{"", false}, Case{"a@b.ccccccc", true}}) {
    EXPECT_EQ(SubmitUI::IsEmail(c.text), c.ok) << c.text;
  }
  // Long input is answered at once (no backtracking blow-up).
  EXPECT_FALSE(SubmitUI::IsEmail("a@b." + std::string(5000, 'x') + "!"));
}

class CashOutFormsTest : public DialogTest {
 protected:
  plonq::test::ScopedEnv locale{"LC_ALL", "en_US.UTF-8"};

  // Setting HasSubmit alone makes the detail view open the form at once, with no balance or login
  // needed. The flag stays set afterwards.
  SubmitUI* OpenForm() {
    DataManager::HasSubmit(true);
    GiftCardDialog::ShowCardDetailDialog();
    Frame();
    return Dialog() ? Dialog()->submit.get() : nullptr;
  }
  static void Type(SubmitUI* form, const std::string& email, const std::string& account) {
    form->txtEmail->setText(email);
    form->txtPaypal->setText(account);
  }
};

TEST_F(CashOutFormsTest, InvalidInputShowsOneTipAndSavesNothing) {
  Build();
  SubmitUI* form = OpenForm();
  ASSERT_NE(form, nullptr);
  struct Case {
    const char* email;
    const char* account;
    const char* tip;
  };
  // The email is checked before the account, so two empty fields give the mail tip, and blanks
  // count as empty. The last row has a valid email and so reaches the account check.
  for (const Case& c :
       {Case{"", "", "Please fill in the mail"}, Case{"   ", "acct", "Please fill in the mail"},
        Case{"x a@b.com y", "acct", "Wrong email, please refill in"},
        Case{"a@b.c", "acct", "Wrong email, please refill in"},
        Case{"a@b.com", "  ", "Please fill in the paypal account"}}) {
    Type(form, c.email, c.account);
    Click(form->btnSubmit.get());
    EXPECT_TRUE(Shown(form->Tip)) << c.email;
    EXPECT_EQ(TextOf(form->Tiptext), c.tip) << c.email;
    EXPECT_TRUE(Shown(Dialog()->submitUI));
  }
  EXPECT_EQ(DataManager::Email(), "");
  EXPECT_EQ(DataManager::PeiPaiAo(), "");
  RunFor(2.1);
  EXPECT_FALSE(Shown(form->Tip));
}

TEST_F(CashOutFormsTest, AValidFormIsTrimmedSavedAndConfirmedAndBackKeepsIt) {
  Build();
  SubmitUI* form = OpenForm();
  ASSERT_NE(form, nullptr);
  // OpenForm set the flag; clearing it lets the check below prove that the click saves it.
  DataManager::HasSubmit(false);
  Type(form, "  a@b.cc.d ", " pp-42 ");
  Click(form->btnSubmit.get());
  EXPECT_EQ(DataManager::Email(), "a@b.cc.d");
  EXPECT_EQ(DataManager::PeiPaiAo(), "pp-42");
  EXPECT_TRUE(DataManager::HasSubmit()) << "saved before the server is asked";
  EXPECT_FALSE(DataManager::HasSubmitConfig());
  ASSERT_TRUE(Shown(Dialog()->configUI));
  EXPECT_EQ(TextOf(Dialog()->config->txtEmail), "a@b.cc.d");
  EXPECT_EQ(TextOf(Dialog()->config->txtPaypal), "pp-42");

  Click(Dialog()->config->btnBack.get());
  EXPECT_TRUE(Shown(Dialog()->submitUI));
  EXPECT_EQ(form->txtEmail->text(), "  a@b.cc.d ") << "going back keeps what was typed";
  form->txtEmail->setText("b@c.de");
  Click(form->btnSubmit.get());
  EXPECT_EQ(DataManager::Email(), "b@c.de");
  EXPECT_EQ(TextOf(Dialog()->config->txtEmail), "b@c.de");
}

TEST_F(CashOutFormsTest, TheDetailViewFollowsTheCashOutStage) {
  Build();
  GiftCardDialog::ShowCardDetailDialog();
  Frame();
  EXPECT_TRUE(Shown(Dialog()->cardUI));
  DataManager::HasSubmit(true);
  GiftCardDialog::ShowCardDetailDialog();
  Frame();
  EXPECT_TRUE(Shown(Dialog()->submitUI));
  EXPECT_EQ(Dialog()->submit->txtEmail->text(), "") << "the saved entry is not filled in";
  // HasSubmit is still true here, so this flag takes precedence over it.
  DataManager::HasSubmitConfig(true);
  sdk->rewardData->email = "help@plonq.invalid";
  GiftCardDialog::ShowCardDetailDialog();
  Frame();
  ASSERT_TRUE(Shown(Dialog()->successUI));
  EXPECT_EQ(TextOf(Dialog()->success->txtEmail),
            "If you meet any problems, feel free to contact us via: help@plonq.invalid");
  Click(Dialog()->success->btnSubmit.get());
  EXPECT_EQ(Dialog(), nullptr);
}

}  // namespace
}  // namespace rcsdktest
