/*
 * Launches the attribution start-up object at chosen moments of an adjustable clock and checks
 * what it leaves in the preferences, the analytics user properties and the attribution event
 * lines. Preferences and recorded lines outlive the object, so several launches in one test act as
 * one player's history, which the first-open-day and day-one checks rely on. Conversion callbacks
 * are either called straight on the object or left to arrive after the configured delay.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "player_state/PlayerDataManager.h"
#include "reward_card/sdk/DataManager.h"
#include "shell/AttributionStarter.h"
#include "tests/shell/sdk/SdkFixture.h"

namespace plonq::test::sdk {
namespace {

using Plonq::AttributionStarter;
using Plonq::PlayerDataManager;
using Quenbrook::Sdk::Gift::DataManager;

class AttributionTest : public SdkFixture {
 protected:
  // One launch at `epoch` (UTC seconds): a fresh start-up object that starts.
  AttributionStarter* LaunchAt(double epoch, bool getConversionData = true) {
    // The previous launch's object goes first, so two start-up objects never run side by side.
    if (starter_) scene().DestroyImmediate(&starter_->gameObject());
    // Time already spent running is subtracted so that the clock reads `epoch` now: with 2 s
    // elapsed, the start is set to epoch - 2.
    platform::Time::SetEpochAtStart(epoch - platform::Time::realtimeSinceStartup());
    starter_ = scene().CreateObject("AttributionStarter")->AddComponent<AttributionStarter>();
    // Both fields must be set before Step(), because the object's start runs inside it and reads
    // them.
    starter_->devKey = "test-dev-key";
    starter_->getConversionData = getConversionData;
    Step();
    return starter_;
  }

  AttributionStarter* starter_ = nullptr;
};

TEST_F(AttributionTest, StartIdentifiesRegistersAndRecordsTheFirstOpenDay) {
  AttributionStarter* s = LaunchAt(kEpoch + 3600);
  EXPECT_TRUE(s->attributionStarted);
  EXPECT_EQ(AttributionStarter::distinct_id, analytics->distinctId());
  EXPECT_EQ(AttributionStarter::deviceId, analytics->deviceId());
  EXPECT_TRUE(attribution->started());
  EXPECT_EQ(attribution->customerUserId(), AttributionStarter::distinct_id);
  ASSERT_EQ(Events("app_start").size(), 1u) << "the start event has no version prefix";
  EXPECT_EQ(UserLines("user_set", "deviceId").size(), 1u);
  ASSERT_EQ(AttributionNames(), std::vector<std::string>{"ta_registration"});
  EXPECT_EQ(AttributionLines()[0]["values"], (json{{"ta_distinct_id", AttributionStarter::distinct_id}}));
  EXPECT_EQ(prefs->GetString(AttributionStarter::kFirstOpenKey), "2027-01-01");
  EXPECT_FALSE(prefs->HasKey(AttributionStarter::kD1rrKey)) << "never on the first-open day";
}

TEST_F(AttributionTest, FirstOpenDayIsWrittenOnce) {
  LaunchAt(kEpoch + 23 * 3600);
  // Three days on, the stored day must still be the one from the 23:00 launch, not 2027-01-04.
  LaunchAt(kEpoch + 3 * kDay);
  EXPECT_EQ(prefs->GetString(AttributionStarter::kFirstOpenKey), "2027-01-01");
}

// The day-1 retention event goes out on the universal-time day right after
// the first-open day, once, and never for a player first back later.
TEST_F(AttributionTest, DayOneRetentionTable) {
  struct Case {
    const char* name;
    std::vector<double> launches;  // seconds after 2027-01-01 00:00 UTC
    int d1rr;
  };
  // Calendar days decide, not elapsed hours: launches at 23:00 and at 00:01 the next day are 61
  // minutes apart and still count as day one. In the last row the player returns on January 3 and
  // 4, so the event is missed for good.
  const std::vector<Case> cases = {
      {"same day only", {60, 20 * 3600}, 0},
      {"next day, just after midnight", {23 * 3600, kDay + 60}, 1},
      {"next day, then again", {0, kDay + 3600, kDay + 7200, 2 * kDay + 60}, 1},
      {"first back two days later", {60, 2 * kDay + 60, 3 * kDay}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs a new player and an empty event file; otherwise the stored first-open day and
    // the D1RR lines of the row before would spill into this one's count.
    prefs->DeleteAll();
    std::filesystem::remove(dir.path() / "attribution.jsonl");
    for (double t : c.launches) LaunchAt(kEpoch + t);
    EXPECT_EQ(CountAttribution("D1RR"), c.d1rr);
    EXPECT_EQ(prefs->HasKey(AttributionStarter::kD1rrKey), c.d1rr == 1);
  }
}

TEST_F(AttributionTest, FocusReturnOnTheNextDaySendsTheEventOnce) {
  LaunchAt(kEpoch + 22 * 3600);
  engine.SetFocus(false);
  Step();
  // Moves the running clock from 22:00 to 22:00 the next day without a relaunch, so the focus
  // return alone has to notice the new day. The second focus round then proves that the event is
  // not repeated.
  platform::Time::SetEpochAtStart(platform::Time::state().epochAtStart + kDay);
  engine.SetFocus(true);
  Step();
  engine.SetFocus(false);
  Step();
  engine.SetFocus(true);
  Step();
  EXPECT_EQ(CountAttribution("D1RR"), 1);
  ASSERT_EQ(AttributionLines().back()["values"], (json{{"d1rr", "user"}}));
}

TEST_F(AttributionTest, FirstOpenDayInAnotherFormIsLeftAlone) {
  // This text names the day before the launch, yet it is not in the yyyy-MM-dd form the object
  // writes, so it yields no event and is not rewritten.
  prefs->SetString(AttributionStarter::kFirstOpenKey, "1/1/2027");
  LaunchAt(kEpoch + kDay + 60);
  EXPECT_EQ(CountAttribution("D1RR"), 0);
  EXPECT_EQ(prefs->GetString(AttributionStarter::kFirstOpenKey), "1/1/2027");
}

TEST(AttributionVerdict, OrganicOnlyForAnOrganicStatusInAnyCase) {
  // The whole status is compared without regard to case, so "Non-organic" fails although it
  // contains the word, and a matching media_source does not count. Null, missing or unparsable
  // input gives false instead of throwing.
  const std::vector<std::pair<std::string, bool>> cases = {
      {R"({"af_status":"Organic"})", true},
      {R"({"af_status":"organic","media_source":"x"})", true},
      {R"({"af_status":"ORGANIC"})", true},
      {R"({"af_status":"Non-organic"})", false},
      {R"({"af_status":""})", false},
      {R"({"af_status":null})", false},
      {R"({"media_source":"organic"})", false},
      {R"({})", false},
      {"not json", false},
      {"", false},
  };
  for (const auto& [text, organic] : cases) EXPECT_EQ(AttributionStarter::IsOrganic(text), organic) << text;
}

TEST_F(AttributionTest, ConversionDataSavesTheVerdictAndTheUserProperty) {
  AttributionStarter* s = LaunchAt(kEpoch);
  s->onConversionDataSuccess(R"({"af_status":"Non-organic"})");
  EXPECT_TRUE(DataManager::HasNatural());
  EXPECT_FALSE(DataManager::Natural());
  // The property is text: "1" for organic, "2" for anything else.
  EXPECT_EQ(analytics->userProperties()["UserNatural"], "2");
  // A later delivery saves again.
  s->onConversionDataSuccess(R"({"af_status":"oRgAnIc"})");
  EXPECT_TRUE(DataManager::Natural());
  EXPECT_EQ(analytics->userProperties()["UserNatural"], "1");
}

TEST_F(AttributionTest, VerdictArrivesThroughTheStandIn) {
  LaunchAt(kEpoch);
  EXPECT_FALSE(DataManager::HasNatural());
  // The extra 0.2 s carries the clock past the delay, so the delivery has happened by the time of
  // the check.
  RunFor(platform::Attribution::Settings().conversionDelaySeconds.value() + 0.2);
  EXPECT_TRUE(DataManager::HasNatural());
  EXPECT_TRUE(DataManager::Natural());
}

TEST_F(AttributionTest, WithoutConversionListenerNoVerdictIsSaved) {
  LaunchAt(kEpoch, /*getConversionData=*/false);
  // Waits a full second past the delay, so a verdict that was merely late would be caught too.
  RunFor(platform::Attribution::Settings().conversionDelaySeconds.value() + 1);
  EXPECT_FALSE(DataManager::HasNatural());
}

TEST_F(AttributionTest, FailureCallbacksOnlyLog) {
  AttributionStarter* s = LaunchAt(kEpoch);
  // A verdict is stored beforehand so that a callback which cleared or replaced it would show up
  // below.
  DataManager::Natural(true);
  s->onConversionDataFail("boom");
  s->onAppOpenAttributionFailure("boom");
  s->onAppOpenAttribution("{}");
  EXPECT_TRUE(DataManager::Natural());
  EXPECT_TRUE(log.Contains("boom"));
}

}  // namespace
}  // namespace plonq::test::sdk
