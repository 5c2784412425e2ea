/*
 * Runs the whole game against a local reward server and takes pictures of four SDK pages, once
 * drawn offscreen and once through a real window. The fixture resets the SDK, starts the server
 * with the game's own settings, and hands its address and certificate to the session before the
 * window opens. The single test then walks through card, refused form, winners and money widget in
 * one session, so coins and user id set for one page carry over to the next. Texts and a few
 * pixels are checked along the way, and the server's journal at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ServerTestSupport.h"
#include "app/GameSession.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "reward_card/sdk/CommonUtil.h"
#include "reward_card/sdk/DataManager.h"
#include "reward_card/sdk/GiftCardDialog.h"
#include "reward_card/sdk/GiftCardUI.h"
#include "reward_card/sdk/GiftMoneyUI.h"
#include "reward_card/sdk/LogSdk.h"
#include "reward_card/sdk/MUIEventManager.h"
#include "reward_card/sdk/RankingListUI.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "reward_card/sdk/RewardSdkSettings.h"
#include "reward_card/sdk/SubmitUI.h"
#include "tests/platform/render/render_test_util.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/WindowSession.h"
#include "tools/reward_server/ServerArgs.h"

namespace plonq::reward_server::test {
namespace {

using platform::Color;
using plonq::test::WindowSessionTest;
using Quenbrook::Sdk::Gift::DataManager;
using Quenbrook::Sdk::Gift::GiftCardDialog;
using Quenbrook::Sdk::Gift::RewardGiftSDK;

// The SDK's pages in the whole game, drawn, against the local server over loopback HTTPS as
// scripts/play runs it: a card, the cash-out form refusing an address, the winners list from the
// server and the money widget. PLONQ_KEEP_SHOTS=folder keeps the pictures.
class SdkPagesScreenshotTest : public WindowSessionTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    // SDK state outlives a single test, so it is reset before and after; otherwise the second
    // renderer would start with what the first one left.
    ResetRewardSdk();
    ASSERT_TRUE(cert_.ok());
    ServerArgs args;
    args.certFile = cert_.cert();
    args.keyFile = cert_.key();
    std::string error;
    // Only the certificate files are given here. The app id and keys come from the game's
    // settings, which makes server and game agree on the cipher.
    auto options = ResolveServerOptions(args, &error);
    ASSERT_TRUE(options) << error;
    server_ = std::make_unique<RewardServer>(*options);
    ASSERT_TRUE(server_->Start(&error)) << error;
    // The variable is set before the window opens so that the game's pages find it, and the
    // fixture holds it so that it lasts for the whole test.
    picture_ = std::make_unique<plonq::test::ScopedEnv>(
        "PLONQ_SOCIAL_PICTURE_URL",
        (server_->root() + "/social/[userid]/picture?width=200&height=200").c_str());

    plonq::test::WindowOptions window;
    window.headless = !GetParam();
    window.epoch = 0;
    window.waitForLoading = false;
    window.settle = 0;
    window.session = [this](SessionOptions& so) {
      so.rewardServer = server_->root();
      so.caFile = cert_.cert();
      so.probeReachability = true;
    };
    OpenWindow(7, "sdk", window);
    // A skip or fatal failure inside OpenWindow returns only from that call, so SetUp has to stop
    // here itself before it runs frames on a session that may not exist.
    if (IsSkipped() || HasFatalFailure()) return;
    // Past the loading screen. The pages do not wait for the usage report: under load a handshake
    // can time out, and that request is never sent twice in a run.
    RunFor(4);
  }
  void TearDown() override {
    // The base class takes the session down first, so the game is not left running against a
    // stopped server.
    WindowSessionTest::TearDown();
    if (server_) server_->Stop();
    ResetRewardSdk();
  }

  // Use this to wait for the network. Game time moves by 1/30 s per frame while the limit counts
  // real seconds, and the short sleep gives the server and client time to work.
  bool RunUntil(const std::function<bool()>& done, double realSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (std::chrono::steady_clock::now() < end) {
      session->Frame(1.0 / 30.0);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return done();
  }
  // Advances game time only: 0.5 gives 15 frames, run as fast as they can be drawn. A reply over
  // the network may not arrive within it.
  void RunFor(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) session->Frame(1.0 / 30.0);
  }
  std::unique_ptr<platform::test::Png> Shot(const std::string& name) {
    // The suffix keeps the two renderers from overwriting each other's pictures.
    return WindowSessionTest::Shot(name + "_" + (GetParam() ? "sdl" : "offscreen"));
  }
  static Quenbrook::Sdk::Gift::GiftCardUI* Card() {
    return GiftCardDialog::ins ? GiftCardDialog::ins->card.get() : nullptr;
  }

  plonq::test::ScopedEnv locale_{"LC_ALL", "en_US.UTF-8"};
  SelfSignedCertificate cert_;
  std::unique_ptr<RewardServer> server_;
  std::unique_ptr<plonq::test::ScopedEnv> picture_;
};

// Green must lead by a margin, so white or grey fails although its green is high; (0.3, 0.7, 0.3)
// passes.
bool Green(Color c) { return c.g > 0.5f && c.g > c.r + 0.2f && c.g > c.b + 0.1f; }
// Blue may go higher than red and green, so a bluish board still counts as dark once dimmed.
bool Dark(Color c) { return c.r < 0.3f && c.g < 0.3f && c.b < 0.45f; }

TEST_P(SdkPagesScreenshotTest, TheCardTheRefusedFormTheWinnersAndTheMoneyWidget) {
  RewardGiftSDK* sdk = RewardGiftSDK::Ins();
  ASSERT_NE(sdk, nullptr);
  Quenbrook::Sdk::Gift::GiftCard config;
  config.code = 200;
  config.dollar = {{"1", 50}, {"2", 30}};
  config.limit = {{"1,999", 5}};
  config.probability = {{"1,999", 100}};
  // The configuration is put in directly, so the card does not depend on a reply from the server.
  sdk->rewardData = config;
  DataManager::GoldCoin(4250);

  // A card to collect.
  GiftCardDialog::ShowCardDialog(nullptr, 0);
  RunFor(0.5);
  ASSERT_NE(Card(), nullptr);
  {
    auto png = Shot("gift_card");
    ASSERT_TRUE(png->ok());
    EXPECT_TRUE(Green(png->AtLogical({200, 315})))
        << "the collect button " << platform::test::ColorText(png->AtLogical({200, 315}));
    EXPECT_TRUE(Dark(png->AtLogical({180, 50})))
        << "the board is dimmed " << platform::test::ColorText(png->AtLogical({180, 50}));
  }
  GiftCardDialog::ins->Close();
  // These frames let the closed dialog go away before the next page is opened.
  RunFor(0.5);

  // The cash-out form refusing an address with text around it.
  DataManager::GoldCoin(10000);
  DataManager::FBUserId("10000000000001");
  GiftCardDialog::ShowCardDetailDialog();
  RunFor(0.3);
  // Invoking onClick runs the button's handler without a pointer, so no button position matters
  // here.
  Card()->GetBonusBtn->onClick.Invoke();
  auto* form = GiftCardDialog::ins->submit.get();
  ASSERT_NE(form, nullptr);
  // The text contains a well-formed address, so a check that merely searched for one would accept
  // it.
  form->txtEmail->setText("x a@b.com y");
  form->txtPaypal->setText("player-paypal");
  form->btnSubmit->onClick.Invoke();
  RunFor(0.3);
  EXPECT_EQ(form->Tiptext->text(), "Wrong email, please refill in");
  EXPECT_TRUE(Shot("cashout_refused")->ok());
  GiftCardDialog::ins->Close();
  RunFor(0.5);

  // The winners list from the server, with the logged-in player's picture.
  DataManager::HasSubmit(false);
  GiftCardDialog::ShowCardDetailDialog();
  RunFor(0.3);
  Plonq::RankingListUI* list = GiftCardDialog::ins->rankingListUI.get();
  // A failed list or picture is asked for again at the next opening.
  bool came = false;
  // Up to three openings with 20 real seconds each. The list is hidden first so that the click
  // opens it afresh, which is what triggers another request after a failure.
  for (int attempt = 0; attempt < 3 && !came; ++attempt) {
    list->gameObject().SetActive(false);
    Card()->BtnOpenRankingList->onClick.Invoke();
    came = RunUntil(
        [&] { return list->headPicture() != nullptr && list->pre_item_parent->transform().childCount() > 0; },
        20);
  }
  ASSERT_TRUE(came) << "the winners and the picture came";
  RunFor(0.5);
  EXPECT_TRUE(Shot("winners")->ok());
  GiftCardDialog::ins->Close();
  RunFor(0.5);

  // The money widget, shown as the test panel shows it.
  sdk->ShowMoneyUI(true);
  Quenbrook::Sdk::Event::MUIEventParams par;
  par.bool_param1 = true;
  Quenbrook::Sdk::Event::MUIEventManager::Instance().DispatchUIEvent(
      Quenbrook::Sdk::Event::enMUIEventID::Reward_Status_Change, par);
  RunFor(0.3);
  ASSERT_NE(Quenbrook::Sdk::Gift::GiftMoneyUI::instance.get(), nullptr);
  // The 10000 coins set for the form are still there, shown in hundredths: the refused form took
  // nothing.
  EXPECT_EQ(Quenbrook::Sdk::Gift::GiftMoneyUI::instance->txtMoney->text(), "$100.00");
  EXPECT_TRUE(Shot("money_widget")->ok());

  int winning = 0, pictures = 0;
  for (const auto& e : server_->Journal()) {
    // Only replies with status 200 are counted. Failed attempts may be repeated by the loop above,
    // but a list or picture that did arrive must not be fetched again.
    winning += e.path == "/v2/winning" && e.status == 200;
    pictures += e.path.starts_with("/social/") && e.status == 200;
  }
  EXPECT_EQ(winning, 1);
  EXPECT_EQ(pictures, 1);
}

INSTANTIATE_TEST_SUITE_P(Renderers, SdkPagesScreenshotTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sdl" : "Offscreen"; });

}  // namespace
}  // namespace plonq::reward_server::test
