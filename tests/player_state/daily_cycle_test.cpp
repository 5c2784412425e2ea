// The server day and the daily cycle, against a loopback "/time" server, on the harness's virtual
// clock. Each frame waits (in real time) for the replies in flight, so retries land on exact
// virtual seconds.
#include <gtest/gtest.h>

// Options are given by name; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include "StoreFixture.h"
#include "TimeServer.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/net/HttpClient.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "player_state/PropertyManager.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "shell/DebugLogPage.h"
#include "tests/support/Harness.h"

namespace pstest {
namespace {
namespace fs = std::filesystem;
using Plonq::DateTime;
using Plonq::PlayerStateHooks;
using Plonq::PropertyManager;
using Quenbrook::Sdk::Gift::RewardGiftSDK;
using P = Plonq::PlayerDataManager;

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;
constexpr int64_t kD = 1804636800;  // 2027-03-10 00:00:00 UTC (the tests' zone)

// Each test plays the game on a data folder of its own. StartGame may be called again to act out a
// restart: stored values carry over, objects in memory do not, and the server with its hit count
// goes on.
class DailyCycle : public ::testing::Test {
 protected:
  struct Start {
    // The device stands at 08:00 while FirstDay lets the server answer 12:00, so a time in an
    // assertion shows which clock it came from.
    int64_t deviceTime = kD + 8 * kHour;
    bool gateOpen = true;
    bool localTime = false;
    bool isTestMin = false;
    std::function<void()> before;  // runs on the store before the scene wakes
  };

  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("plonq-ps-cycle-" + std::to_string(std::random_device{}()) +
                                        std::to_string(std::random_device{}()));
    PlayerStateHooks::Reset();
  }
  void TearDown() override {
    // The game ends first, before its hooks are reset and its data folder is deleted.
    harness_.reset();
    PlayerStateHooks::Reset();
    RewardGiftSDK::ROOT_URL_FO.clear();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Ends the running game, if any, and starts it again on the same data folder.
  void StartGame() { StartGame(Start()); }
  void StartGame(const Start& s) {
    // The old game must be gone before the next line builds the new one; assignment alone would
    // construct the second game while the first still had the same folder in use.
    harness_.reset();
    harness_ = std::make_unique<plonq::test::Harness>(plonq::test::HarnessOptions{
        .composeScene = false, .dataDir = dir_.string(), .epochAtStart = static_cast<double>(s.deviceTime)});
    sent.clear();
    // Installed before the scene's objects are created, so the first report of a start is caught
    // too.
    PlayerStateHooks::Current().setUserProperties = [this](const nlohmann::json& content) {
      if (content.contains("UserType")) sent.push_back(content["UserType"].get<std::string>());
    };
    RewardGiftSDK::ROOT_URL_FO = root.empty() ? server.Root() : root;
    // Money above zero is what opens the rewards gate. It is written on every start, so a sum left
    // by the previous run does not survive.
    P::Money(s.gateOpen ? 1 : 0);
    if (s.before) s.before();
    auto& scene = harness_->scene();
    // The scope stays open until the function returns, so the fields set on the new components
    // below are in place when it closes.
    platform::Scene::BuildScope build(scene);
    scene.CreateObject("RewardGiftSDK")->AddComponent<RewardGiftSDK>();
    if (s.localTime)
      scene.CreateObject("DebugLogPage")->AddComponent<Plonq::DebugLogPage>()->isUseLocalTime = true;
    property = scene.CreateObject("PropertyManager")->AddComponent<PropertyManager>();
    property->isTestMin = s.isTestMin;
  }

  // Frames of virtual time; after each, the replies in flight arrive before time moves on.
  void RunFor(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 2.9 s gives 174 frames even if the product comes out
    // slightly below 174.
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
      harness_->Step(1, 1.0 / 60);
      Settle();
      // Runs after the replies have settled, so a request started here is waited for after the
      // next frame's step.
      if (everyFrame) everyFrame();
    }
  }
  void Settle() {
    auto* http = platform::Context::Get<platform::HttpClient>();
    // The limit is in real time; a reply that never comes lets the test go on to its assertions
    // instead of hanging.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (http && http->InFlight() > 0 && std::chrono::steady_clock::now() < end) {
      maxInFlight = std::max(maxInFlight, http->InFlight());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // A step of zero length lets the game take in a reply without moving the virtual clock,
      // which keeps retries on exact seconds however slow the machine is.
      harness_->Step(1, 0.0);
    }
  }

  // A first day on a fresh install: the answer for day D resets once.
  void FirstDay() {
    server.Standing(TimeServer::At(kD + 12 * kHour));
    StartGame();
    RunFor(1);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(P::LoginDays(), 1);
  }

  TimeServer server;
  std::string root;  // another server's root instead of `server`
  fs::path dir_;
  std::unique_ptr<plonq::test::Harness> harness_;
  // Points into the current scene, so a value kept from before a StartGame must not be used after
  // it.
  PropertyManager* property = nullptr;
  std::vector<std::string> sent;  // "UserType" reports, in order
  std::function<void()> everyFrame;
  // Highest count seen while Settle waits, over all starts of the test.
  size_t maxInFlight = 0;
};

TEST_F(DailyCycle, TheFirstAnswerOfAFreshInstallRunsOneReset) {
  server.Standing(TimeServer::At(kD + 12 * kHour));
  // A fresh store reads 0 here as well; the 50 makes the later 0 proof that the reset wrote the
  // key.
  StartGame({.before = [] { P::TodayUseBallCount(50); }});
  RunFor(1);
  EXPECT_TRUE(property->isGetServerTime);
  EXPECT_EQ(P::ServerTimeDay(), "2027-03-10");
  EXPECT_EQ(property->todayTime, "2027-03-10");
  EXPECT_EQ(property->curTimeMilliseconds, "12:00:00");
  EXPECT_EQ(property->accurateCurTime.ToString(), "2027-03-10 12:00:00");
  EXPECT_EQ(P::LoginDays(), 1);
  // The login time is the start of the server's day, not the 12:00 of the answer.
  EXPECT_EQ(P::LastLoginTime().ToString(), "2027-03-10 00:00:00");
  EXPECT_EQ(property->lastLoginTime, "2027-03-10");
  EXPECT_EQ(P::TodayUseBallCount(), 0);
  // 3 is the reset's value. Without a reset a fresh store would read 6.
  EXPECT_EQ(P::NoAdGetBallCount(), 3);
  EXPECT_EQ(P::PlanACanUseTimes(), 3);
  EXPECT_EQ(P::TodayPowerballBarrageRefreshTimes(), 3);
  EXPECT_EQ(P::CurUserType(), "");
  // The answer's check, then the waiting routine's with equal days; both report the empty type.
  EXPECT_EQ(sent, (std::vector<std::string>{"", ""}));
  RunFor(5);
  EXPECT_EQ(P::LoginDays(), 1);
}

TEST_F(DailyCycle, ASecondStartOnTheSameDayResetsNothing) {
  FirstDay();
  // The 5 must survive this start, since a second reset on the same day would turn it into 0.
  StartGame({.deviceTime = kD + 10 * kHour, .before = [] { P::TodayUseBallCount(5); }});
  RunFor(2);
  EXPECT_TRUE(property->isGetServerTime);
  EXPECT_EQ(P::LoginDays(), 1);
  EXPECT_EQ(P::TodayUseBallCount(), 5);
  EXPECT_EQ(sent.size(), 2u) << "the start's check and the answer's check each report";
}

TEST_F(DailyCycle, TheNextDayResetsOnceAndCountsTheSecondDay) {
  FirstDay();
  server.Standing(TimeServer::At(kD + kDay + 12 * kHour));
  StartGame({.deviceTime = kD + kDay + 8 * kHour, .before = [] { P::TodayUseBallCount(5); }});
  // The winner ticker asks on each pass; later answers update the day but never reset again.
  everyFrame = [] { PropertyManager::SyncGetServerTimeDay(); };
  RunFor(1.5);
  EXPECT_GT(server.hits(), 3);
  EXPECT_EQ(P::LoginDays(), 2);
  EXPECT_EQ(P::TodayUseBallCount(), 0);
  EXPECT_EQ(P::LastLoginTime().ToString(), "2027-03-11 00:00:00");
  EXPECT_EQ(P::CurUserType(), "TypeA") << "from the second login day on";
}

TEST_F(DailyCycle, ANewDaySavedByTheLastRunIsResetOnceNotTwice) {
  FirstDay();
  // The last run received day D+1 after its reset: ServerTimeDay D+1, LastLoginTime D.
  server.Standing(TimeServer::At(kD + kDay + 12 * kHour));
  // The saved day already equals the coming answer, so comparing those two alone finds no new day.
  // LoginDays must still go from 1 to 2, and not on to 3.
  StartGame({.deviceTime = kD + kDay + 8 * kHour, .before = [] { P::ServerTimeDay("2027-03-11"); }});
  RunFor(3);
  EXPECT_TRUE(property->isGetServerTime);
  EXPECT_EQ(P::LoginDays(), 2);
  EXPECT_EQ(P::LastLoginTime().ToString(), "2027-03-11 00:00:00");
}

TEST_F(DailyCycle, AFirstAnswerOtherThan200EndsTheRequestWithoutRetry) {
  server.Standing({204, ""});
  StartGame();
  // Ten seconds would hold retries at 3, 6 and 9 s, so a single hit shows that none was planned.
  RunFor(10);
  EXPECT_EQ(server.hits(), 1);
  EXPECT_FALSE(property->isGetServerTime);
  EXPECT_FALSE(property->serverTimeRequestRunning());
  EXPECT_EQ(property->todayTime, "");
  EXPECT_EQ(P::LoginDays(), 0);
  // HasKey looks without side effects; reading LastLoginTime itself can ask the server and would
  // spoil the count below.
  EXPECT_FALSE(P::HasKey(P::PlayerDataPrefsKey::LastLoginTime));
  EXPECT_TRUE(sent.empty()) << "no day known, no check";
  PropertyManager::SyncGetServerTimeDay();
  Settle();
  EXPECT_EQ(server.hits(), 2) << "a later call starts a new request";
}

TEST_F(DailyCycle, AnHttpErrorIsRetriedAfterThreeSecondsAndTheRetryTakesAnyStatus) {
  // A 201 as first answer would end the request, as the test above shows for 204; as the answer to
  // a retry it counts. The third request finds the script empty and gets the standing 204, which
  // changes nothing.
  server.Script({{500, ""}, {201, TimeServer::At(kD + 12 * kHour).body}});
  StartGame();
  // 2.9 s and then 3.1 s in total enclose the three-second delay from both sides.
  RunFor(2.9);
  EXPECT_EQ(server.hits(), 1);
  EXPECT_EQ(P::LoginDays(), 0);
  RunFor(0.2);
  // The retry, then the start's wait for a day, whose read of LastLoginTime asks once more.
  EXPECT_EQ(server.hits(), 3);
  EXPECT_EQ(P::LoginDays(), 1);
  EXPECT_EQ(P::ServerTimeDay(), "2027-03-10");
}

TEST_F(DailyCycle, AReplyWithoutAUsableTimeEndsTheRequestAndNeverGivesDay1970) {
  // The quoted number is 12:00 of day D, so it is refused for its type and not its value; 1e300 is
  // a number but fits no 64-bit integer.
  for (const char* body :
       {"{}", R"({"time": "1804680000"})", R"({"time": null})", "not json", R"({"time": 1e300})"}) {
    for (bool afterAnError : {false, true}) {  // the first answer, or the answer to a retry
      SCOPED_TRACE(std::string(body) + (afterAnError ? " (retry)" : ""));
      // Called by hand to give each case a new folder and clean hooks. The server is shared by the
      // cases, so hits are counted from `before`.
      TearDown();
      SetUp();
      LogCapture log;
      std::deque<TimeServer::Reply> replies{{200, body}};
      // With the error in front, the bad body answers the retry at 3 s, which is why that variant
      // runs for 4 s.
      if (afterAnError) replies.push_front({500, ""});
      const int asked = static_cast<int>(replies.size());
      server.Script(replies);
      // Any request beyond the script would get a good day, so an unwanted retry would show in
      // ServerTimeDay as well as in the hits.
      server.Standing(TimeServer::At(kD + 12 * kHour));
      const int before = server.hits();
      StartGame();
      RunFor(afterAnError ? 4 : 1);
      EXPECT_EQ(server.hits() - before, asked);
      EXPECT_EQ(P::ServerTimeDay(), "");
      EXPECT_FALSE(property->isGetServerTime);
      EXPECT_FALSE(property->serverTimeRequestRunning());
      EXPECT_TRUE(log.Has(platform::Log::Level::Warning, "unusable reply"));
      RunFor(10);
      EXPECT_EQ(server.hits() - before, asked) << "not asked again";
      EXPECT_EQ(P::LoginDays(), 0);
      // A later call starts a request of its own.
      PropertyManager::SyncGetServerTimeDay();
      RunFor(1);
      EXPECT_EQ(P::ServerTimeDay(), "2027-03-10");
      EXPECT_EQ(P::LoginDays(), 1);
    }
  }
}

TEST_F(DailyCycle, WhileTheServerIsDownOneRequestRetriesEveryThreeSeconds) {
  DownServer down;
  root = down.Root();
  StartGame();
  LogCapture log;
  everyFrame = [] { PropertyManager::SyncGetServerTimeDay(); };
  RunFor(10);
  EXPECT_EQ(down.connections(), 4) << "at 0, 3, 6 and 9 s, however often the day is asked for";
  EXPECT_EQ(maxInFlight, 1u);
  EXPECT_FALSE(property->isGetServerTime);
  EXPECT_EQ(P::LoginDays(), 0);
  for (const auto& [level, text] : log.lines)
    EXPECT_EQ(text.find("server day"), std::string::npos) << "network errors are not logged: " << text;

  // The server comes back: the next retry gets the day (and the start's wait for a day then reads
  // LastLoginTime, which asks once more).
  everyFrame = nullptr;
  server.Standing(TimeServer::At(kD + 12 * kHour));
  // Ten seconds have passed, so the retry due at 12 s falls within the next three. It reaches this
  // server only because the root is read again for each attempt.
  RewardGiftSDK::ROOT_URL_FO = server.Root();
  RunFor(3);
  EXPECT_EQ(server.hits(), 2);
  EXPECT_TRUE(property->isGetServerTime);
  EXPECT_EQ(P::LoginDays(), 1);
}

TEST_F(DailyCycle, NothingIsAskedWhileTheRewardsGateIsClosed) {
  server.Standing(TimeServer::At(kD + 12 * kHour));
  StartGame({.gateOpen = false});
  everyFrame = [] { PropertyManager::SyncGetServerTimeDay(); };
  // 300 frames each ask for the day, yet they all share the one request that is waiting.
  RunFor(5);
  EXPECT_EQ(server.hits(), 0);
  EXPECT_EQ(P::LoginDays(), 0);
  EXPECT_TRUE(property->serverTimeRequestRunning()) << "one request waits for the gate";
  everyFrame = nullptr;
  P::Money(1);  // money opens the gate
  RunFor(0.5);
  EXPECT_EQ(server.hits(), 2) << "the waiting request, then the read of LastLoginTime";
  EXPECT_EQ(P::LoginDays(), 1);
}

TEST_F(DailyCycle, TheLocalTimeSwitchUsesTheDevicesDateAndSendsNothing) {
  // The server would answer with the next day, so a request that slipped through would also show
  // as a wrong date.
  server.Standing(TimeServer::At(kD + kDay));
  StartGame({.deviceTime = kD + 8 * kHour, .localTime = true});
  // One step without Settle is enough, as the device's date needs no reply.
  harness_->Step(1);
  EXPECT_TRUE(property->isGetServerTime);
  EXPECT_EQ(property->todayTime, "2027-03-10");
  EXPECT_EQ(property->curTimeMilliseconds.substr(0, 5), "08:00");
  // Stays at its minimum because only a server answer fills it.
  EXPECT_EQ(property->accurateCurTime, DateTime::MinValue());
  EXPECT_EQ(P::LoginDays(), 1);
  everyFrame = [] {
    // This call and the read of LastLoginTime below are the two that ask the server in the other
    // tests; here neither may.
    EXPECT_EQ(PropertyManager::SyncGetServerTimeDay(), "2027-03-10");
    P::LastLoginTime();
  };
  RunFor(3);
  EXPECT_EQ(server.hits(), 0);
  EXPECT_EQ(P::LoginDays(), 1);
}

TEST_F(DailyCycle, TheMinuteSettingMakesEveryMinuteANewDay) {
  server.Standing(TimeServer::At(kD + 12 * kHour));
  StartGame({.isTestMin = true});
  RunFor(1);
  EXPECT_EQ(P::ServerTimeDay(), "2027-03-10 12:00");
  EXPECT_EQ(P::LoginDays(), 1);
  // 90 s after 12:00:00 is 12:01:30, so the stored "day" is 12:01 and the login time is cut to
  // 12:01:00. The 110 s further down give 12:01:50, still the same minute.
  server.Standing(TimeServer::At(kD + 12 * kHour + 90));
  StartGame({.deviceTime = kD + 8 * kHour + 90, .isTestMin = true});
  RunFor(1);
  EXPECT_EQ(P::ServerTimeDay(), "2027-03-10 12:01");
  EXPECT_EQ(P::LastLoginTime().ToString(), "2027-03-10 12:01:00");
  EXPECT_EQ(P::LoginDays(), 2);
  server.Standing(TimeServer::At(kD + 12 * kHour + 110));
  StartGame({.deviceTime = kD + 8 * kHour + 110, .isTestMin = true});
  RunFor(1);
  EXPECT_EQ(P::LoginDays(), 2) << "the same minute";
}

TEST_F(DailyCycle, TheUserTypeRulesRunOnEveryCheck) {
  struct Case {
    int planB, loginDays;
    const char* type;
    // Every type sent during one check, in order; `after` is the type left in the store.
    std::vector<std::string> reports;
    const char* after;
  };
  // In these rows a PlanBTimes of 2 or more ends in TypeB whatever the type was before. With 0 an
  // empty type stays empty on login day 1 and becomes TypeA on day 2, and an existing TypeB is
  // kept at 1.
  const std::vector<Case> cases = {
      {2, 5, "TypeA", {"TypeA", "TypeB", "TypeB"}, "TypeB"},
      {2, 5, "TypeB", {"TypeB", "TypeB"}, "TypeB"},
      {0, 1, "", {""}, ""},
      {0, 2, "", {"TypeA", "TypeA"}, "TypeA"},
      {1, 3, "TypeB", {"TypeB"}, "TypeB"},
      {3, 1, "", {"TypeB", "TypeB"}, "TypeB"},
  };
  // With the gate closed no answer arrives to run a check of its own, so `sent` holds only what
  // the direct calls below report.
  StartGame({.gateOpen = false});
  harness_->Step(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.planB) + " " + std::to_string(c.loginDays) + " " + c.type);
    P::PlanBTimes(c.planB);
    P::LoginDays(c.loginDays);
    P::CurUserType(c.type);
    sent.clear();
    property->ResetDailyProperty("2027-03-10", "2027-03-10");
    EXPECT_EQ(sent, c.reports);
    EXPECT_EQ(P::CurUserType(), c.after);
    EXPECT_EQ(P::LoginDays(), c.loginDays) << "the same day resets nothing";
  }
}

}  // namespace
}  // namespace pstest
