/*
 * Drives Analytics through its public calls and then reads back what landed in analytics.jsonl, as
 * parsed JSON or, in one test, as raw text. The fixture gives each test fresh folders and a clock
 * pinned to a known epoch, so the time field can be compared exactly. That clock moves on when a
 * test steps the engine; events tracked with no step between them carry the same time. User
 * properties are checked twice over, in the merged state held in memory and in the line written
 * for each call.
 */
#include "platform/sdk/Analytics.h"

#include <gtest/gtest.h>

#include "platform/android/DeviceId.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

namespace {
using nlohmann::json;
using platform::Analytics;
using platform::Engine;
using plonq::test::LogCapture;
using plonq::test::TestFolders;

class AnalyticsTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the device id cache is dropped and the clock
  // set once the folders, engine and analytics already exist. Without the reset, an id cached by
  // an earlier test would carry over.
  AnalyticsTest() {
    platform::DeviceId::ClearCache();
    platform::Time::SetEpochAtStart(1798761600);
  }
  std::vector<json> Lines() const {
    std::vector<json> out;
    for (const auto& l : folders.DataLines("analytics.jsonl")) out.push_back(json::parse(l));
    return out;
  }
  // Declared first so that it is built before the engine and analytics and destroyed after them.
  TestFolders folders;
  Engine engine;
  Analytics analytics;
};

TEST_F(AnalyticsTest, TrackWritesOneLineWithEveryPropertyMerged) {
  analytics.SetSuperProperties({{"app_version", "1.2.3"}, {"level", 1}, {"channel", "static"}});
  int calls = 0;
  // The result depends on the call count, so a provider asked once and cached would show: the
  // first Track gives 100 coins, the second 200.
  analytics.SetDynamicSuperProperties([&] {
    ++calls;
    return json{{"coins", 100 * calls}, {"channel", "dynamic"}};
  });
  // The event's own level 7 wins over the static 1 for this line alone; the next Track passes no
  // properties and falls back to 1.
  analytics.Track("level_start", {{"level", 7}});
  analytics.Track("level_end");
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  const json& first = lines[0];
  EXPECT_EQ(first["event"], "level_start");
  EXPECT_EQ(first["distinct_id"], platform::DeviceId::Get());
  EXPECT_DOUBLE_EQ(first["time"].get<double>(), 1798761600.0);
  EXPECT_EQ(first["properties"],
            (json{{"app_version", "1.2.3"}, {"level", 7}, {"channel", "dynamic"}, {"coins", 100}}))
      << "event over dynamic over static";
  EXPECT_EQ(lines[1]["properties"]["coins"], 200) << "dynamic properties are asked anew on each Track";
  EXPECT_EQ(lines[1]["properties"]["level"], 1);
}

// The lines byte for byte: the order of keys (static super properties, then the dynamic ones, then the
// event's own in their order, then the duration; a key that comes again keeps its first place and
// takes the last value) is what readers of the file see.
TEST_F(AnalyticsTest, LinesKeepTheirExactTextAndKeyOrder) {
  analytics.Identify("id \"q\"");
  // A plain json object sorts its keys, so these come out as alpha, mid, zeta. The null mid still
  // holds a place, which the dynamic 2.5 then fills.
  analytics.SetSuperProperties({{"zeta", 1}, {"alpha", "s"}, {"mid", nullptr}});
  analytics.SetDynamicSuperProperties([] { return json{{"mid", 2.5}, {"beta", json::array({1, "x"})}}; });
  analytics.Track("plain");
  analytics.Login("acc");
  analytics.TimeEvent("ordered");
  // Thirty frames of 1/60 s make 0.5 s, which shows both in the time field (…600.5) and as the
  // measured duration.
  for (int i = 0; i < 30; ++i) engine.Step(1.0 / 60);
  // The ordered object keeps zz ahead of $duration, alpha stays in its earlier place with the new
  // value, and the measured 0.5 replaces the 9 passed in.
  analytics.TrackOrdered("ordered",
                         nlohmann::ordered_json{{"zz", true}, {"alpha", "event"}, {"$duration", 9}});
  // Here the event's keys are sorted first, so the new ones follow as aa, then zz. The object
  // given for beta replaces the dynamic array whole, -0.0 keeps its sign, and the stray byte is
  // written as the replacement character.
  analytics.Track("sorted", json{{"zz", std::string("bad \xff")}, {"beta", {{"in", 1}}}, {"aa", -0.0}});
  // With no provider, beta disappears and mid shows its static null again. The array passed below
  // is not an object, so that line carries the super properties alone.
  analytics.SetDynamicSuperProperties(nullptr);
  analytics.Track("not an object", json::array({1}));
  const std::vector<std::string> lines = folders.DataLines("analytics.jsonl");
  const std::vector<std::string> expected = {
      R"({"distinct_id":"id \"q\"","time":1798761600.0,"event":"plain","properties":{"alpha":"s","mid":2.5,)"
      R"("zeta":1,"beta":[1,"x"]}})",
      R"({"account_id":"acc","distinct_id":"id \"q\"","time":1798761600.5,"event":"ordered","properties":)"
      R"({"alpha":"event","mid":2.5,"zeta":1,"beta":[1,"x"],"zz":true,"$duration":0.5}})",
      R"({"account_id":"acc","distinct_id":"id \"q\"","time":1798761600.5,"event":"sorted","properties":)"
      R"({"alpha":"s","mid":2.5,"zeta":1,"beta":{"in":1},"aa":-0.0,"zz":"bad �"}})",
      R"({"account_id":"acc","distinct_id":"id \"q\"","time":1798761600.5,"event":"not an object",)"
      R"("properties":{"alpha":"s","mid":null,"zeta":1}})",
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(AnalyticsTest, IdentifyAndLoginNameTheLines) {
  analytics.Identify("player-42");
  analytics.Login("account-7");
  analytics.Track("a");
  // Logging out removes the account_id key from later lines altogether; it is not written as null
  // or empty.
  analytics.Logout();
  analytics.Track("b");
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["distinct_id"], "player-42");
  EXPECT_EQ(lines[0]["account_id"], "account-7");
  EXPECT_FALSE(lines[1].contains("account_id"));
  EXPECT_EQ(analytics.deviceId(), platform::DeviceId::Get());
}

TEST_F(AnalyticsTest, ATimedEventGetsItsDurationOnce) {
  analytics.TimeEvent("ad_watch");
  for (int i = 0; i < 150; ++i) engine.Step(1.0 / 60);  // 2.5 s
  // The first Track uses up the timer, so the second has no duration to report.
  analytics.Track("ad_watch");
  analytics.Track("ad_watch");
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  // The sum of 150 frames of 1/60 s need not be exactly 2.5, hence the tolerance.
  EXPECT_NEAR(lines[0]["properties"]["$duration"].get<double>(), 2.5, 1e-6);
  EXPECT_FALSE(lines[1]["properties"].contains("$duration"));
}

TEST_F(AnalyticsTest, UserPropertiesSetOnceAndAdd) {
  analytics.UserSetOnce({{"first_open", "2027-01-01"}, {"source", "organic"}});
  // first_open is already set and keeps its January value, while country is new and is stored.
  analytics.UserSetOnce({{"first_open", "2027-02-02"}, {"country", "PH"}});
  analytics.UserSet({{"source", "ads"}});
  analytics.UserAdd({{"coins", 5}, {"spent", 1.5}});
  // The coins add up to 5 + 10 = 15. The text value cannot be added, so it is left out of both the
  // stored properties and the reported line.
  analytics.UserAdd({{"coins", 10}, {"name", "x"}});
  EXPECT_EQ(analytics.userProperties(), (json{{"first_open", "2027-01-01"},
                                              {"source", "ads"},
                                              {"country", "PH"},
                                              {"coins", 15},
                                              {"spent", 1.5}}));
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 5u);
  std::vector<std::string> types;
  for (auto& l : lines) types.push_back(l["type"]);
  EXPECT_EQ(types,
            (std::vector<std::string>{"user_set_once", "user_set_once", "user_set", "user_add", "user_add"}));
  EXPECT_EQ(lines[4]["properties"], (json{{"coins", 10}})) << "the skipped value is not reported as added";
  EXPECT_TRUE(lines[4]["properties"]["coins"].is_number_integer());
}

TEST_F(AnalyticsTest, BadInputIsLoggedAndNeverBreaksTheFile) {
  LogCapture log;
  analytics.Track("");
  analytics.Track("ok", json::array({1, 2}));
  analytics.SetSuperProperties("not an object");
  // Setting the provider does not call it; the throw comes during the next Track, whose event must
  // still be written.
  analytics.SetDynamicSuperProperties([]() -> json { throw std::runtime_error("x"); });
  analytics.Track("still_ok", {{"text", std::string("bad utf8 \xff")}});
  analytics.UserAdd({{"coins", "many"}});
  analytics.Identify("");
  // Six inputs are at fault: the empty event name, the array, the text as super properties, the
  // throwing provider, the text amount and the empty id.
  EXPECT_GE(log.Problems(), 6);
  auto lines = Lines();
  // The empty event name and the add with no number in it write no line, which leaves "ok" and
  // "still_ok".
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["properties"], json::object());
  EXPECT_EQ(lines[1]["event"], "still_ok");
}

TEST(AnalyticsFile, AppendsAcrossInstancesAndSurvivesAMissingFolder) {
  TestFolders f;
  platform::DeviceId::ClearCache();
  std::filesystem::remove_all(f.data());  // made again on the first write
  {
    // The first instance is gone before the second is made, so a count of two shows that the
    // second appends to the file it finds.
    Analytics a;
    a.Track("one");
  }
  Analytics b;
  b.Track("two");
  EXPECT_EQ(f.DataLines("analytics.jsonl").size(), 2u);
}

}  // namespace
