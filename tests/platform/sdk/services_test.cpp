/*
 * Exercises the SDK services one by one, then their joint installation into the Context. Services
 * that answer later are attached to an Engine, and their callbacks arrive from its steps, so the
 * tests advance time with RunFor or a single Step and look at what was heard before and after.
 * Attribution events and notifications are checked through the files they leave in the test
 * folders. LogCapture counts the problems reported for bad input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Context.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/CrashReporting.h"
#include "platform/sdk/Notifications.h"
#include "platform/sdk/Review.h"
#include "platform/sdk/SdkServices.h"
#include "platform/sdk/SocialLogin.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

namespace {
using nlohmann::json;
using platform::Attribution;
using platform::Engine;
using platform::Notifications;
using platform::Review;
using platform::SocialLogin;
using plonq::test::LogCapture;
using plonq::test::TestFolders;

constexpr double kFrame = 1.0 / 60;

// Steps whole frames until the time is covered. The 1e-9 slack keeps rounding in the running sum
// from adding a frame: 0.2 s is 12 frames, even if the twelfth sum lands a hair under 0.2.
void RunFor(Engine& e, double seconds) {
  for (double t = 0; t < seconds - 1e-9; t += kFrame) e.Step(kFrame);
}

TEST(Attribution, TheConversionVerdictArrivesAfterTheDelay) {
  TestFolders f;
  Engine engine;
  Attribution attribution;  // default settings: Organic after 2 s
  attribution.Attach(engine);
  std::optional<std::string> verdict;
  attribution.Start("dev-key", {.onConversionData = [&](const std::string& j) { verdict = j; }});
  // 1.9 s falls short of the 2 s delay, and the further 0.2 s brings the total to 2.1 s, just past
  // it.
  RunFor(engine, 1.9);
  EXPECT_FALSE(verdict);
  RunFor(engine, 0.2);
  ASSERT_TRUE(verdict);
  EXPECT_EQ(json::parse(*verdict), (json{{"af_status", "Organic"}}));
}

TEST(Attribution, SettingsChooseTheDataTheDelayOrNever) {
  TestFolders f;
  // Each case waits slightly longer than its delay. In the last one both values have the wrong
  // type, so the defaults apply, Organic after 2 s, and 2.1 s is enough. "never" is an accepted
  // word and not a bad value.
  struct Case {
    const char* settings;
    double waitSeconds;
    const char* expected;  // null: no verdict
  } cases[] = {
      {R"({"conversionDelaySeconds": 0.5, "conversionData": {"af_status": "Non-organic", "media_source": "x"}})",
       0.6, R"({"af_status": "Non-organic", "media_source": "x"})"},
      {R"({"conversionDelaySeconds": "never"})", 120, nullptr},
      {R"({"conversionDelaySeconds": "soon", "conversionData": [1]})", 2.1, R"({"af_status": "Organic"})"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    Engine engine;
    Attribution attribution(Attribution::Settings::FromJson(json::parse(c.settings)));
    attribution.Attach(engine);
    std::optional<std::string> verdict;
    attribution.Start("dev-key", {.onConversionData = [&](const std::string& j) { verdict = j; }});
    RunFor(engine, c.waitSeconds);
    if (c.expected) {
      ASSERT_TRUE(verdict) << c.settings;
      EXPECT_EQ(json::parse(*verdict), json::parse(c.expected)) << c.settings;
    } else {
      EXPECT_FALSE(verdict) << c.settings;
      // With "never" no call is left waiting in the queue, which tells it apart from a very long
      // delay.
      EXPECT_EQ(attribution.pendingCalls(), 0u);
    }
  }
}

TEST(Attribution, StartWithoutAKeyFailsAndASecondStartIsIgnored) {
  TestFolders f;
  Engine engine;
  Attribution attribution;
  attribution.Attach(engine);
  LogCapture log;
  std::vector<std::string> heard;
  attribution.Start("",
                    {.onConversionData = [&](const std::string&) { heard.push_back("data"); },
                     .onConversionFailed = [&](const std::string& e) { heard.push_back("failed " + e); }});
  // The failed start counts as the first one, so a valid key afterwards does not start it again,
  // and neither of its callbacks is heard. Each of the two calls logs one problem.
  attribution.Start("key", {.onConversionData = [&](const std::string&) { heard.push_back("second"); }});
  RunFor(engine, 3);
  EXPECT_EQ(heard, (std::vector<std::string>{"failed no dev key"}));
  EXPECT_EQ(log.Problems(), 2);
}

TEST(Attribution, EventsAreAppendedWithTheCustomerId) {
  TestFolders f;
  Engine engine;
  platform::Time::SetEpochAtStart(1798761600);
  Attribution attribution;
  attribution.SetDebug(true);
  LogCapture log;
  attribution.LogEvent("af_purchase", {{"af_revenue", "0.99"}, {"af_currency", "USD"}});
  // The id applies to events logged from here on; the line already written stays without one.
  attribution.SetCustomerUserId("player-1");
  attribution.LogEvent("af_level_achieved", {{"af_level", "3"}});
  // An event with no name is refused, so the file keeps two lines.
  attribution.LogEvent("");
  auto lines = f.DataLines("attribution.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  auto first = json::parse(lines[0]);
  EXPECT_EQ(first["event"], "af_purchase");
  EXPECT_EQ(first["values"]["af_revenue"], "0.99");
  EXPECT_DOUBLE_EQ(first["time"].get<double>(), 1798761600.0);
  EXPECT_FALSE(first.contains("customer_user_id"));
  EXPECT_EQ(json::parse(lines[1])["customer_user_id"], "player-1");
  EXPECT_TRUE(log.Contains("af_level_achieved")) << "debug logs each event";
}

TEST(Notifications, TheFileHoldsEveryScheduledNotification) {
  TestFolders f;
  Notifications n;
  const auto a = n.Send("Free coins!", "Come back for your bonus", 1798765200, "rewards");
  // An empty channel name is stored as "default".
  const auto b = n.Send("Daily spin", "Your spin is ready", 1798848000, "");
  EXPECT_NE(a, b);
  auto file = f.ReadData("notifications.json");
  ASSERT_TRUE(file);
  auto arr = json::parse(*file);
  ASSERT_TRUE(arr.is_array());
  ASSERT_EQ(arr.size(), 2u);
  EXPECT_EQ(arr[0]["title"], "Free coins!");
  EXPECT_EQ(arr[0]["text"], "Come back for your bonus");
  EXPECT_EQ(arr[0]["fireTime"], 1798765200);
  EXPECT_EQ(arr[0]["channel"], "rewards");
  EXPECT_EQ(arr[1]["channel"], "default");

  // A new run sees them, and new ids do not clash.
  Notifications again;
  ASSERT_EQ(again.pending().size(), 2u);
  // The new instance carries on above the highest id handed out before, so an id kept from an
  // earlier run still names one notification.
  EXPECT_GT(again.Send("x", "y", 1798900000), b);
  // Three are pending by now, two loaded and one just sent, so cancelling one leaves two in the
  // file.
  again.Cancel(a);
  EXPECT_EQ(json::parse(*f.ReadData("notifications.json")).size(), 2u);
  // Cancelling everything writes an empty array; the file stays in place and can still be parsed.
  again.CancelAll();
  EXPECT_EQ(json::parse(*f.ReadData("notifications.json")), json::array());
  // Written through a temporary file: nothing but the file is left behind.
  for (const auto& e : std::filesystem::directory_iterator(f.data()))
    EXPECT_EQ(e.path().filename().string().find("notifications.json"), 0u) << e.path();
}

TEST(Notifications, CancellingAChannelKeepsTheOtherChannelsAndChannelsAreMadeOnce) {
  TestFolders f;
  Notifications n;
  EXPECT_FALSE(n.HasChannel("mine"));
  n.CreateChannel("mine");
  // Making the same channel again must do no harm, since an app may do so on each start.
  n.CreateChannel("mine");
  EXPECT_TRUE(n.HasChannel("mine"));
  n.Send("a", "1", 1798765200, "mine");
  n.Send("b", "2", 1798765300, "theirs");
  n.Send("c", "3", 1798765400, "mine");
  // Two of the three belong to "mine", so one stays, both in memory and in the file.
  n.CancelChannel("mine");
  ASSERT_EQ(n.pending().size(), 1u);
  EXPECT_EQ(n.pending()[0].channel, "theirs");
  EXPECT_EQ(json::parse(*f.ReadData("notifications.json")).size(), 1u);
}

// A registration replaces a channel's notifications in one write; the file it leaves is the one that
// cancelling the channel and sending each would leave, from whatever was pending before.
TEST(Notifications, ReplacingAChannelLeavesTheFileThatCancelAndSendsLeave) {
  // The middle request has no valid fire time. It is refused with id 0 in its own position, while
  // those around it are still scheduled, so ids line up with requests by index.
  const std::vector<Notifications::Request> requests = {
      {"Plonq", "noon", 1798765200}, {"Plonq", "bad", std::nan("")}, {"Plonq", "evening", 1798786800}};
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, double>> before;  // channel, fire time
    std::vector<Notifications::Request> requests;
  } cases[] = {
      {"fresh", {}, requests},
      {"old reminders and another channel's",
       {{"mine", 1798700000}, {"theirs", 1798700100}, {"mine", 1798700200}},
       requests},
      {"nothing new: the channel is only emptied", {{"mine", 1798700000}, {"theirs", 1798700100}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two separate folders, each passed to its Notifications by path, so the two ways of replacing
    // a channel cannot touch each other's file.
    TestFolders slow, fast;
    std::vector<int64_t> slowIds;
    {
      Notifications n(slow.data().string());
      n.CreateChannel("mine");
      for (const auto& [channel, at] : c.before) n.Send("t", "old", at, channel);
      n.CancelChannel("mine");
      // The ids are collected because the two ways must agree on them too: ReplaceChannel has to
      // number its requests just as single sends would, with 0 for the refused one.
      for (const auto& r : c.requests) slowIds.push_back(n.Send(r.title, r.text, r.fireTime, "mine"));
    }
    Notifications n(fast.data().string());
    n.CreateChannel("mine");
    for (const auto& [channel, at] : c.before) n.Send("t", "old", at, channel);
    // For the case with no requests both lists are empty, and the call comes down to cancelling
    // the channel.
    EXPECT_EQ(n.ReplaceChannel("mine", c.requests), slowIds);
    EXPECT_EQ(json::parse(*fast.ReadData("notifications.json")),
              json::parse(*slow.ReadData("notifications.json")));
    // A fresh instance reads the file back, which shows that the pending list in memory and the
    // one on disk have the same length.
    EXPECT_EQ(Notifications(fast.data().string()).pending().size(), n.pending().size());
  }
}

TEST(Notifications, AReplacementThatCannotBeWrittenChangesNothing) {
  TestFolders f;
  Notifications n(f.data().string());
  n.CreateChannel("mine");
  const auto kept = n.Send("t", "old", 1798700000, "mine");
  // Send returns 0 when it fails, and the checks below need a real id to compare with.
  ASSERT_NE(kept, 0);
  // A folder where the file should be: the temporary's rename over it fails.
  std::filesystem::remove(f.data() / "notifications.json");
  std::filesystem::create_directories(f.data() / "notifications.json" / "x");
  LogCapture log;
  // The write is all or nothing: one 0 comes back per request, and the old notification is still
  // pending, because the channel is not emptied unless the new file is in place.
  EXPECT_EQ(n.ReplaceChannel("mine", {{"t", "new", 1798765200}, {"t", "new", 1798786800}}),
            (std::vector<int64_t>{0, 0}));
  ASSERT_EQ(n.pending().size(), 1u);
  EXPECT_EQ(n.pending()[0].id, kept);
  EXPECT_GE(log.Problems(), 1);
  // The next id is not used up by the failed write.
  std::filesystem::remove_all(f.data() / "notifications.json");
  // Once the obstacle is gone the same instance can write again, with no need to build a new one.
  EXPECT_EQ(n.Send("t", "later", 1798765200, "mine"), kept + 1);
}

TEST(Notifications, ACorruptFileIsKeptAsideNotOverwritten) {
  TestFolders f;
  // JSON cut off in the middle, as an interrupted write would leave it.
  f.Write(f.data() / "notifications.json", "[{\"id\": 1, \"title\": ");
  LogCapture log;
  Notifications n;
  EXPECT_TRUE(n.pending().empty());
  EXPECT_EQ(log.Problems(), 1);
  // The copy kept aside has the same bytes as the broken file, so its content can still be looked
  // at.
  EXPECT_EQ(f.ReadData("notifications.json.corrupt"), "[{\"id\": 1, \"title\": ");
  EXPECT_NE(n.Send("t", "x", 1798765200), 0);
  // NaN is not a usable fire time. The refused send adds nothing, so the file holds just the
  // notification sent before it.
  EXPECT_EQ(n.Send("t", "x", std::nan("")), 0);
  EXPECT_EQ(json::parse(*f.ReadData("notifications.json")).size(), 1u);
}

TEST(SocialLogin, LogInAnswersFromTheSettingsAfterItsDelay) {
  // userOrError holds the expected user id when ok is true and the expected error text when it is
  // false.
  struct Case {
    const char* settings;
    bool ok;
    const char* userOrError;
  } cases[] = {
      {R"({"userId": "fb-123", "loginDelaySeconds": 0.3})", true, "fb-123"},
      {R"({"loginSucceeds": false, "failureMessage": "user cancelled", "loginDelaySeconds": 0.3})", false,
       "user cancelled"},
  };
  for (const auto& c : cases) {
    Engine engine;
    SocialLogin login(SocialLogin::Settings::FromJson(json::parse(c.settings)));
    login.Attach(engine);
    login.Init("app-id");
    login.ActivateApp();
    std::optional<SocialLogin::Result> got;
    LogCapture log;
    login.LogIn({"public_profile", "email"}, [&](const SocialLogin::Result& r) { got = r; });
    // The delay is 0.3 s: nothing may arrive by 0.2 s, and the answer must be there by 0.4 s.
    RunFor(engine, 0.2);
    EXPECT_FALSE(got);
    RunFor(engine, 0.2);
    ASSERT_TRUE(got) << c.settings;
    EXPECT_EQ(got->ok, c.ok);
    EXPECT_EQ(c.ok ? got->userId : got->error, c.userOrError);
    EXPECT_EQ(login.IsLoggedIn(), c.ok);
    // After a failed login the user id is empty, not the one from the settings.
    EXPECT_EQ(login.UserId(), c.ok ? c.userOrError : "");
    EXPECT_EQ(login.activations(), 1);
  }
}

TEST(SocialLogin, LogInBeforeInitFails) {
  Engine engine;
  SocialLogin login;
  login.Attach(engine);
  LogCapture log;
  std::optional<SocialLogin::Result> got;
  // Init was not called, so the login fails, yet the answer still comes through the callback on
  // the next step. Callers can therefore rely on never being called back from inside LogIn.
  login.LogIn({}, [&](const SocialLogin::Result& r) { got = r; });
  EXPECT_FALSE(got) << "answered from the loop, not during the call";
  engine.Step(kFrame);
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->ok);
  EXPECT_FALSE(login.IsLoggedIn());
}

TEST(Review, CallsAreRecordedAndALaunchNeedsARequest) {
  Engine engine;
  Review review;
  review.Attach(engine);
  std::vector<std::string> heard;
  LogCapture log;
  // No request has been made yet, so this launch is refused. The request that follows before the
  // step does not rescue it.
  review.LaunchFlow([&](bool ok) { heard.push_back(ok ? "launch ok" : "launch refused"); });
  review.RequestFlow([&](bool ok) { heard.push_back(ok ? "request ok" : "request failed"); });
  EXPECT_TRUE(heard.empty());
  // Delivers both waiting answers in the order of the calls. Only then is the launch below tried,
  // with a request behind it.
  engine.Step(kFrame);
  review.LaunchFlow([&](bool ok) { heard.push_back(ok ? "launch ok" : "launch refused"); });
  engine.Step(kFrame);
  EXPECT_EQ(heard, (std::vector<std::string>{"launch refused", "request ok", "launch ok"}));
  // The refused launch is recorded too: the list holds the calls made, not those that succeeded.
  EXPECT_EQ(review.calls(), (std::vector<std::string>{"LaunchFlow", "RequestFlow", "LaunchFlow"}));
  EXPECT_EQ(log.Count("review:"), 4) << "one line per call, one for the refused launch";
}

TEST(CrashReporting, InitIsRecordedWithoutTheKey) {
  platform::CrashReporting crash;
  LogCapture log;
  crash.Init("CRASH-SECRET", "1.2.3", {{"collectUserId", true}});
  // A second Init changes nothing; the version stays "1.2.3" and the options from the first call
  // remain.
  crash.Init("other", "9.9.9");
  crash.RecordError("purchase failed");
  EXPECT_TRUE(crash.initialized());
  EXPECT_TRUE(crash.hasKey());
  EXPECT_EQ(crash.version(), "1.2.3");
  EXPECT_EQ(crash.options()["collectUserId"], true);
  EXPECT_EQ(crash.errors(), std::vector<std::string>{"purchase failed"});
  // The capture was opened before Init, so it covers every message from both Init calls and the
  // recorded error.
  EXPECT_EQ(log.Count("SECRET"), 0);
}

TEST(SdkServices, InstallPutsEveryStandInInTheContextFromTheShippedSettings) {
  TestFolders f;
  // The settings file has to be in place before Install, which sets the services up from it.
  f.CopyRealAsset("settings/sdk.json");
  LogCapture log;
  {
    // The engine is destroyed at the end of this scope while the services stay in the Context
    // until Clear, so they have to cope with outliving the engine they ran in.
    Engine engine;
    platform::SdkServices::Install(engine);
    auto* ads = platform::Context::Get<platform::AdNetwork>();
    ASSERT_TRUE(ads);
    EXPECT_TRUE(platform::Context::Get<platform::Analytics>());
    EXPECT_TRUE(platform::Context::Get<Attribution>());
    EXPECT_TRUE(platform::Context::Get<SocialLogin>());
    EXPECT_TRUE(platform::Context::Get<Review>());
    EXPECT_TRUE(platform::Context::Get<platform::CrashReporting>());
    EXPECT_TRUE(platform::Context::Get<Notifications>());
    // The Context and the engine must hold the same object; a second copy would be stepped while
    // callers talked to the first.
    EXPECT_EQ(engine.FindSystem<platform::AdNetwork>(), ads);
    bool initialized = false;
    ads->Initialize([&] { initialized = true; });
    RunFor(engine, 1);
    EXPECT_TRUE(initialized) << "it runs from the engine's loop";
    EXPECT_EQ(ads->settings().showSeconds, 5.0);
    // Replacing a service takes the old one out of the loop.
    platform::Context::Set(std::make_unique<platform::AdNetwork>());
    engine.Step(kFrame);
  }
  // The Context is shared by the whole process, so what was installed here has to be removed
  // before another test runs.
  platform::Context::Clear();
  // The shipped settings have no keys; only that is worth a word.
  EXPECT_EQ(log.Problems(), 1);
  EXPECT_TRUE(log.Contains("without an SDK key"));
}

}  // namespace
