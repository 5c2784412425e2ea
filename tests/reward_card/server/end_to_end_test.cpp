/*
 * Runs the headless game against a local reward server and checks what the player would see for
 * good, refused, broken, untrusted and late servers. The fixture prepares a certificate, a data
 * folder and a server that is not yet started; a test scripts faults or sets the clock, starts the
 * server, then starts the game on its address. Nothing moves unless frames are run, so tests wait
 * through RunUntil and then read the SDK's statics, the board and the server's journal. The
 * statics are reset on both sides of a test because they outlive the session.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ServerTestSupport.h"
#include "app/GameSession.h"
#include "board/CheckRewardCardStatus.h"
#include "platform/engine/Application.h"
#include "player_state/DateTime.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PropertyManager.h"
#include "reward_card/sdk/CommonUtil.h"
#include "reward_card/sdk/DataManager.h"
#include "reward_card/sdk/GiftCardDialog.h"
#include "reward_card/sdk/GiftMoneyUI.h"
#include "reward_card/sdk/LogSdk.h"
#include "reward_card/sdk/MUIEventManager.h"
#include "reward_card/sdk/PostData.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "reward_card/sdk/RewardSdkSettings.h"
#include "tests/support/TempDir.h"
#include "tools/reward_server/ServerArgs.h"

namespace plonq::reward_server::test {
namespace {

using Quenbrook::Sdk::Gift::DataManager;
using Quenbrook::Sdk::Gift::RewardGiftSDK;
using Quenbrook::Sdk::Gift::RewardSdkSettings;

// The whole game, headless, against the local server over loopback HTTPS with the deployment's
// keys, as scripts/play runs it.
class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRewardSdk();
    data_ = std::make_unique<plonq::test::TempDir>("reward-e2e");
    ASSERT_TRUE(cert_.ok());
    // Only the certificate files are given, so the remaining options, keys included, are the ones
    // ResolveServerOptions supplies by itself.
    ServerArgs args;
    args.certFile = cert_.cert();
    args.keyFile = cert_.key();
    std::string error;
    auto options = ResolveServerOptions(args, &error);
    ASSERT_TRUE(options) << error;
    // The server is left unstarted so that a test can script a fault or set its time before the
    // first request can arrive.
    server_ = std::make_unique<RewardServer>(*options);
  }
  void TearDown() override {
    // The session goes first, while its server and data folder still exist; the statics are reset
    // last, when no game is left to write to them. The server is checked for null because SetUp
    // can stop at an assertion before creating it.
    session_.reset();
    if (server_) server_->Stop();
    data_.reset();
    ResetRewardSdk();
  }

  // Starts the game on a fresh data folder pointed at `root`.
  void StartGame(const std::string& root, bool trustTheCertificate = true) {
    SessionOptions so;
    so.headless = true;
    so.mute = true;
    // A fixed seed keeps the game's random choices from varying between runs.
    so.seed = 7;
    so.dataDir = data_->path().string();
    so.rewardServer = root;
    if (trustTheCertificate) so.caFile = cert_.cert();
    so.probeReachability = true;
    session_ = std::make_unique<GameSession>(so);
    std::string error;
    ASSERT_TRUE(session_->Start(&error)) << error;
  }

  // Frames of game time with real time passing, so replies arrive, until `done` or the limit.
  bool RunUntil(const std::function<bool()>& done, double realSeconds) {
    // The limit is in real seconds, while each pass gives the game 1/30 s and sleeps about 5 ms.
    // Game time can therefore run up to some six times faster than the clock, which matters when
    // choosing a limit.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (std::chrono::steady_clock::now() < end) {
      session_->Frame(1.0 / 30.0);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look after the limit, which also covers a limit too short for a single pass.
    return done();
  }

  // A missing SDK counts as closed, so this can be polled before the SDK exists.
  static bool GateClosed() {
    RewardGiftSDK* sdk = RewardGiftSDK::Ins();
    return !sdk || sdk->IsRewardClosed();
  }
  // True once the server has journaled the report, which does not yet mean that the game has
  // handled the reply.
  bool Reported() const {
    for (const auto& e : server_->Journal())
      if (e.path == "/v2/user") return true;
    return false;
  }

  // Made once per test object, so it survives the TearDown and SetUp calls that one test makes
  // between its cases.
  SelfSignedCertificate cert_;
  std::unique_ptr<plonq::test::TempDir> data_;  // fresh for every start
  std::unique_ptr<RewardServer> server_;
  std::unique_ptr<GameSession> session_;
};

TEST_F(EndToEndTest, TheServerAcceptsTheDeviceAndTheGateOpens) {
  ASSERT_TRUE(server_->Start());
  StartGame(server_->root());
  session_->Frame(1.0 / 30.0);
  EXPECT_TRUE(GateClosed());
  ASSERT_NE(Plonq::CheckRewardCardStatus::ins, nullptr);
  EXPECT_FALSE(Plonq::CheckRewardCardStatus::ins->shown()) << "cash features hidden at start";
  ASSERT_TRUE(RunUntil([] { return !GateClosed(); }, 20)) << "the gate did not open";
  // The gate has just opened; these frames give the board time to follow it before it is checked.
  session_->Frame(1.0 / 30.0);
  session_->Frame(1.0 / 30.0);
  EXPECT_TRUE(Plonq::CheckRewardCardStatus::ins->shown()) << "the board shows its cash features";

  // The journal is kept in a local because report points into it. The loop does not stop at a
  // match, so the last report is the one examined.
  const auto journal = server_->Journal();
  const Exchange* report = nullptr;
  for (const auto& e : journal)
    if (e.path == "/v2/user") report = &e;
  ASSERT_TRUE(report);
  EXPECT_EQ(report->status, 200);
  ASSERT_TRUE(report->deciphered);
  auto post = Quenbrook::Sdk::Gift::PostData::FromJson(report->body);
  ASSERT_TRUE(post) << report->body;
  // Writing the parsed record out again must give the same text, so an extra field, a space or
  // another order would fail here.
  EXPECT_EQ(report->body, Quenbrook::Sdk::Gift::PostData::ToJson(*post));  // compact, in field order
  EXPECT_EQ(post->money, 0);
  // Exactly the listed headers in their order, besides what HTTP itself needs.
  std::vector<std::string> names;
  for (const auto& [name, value] : report->headers) {
    if (name != "Host" && name != "Content-Length") names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"X-Requested-With", "Content-Type", "DeviceId", "Version",
                                             "IsNatural"}));
  EXPECT_EQ(report->Header("X-Requested-With"), "com.plonq.glimmerdrop");
  EXPECT_EQ(report->Header("Content-Type"), "application/json");
  EXPECT_EQ(report->Header("Version"), "1.0.0");
  EXPECT_EQ(report->Header("IsNatural"), "True");
}

TEST_F(EndToEndTest, RefusalsAndBrokenRepliesKeepTheGateClosed) {
  struct Case {
    const char* label;
    std::function<void(Fault&)> set;
    // Whether the reply should raise the warning: of these cases only 403 does, while 401 merely
    // keeps the gate closed.
    bool warning;
  };
  const Case cases[] = {
      {"403", [](Fault& f) { f.status = 403; }, true},
      {"401", [](Fault& f) { f.status = 401; }, false},
      {"500 with an empty body",
       [](Fault& f) {
         f.status = 500;
         f.body = Fault::Body::Empty;
       },
       false},
      {"garbage body", [](Fault& f) { f.body = Fault::Body::NotBase64; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case needs a fresh server, folder and set of statics, or a warning left by the 403 case
    // would show up in the next ones.
    TearDown();
    SetUp();
    server_->Script("POST /v2/user", MakeFault(c.set));
    ASSERT_TRUE(server_->Start());
    StartGame(server_->root());
    std::vector<bool> statusEvents;
    // Registered before the first frame is run, so events sent while the report is answered are
    // recorded. Comparing whole vectors below also checks their number: one for 403, none
    // otherwise.
    Quenbrook::Sdk::Event::MUIEventManager::Instance().AddUIEventListener(
        Quenbrook::Sdk::Event::enMUIEventID::Reward_Status_Change,
        Quenbrook::Sdk::Event::MUIEventManager::OnUIEventHandler(
            this, "status", [&statusEvents](Quenbrook::Sdk::Event::MUIEvent& e) {
              statusEvents.push_back(e.m_eventParams && e.m_eventParams->bool_param1);
            }));
    ASSERT_TRUE(RunUntil([&] { return Reported(); }, 20)) << "no usage report";
    // A condition that is never true makes this a plain wait, here half a second for the game to
    // take in the reply after the server logged the request.
    RunUntil([] { return false; }, 0.5);
    EXPECT_TRUE(GateClosed());
    EXPECT_FALSE(Plonq::CheckRewardCardStatus::ins && Plonq::CheckRewardCardStatus::ins->shown());
    EXPECT_EQ(DataManager::ShowWarningUI(), c.warning);
    // A refusal with the warning tells the money widget so.
    EXPECT_EQ(statusEvents, c.warning ? std::vector<bool>{true} : std::vector<bool>{});
    // The handler refers to this pass's statusEvents, so the manager is destroyed before the
    // vector goes out of scope.
    Quenbrook::Sdk::Event::MUIEventManager::Destroy();
  }
}

TEST_F(EndToEndTest, AnUntrustedCertificateIsNeverTalkedTo) {
  ASSERT_TRUE(server_->Start());
  StartGame(server_->root(), /*trustTheCertificate=*/false);
  // Runs the full three seconds, giving the game time to try connecting before the journal is
  // expected to be empty.
  RunUntil([] { return false; }, 3);
  EXPECT_TRUE(GateClosed());
  EXPECT_TRUE(server_->Journal().empty());  // every handshake failed before a request was read
}

// A player who last played on 2026-12-20 opens the game on 2026-12-26: the first answer of the
// server's day runs the daily reset, once, and the strategy group is written.
TEST_F(EndToEndTest, AStaleSavedDayIsResetOnTheServersDay) {
  using P = Plonq::PlayerDataManager;
  // The data folder as the last run left it (a run without a server, so nothing resets now).
  StartGame("http://127.0.0.1:9");
  session_->Frame(1.0 / 30.0);
  P::ServerTimeDay("2026-12-20");
  P::LastLoginTime(*Plonq::DateTime::Parse("2026-12-20"));
  P::LoginDays(3);
  // These values differ from what the reset leaves (240 against 0, 0 against 3, 5 against 0), so
  // each one proves that the reset ran.
  P::TodayUseBallCount(240);
  P::NoAdGetBallCount(0);
  P::TodaySpecialWaterPipeUseTimes(5);
  // The group must be unset here, or finding TypeA later would not show that the second run wrote
  // it.
  ASSERT_FALSE(P::HasKey(P::PlayerDataPrefsKey::CurUserType));
  // The first run is closed before the second starts on the same folder; data_ is not replaced, so
  // the saved day carries over.
  session_->Shutdown();
  session_.reset();

  server_->SetTime(1798286400);  // 2026-12-26 12:00:00 UTC
  ASSERT_TRUE(server_->Start());
  StartGame(server_->root());
  ASSERT_TRUE(RunUntil(
      [] { return Plonq::PropertyManager::ins && Plonq::PropertyManager::ins->isGetServerTime; }, 20))
      << "no answer of the server's day";
  session_->Frame(1.0 / 30.0);
  EXPECT_FALSE(GateClosed());
  EXPECT_EQ(P::ServerTimeDay(), "2026-12-26");
  EXPECT_EQ(P::LastLoginTime().DayText(), "2026-12-26");
  // Six days passed but the count goes from 3 to 4: a gap adds one login day, and a second reset
  // would have made it 5.
  EXPECT_EQ(P::LoginDays(), 4) << "one reset";
  EXPECT_EQ(P::TodayUseBallCount(), 0);
  EXPECT_EQ(P::NoAdGetBallCount(), 3);
  EXPECT_EQ(P::TodaySpecialWaterPipeUseTimes(), 0) << "the special hole is there again";
  EXPECT_EQ(P::CurUserType(), "TypeA");
  int timeRequests = 0;
  for (const auto& e : server_->Journal()) timeRequests += e.path == "/time" ? 1 : 0;
  EXPECT_GE(timeRequests, 1);
}

TEST_F(EndToEndTest, WithoutAServerTheGameStaysACoinGameAndFindsOneStartedLater) {
  // A port nobody listens on yet.
  ASSERT_TRUE(server_->Start());
  // Starting the server once gets a usable port and address; after Stop nothing answers there, yet
  // the game can already be pointed at it.
  const int port = server_->port();
  const std::string root = server_->root();
  server_->Stop();
  StartGame(root);
  RunUntil([] { return false; }, 2.5);
  EXPECT_TRUE(GateClosed());
  EXPECT_FALSE(platform::Application::internetReachable());

  ServerArgs args;
  args.certFile = cert_.cert();
  args.keyFile = cert_.key();
  // The running game keeps the address it was started with, so the new server has to take the same
  // port.
  args.port = port;
  auto options = ResolveServerOptions(args, nullptr);
  ASSERT_TRUE(options);
  server_ = std::make_unique<RewardServer>(*options);
  ASSERT_TRUE(server_->Start()) << "port " << port << " was taken meanwhile";
  EXPECT_TRUE(RunUntil([] { return !GateClosed(); }, 20)) << "the later server was not found";
}

// The route that runs in play: the usage report's 403 shows the SDK's money widget, still shrunk
// to nothing, and half a second later it opens the gift dialog on its warning panel.
TEST_F(EndToEndTest, AWarningFromTheServerOpensTheWarningPanel) {
  server_->Script("POST /v2/user", MakeFault([](Fault& f) { f.status = 403; }));
  ASSERT_TRUE(server_->Start());
  StartGame(server_->root());
  using Quenbrook::Sdk::Gift::GiftCardDialog;
  ASSERT_TRUE(RunUntil([] { return GiftCardDialog::ins.get() != nullptr; }, 20)) << "no dialog opened";
  EXPECT_TRUE(DataManager::ShowWarningUI());
  EXPECT_TRUE(GiftCardDialog::ins->warningUI->activeInHierarchy());
  EXPECT_FALSE(GiftCardDialog::ins->cardUI->activeInHierarchy());
  auto* widget = Quenbrook::Sdk::Gift::GiftMoneyUI::instance.get();
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(widget->gameObject().activeSelf());
  // The widget is active yet scaled to zero, so its code can open the dialog while the player sees
  // nothing of it.
  EXPECT_EQ(widget->transform().localScale().x, 0) << "the game keeps the widget out of sight";
  EXPECT_TRUE(GateClosed());
}

}  // namespace
}  // namespace plonq::reward_server::test
