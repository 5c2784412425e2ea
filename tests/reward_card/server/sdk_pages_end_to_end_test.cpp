/*
 * Drives the cash-out form and the winners list as a player would, while the requests travel over
 * loopback HTTPS to a RewardServer in the same process. The fixture starts the server with the
 * SDK's own keys and has the client accept its certificate, then points the SDK's root addresses
 * at it. A test clicks, runs frames until the server's journal shows the request, runs a few more
 * so the page can take the reply, and then checks both the journal and the page. Scripts set on
 * the server replace its normal replies with failures or fixed lists.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../sdk/DialogTestSupport.h"
#include "ServerTestSupport.h"
#include "platform/files/Files.h"
#include "platform/render/Bitmap.h"
#include "reward_card/sdk/DrawPostData.h"
#include "reward_card/sdk/RankingListItem.h"
#include "tests/support/ScopedEnv.h"

namespace plonq::reward_server::test {
namespace {

using Quenbrook::Sdk::Gift::DataManager;
using Quenbrook::Sdk::Gift::GiftCardDialog;
using Quenbrook::Sdk::Gift::RewardSdkSettings;

// The SDK's pages against the local reward server over loopback HTTPS.
class SdkPagesEndToEndTest : public rcsdktest::DialogTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cert_.ok());
    ServerOptions o;
    o.certFile = cert_.cert();
    o.keyFile = cert_.key();
    o.appId = rcsdktest::kAppId;
    // The server deciphers request bodies, so it needs the same key and IV that the SDK enciphers
    // with; the cash-out test checks this through e.deciphered.
    o.releaseKey = RewardSdkSettings::Get().releaseKey;
    o.clientIv = RewardSdkSettings::Get().iv;
    server_ = std::make_unique<RewardServer>(o);
    std::string error;
    ASSERT_TRUE(server_->Start(&error)) << error;
    http->SetCaFile(cert_.cert());
    Build();
    // Both root addresses lead to the local server, so it does not matter which of them the SDK
    // picks.
    RewardGiftSDK::ROOT_URL_FO = server_->root();
    RewardGiftSDK::ROOT_URL_CN = server_->root();
    sdk->PackageName = rcsdktest::kAppId;
    DataManager::GoogleAdId("device-e2e-1");
  }
  void TearDown() override {
    // The scene is emptied while the server still runs, so the pages are gone before their server
    // is. The null check covers a SetUp that stopped before creating it.
    engine.scene().Clear();
    if (server_) server_->Stop();
  }

  // Failed exchanges are in the journal too, so the result counts requests, not successes. A 503
  // followed by a retry gives two entries.
  std::vector<Exchange> Sent(const std::string& path) const {
    std::vector<Exchange> out;
    for (auto& e : server_->Journal())
      if (e.path == path) out.push_back(e);
    return out;
  }
  // Frames until the server saw `n` requests to `path` and the replies were taken.
  void RunUntilSent(const std::string& path, std::size_t n) {
    // The limit of 600 frames keeps a request that never comes from hanging the test; the caller's
    // own checks then fail.
    for (int i = 0; i < 600 && Sent(path).size() < n; ++i) Frame();
    // The journal may show a request before the page has handled its reply, hence the two extra
    // frames.
    Frame();
    Frame();
  }
  // The cash-out form filled and confirmed: the detail view, the card's button, the form, OK.
  void ConfirmCashOut(const std::string& email, const std::string& account) {
    DataManager::GoldCoin(10000);
    DataManager::FBUserId("42");
    GiftCardDialog::ShowCardDetailDialog();
    Frame();
    Click(Card()->GetBonusBtn.get());
    // An ASSERT in a helper leaves only the helper. The calling test carries on and fails at its
    // own checks.
    ASSERT_TRUE(Shown(Dialog()->submitUI));
    Dialog()->submit->txtEmail->setText(email);
    Dialog()->submit->txtPaypal->setText(account);
    Click(Dialog()->submit->btnSubmit.get());
    ASSERT_TRUE(Shown(Dialog()->configUI));
    Click(Dialog()->config->btnOk.get());
  }
  Plonq::RankingListUI* OpenWinners() {
    GiftCardDialog::ShowCardDetailDialog();
    Frame();
    Plonq::RankingListUI* list = Dialog()->rankingListUI.get();
    // The address must be set before the click that opens the list. [userid] is replaced by the
    // current user id, so "user 7" is journalled as /social/user 7/picture.
    list->picture = server_->root() + "/social/[userid]/picture?width=200&height=200";
    Click(Card()->BtnOpenRankingList.get());
    return list;
  }
  static int Rows(Plonq::RankingListUI* list) { return list->pre_item_parent->transform().childCount(); }
  static std::string TopName(Plonq::RankingListUI* list, int n) {
    platform::Transform* t = list->topThree->transform().Find(std::to_string(n) + "/Name");
    return t ? t->gameObject().GetComponent<platform::Text>()->text() : "<none>";
  }
  // The names array has five entries, so count must not exceed 5. Winner i = 3 becomes id 4,
  // "Dolores Whit", month 12, day 23, hour "10:03".
  void ScriptWinners(int count) {
    Quenbrook::Sdk::Gift::RankingListData list;
    list.code = 200;
    const char* names[] = {"Amelia", "Bartholo", "Christina", "Dolores Whit", "Emmanuelle"};
    for (int i = 0; i < count; ++i)
      list.winning.push_back({i + 1, names[i], 12, 20 + i, "10:0" + std::to_string(i), "9", "8.50"});
    server_->Script("GET /v2/winning", MakeFault([&](Fault& f) {
                      f.reply = Quenbrook::Sdk::Gift::RankingListData::ToJson(list);
                    }));
  }

  plonq::test::ScopedEnv locale_{"LC_ALL", "en_US.UTF-8"};
  // Members are destroyed in reverse order, so the certificate declared here outlives the server
  // that uses its files.
  SelfSignedCertificate cert_;
  std::unique_ptr<RewardServer> server_;
};

TEST_F(SdkPagesEndToEndTest, TheFormSendsTheCashOutAndTheServersYesShowsTheDonePage) {
  // The blanks around the address are deliberate: the body checked below holds it without them.
  ConfirmCashOut(" a@b.cc.d ", "pp-account");
  RunUntilSent("/v2/cash", 1);
  const auto sent = Sent("/v2/cash");
  ASSERT_EQ(sent.size(), 1u);
  const Exchange& e = sent[0];
  EXPECT_EQ(e.method, "POST");
  std::vector<std::string> names;
  for (const auto& [name, value] : e.headers)
    if (name != "Host" && name != "Content-Length") names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"X-Requested-With", "Content-Type", "DeviceId"}));
  EXPECT_EQ(e.Header("X-Requested-With"), rcsdktest::kAppId);
  EXPECT_EQ(e.Header("Content-Type"), "application/json");
  EXPECT_EQ(e.Header("DeviceId"), "device-e2e-1");
  ASSERT_TRUE(e.deciphered) << "the body is the enciphered record";
  EXPECT_EQ(e.body, R"({"email":"a@b.cc.d","pay_account":"pp-account"})");
  EXPECT_EQ(e.status, 200);

  EXPECT_TRUE(DataManager::HasSubmitConfig());
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_TRUE(Shown(Dialog()->successUI));
  EXPECT_EQ(TextOf(Dialog()->success->txtEmail),
            std::string(Quenbrook::Sdk::Gift::SubmitSuccessUI::kContactText));
  EXPECT_EQ(DataManager::GoldCoin(), 10000) << "the request does not change the balance";
  // Every later detail view opens the done page.
  GiftCardDialog::ShowCardDetailDialog();
  Frame();
  EXPECT_TRUE(Shown(Dialog()->successUI));
}

TEST_F(SdkPagesEndToEndTest, AScriptedFailureAsksToTryAgainAndOkMaySendOnceMore) {
  // No times limit is set, so this failure stays in force until ClearScript below; without that
  // call the second attempt would get 500 too.
  server_->Script("POST /v2/cash", MakeFault([](Fault& f) { f.status = 500; }));
  ConfirmCashOut("a@b.cc", "pp");
  RunUntilSent("/v2/cash", 1);
  EXPECT_EQ(Toast(), "Please try again.");
  EXPECT_TRUE(Shown(Dialog()->configUI)) << "the confirmation page stays";
  EXPECT_FALSE(DataManager::HasSubmitConfig());
  // HasSubmit records that the form was handed in, HasSubmitConfig that the server accepted it.
  // After a failure only the first is set, and tiXianZhong must be false again for OK to send once
  // more.
  EXPECT_TRUE(DataManager::HasSubmit());
  EXPECT_FALSE(sdk->tiXianZhong);
  RunFor(2.1);
  EXPECT_EQ(Toast(), "");

  server_->ClearScript();
  Click(Dialog()->config->btnOk.get());
  // The count includes the failed first request, so 2 means one new request.
  RunUntilSent("/v2/cash", 2);
  EXPECT_TRUE(DataManager::HasSubmitConfig());
  EXPECT_TRUE(Shown(Dialog()->successUI));
}

TEST_F(SdkPagesEndToEndTest, TheWinnersListIsFetchedOncePerRunWithThePlayersPicture) {
  ScriptWinners(5);
  DataManager::FBUserId("user 7");
  DataManager::GoldCoin(2550);
  Plonq::RankingListUI* list = OpenWinners();
  RunUntilSent("/v2/winning", 1);
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(TopName(list, 1), "Amelia");
  EXPECT_EQ(TopName(list, 2), "Bartholo") << "8 characters show whole";
  // "Christina" has 9 characters and is cut to its first 7 plus dots.
  EXPECT_EQ(TopName(list, 3), "Christi...");
  ASSERT_EQ(Rows(list), 2) << "the 4th and 5th winners";
  auto* row =
      list->pre_item_parent->transform().GetChild(0)->gameObject().GetComponent<Plonq::RankingListItem>();
  // The name "Dolores Whit" keeps its first 10 characters, the blank included.
  EXPECT_EQ(row->name->text(), "Dolores Wh...") << "12 characters is over 11";
  // The date is written day first: the 4th winner has day 20 + 3 = 23 and month 12.
  EXPECT_EQ(row->date->text(), "23/12");
  EXPECT_EQ(row->price->text(), "8.50");
  platform::Text* login =
      list->btn_login->transform().Find("Text")->gameObject().GetComponent<platform::Text>();
  // Coins are hundredths of a dollar here, so 2550 reads as 25.50. With a user logged in, the
  // amount takes the place of the "FB Login" text.
  EXPECT_EQ(login->text(), "$ 25.50");

  // The picture of this user, from the social picture address, cached for this user.
  RunUntilSent("/social/user 7/picture", 1);
  ASSERT_NE(list->headPicture(), nullptr);
  EXPECT_EQ(list->headPicture()->width(), 64);
  EXPECT_TRUE(platform::Files::Exists(Plonq::RankingListUI::FullFBHeadPath()));

  // Closing and opening again sends nothing; the list is held for the run.
  Click(list->btn_close.get());
  Click(Card()->BtnOpenRankingList.get());
  for (int i = 0; i < 6; ++i) Frame();
  // This builds the detail view anew, so the checks below fetch the list again through Dialog()
  // instead of using the earlier pointer.
  GiftCardDialog::ShowCardDetailDialog();
  Frame();
  Click(Card()->BtnOpenRankingList.get());
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(Sent("/v2/winning").size(), 1u);
  EXPECT_EQ(Rows(Dialog()->rankingListUI.get()), 2);
  EXPECT_EQ(Sent("/social/user 7/picture").size(), 1u) << "the cached picture is read back";
  EXPECT_NE(Dialog()->rankingListUI->headPicture(), nullptr);

  // Another user never sees that picture: theirs is fetched, and a missing one leaves the placeholder.
  server_->Script("/social/other/picture", MakeFault([](Fault& f) { f.status = 404; }));
  DataManager::FBUserId("other");
  list = OpenWinners();
  RunUntilSent("/social/other/picture", 1);
  EXPECT_EQ(list->headPicture(), nullptr);
}

TEST_F(SdkPagesEndToEndTest, TwoWinnersFillTheTopThreeOnlyAndAFailureIsAskedAgain) {
  // With times = 1 only the first request gets the 503, and the next one is answered from the list
  // scripted below.
  server_->Script("GET /v2/winning", MakeFault([](Fault& f) {
                    f.status = 503;
                    f.times = 1;
                  }));
  Plonq::RankingListUI* list = OpenWinners();
  RunUntilSent("/v2/winning", 1);
  EXPECT_EQ(TopName(list, 1), "-") << "a failed list leaves the panel as it was";
  EXPECT_EQ(list->btn_login->transform().Find("Text")->gameObject().GetComponent<platform::Text>()->text(),
            "FB Login");
  ScriptWinners(2);
  Click(list->btn_close.get());
  Click(Card()->BtnOpenRankingList.get());
  RunUntilSent("/v2/winning", 2);
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(TopName(list, 1), "Amelia");
  EXPECT_EQ(TopName(list, 2), "Bartholo");
  // With two winners the third place keeps its "-" and no rows are added, as rows start with the
  // 4th winner.
  EXPECT_EQ(TopName(list, 3), "-");
  EXPECT_EQ(Rows(list), 0);
}

}  // namespace
}  // namespace plonq::reward_server::test
