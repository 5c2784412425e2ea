/*
 * Runs the SDK against a local HTTP stub and checks both sides of the exchange: which requests go
 * out with which headers and bodies, and how the replies change the stored state. Launch() starts
 * the chain, which asks for the switch, then the server time, then sends the usage report; an
 * accepted report is followed by the organic mark. The configuration, the winners list and the
 * cash-out are called for directly. Script() gives replies that are used up in order, and
 * Standing() gives the answer for a route with no scripted reply left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "reward_card/sdk/MUIEventManager.h"
#include "shell/I18NManager.h"
#include "tests/reward_card/sdk/SdkTestSupport.h"

namespace rcsdktest {
namespace {

using Quenbrook::Sdk::Event::enMUIEventID;
using Quenbrook::Sdk::Event::MUIEvent;
using Quenbrook::Sdk::Event::MUIEventManager;
using Quenbrook::Sdk::Gift::DailyData;
using Quenbrook::Sdk::Gift::DataManager;
using Reply = HttpStub::Reply;

constexpr const char* kTime = R"({"time":1700000000})";  // 2023-11-14 22:13:20 UTC

// The headers a request carries in the order sent, leaving out Host and Content-Length (always there).
std::vector<std::string> OwnHeaders(const HttpStub::Request& r) {
  static const std::vector<std::string> kClient = {"Host", "Content-Length"};
  std::vector<std::string> out;
  for (const auto& name : r.HeaderNames())
    if (std::find(kClient.begin(), kClient.end(), name) == kClient.end()) out.push_back(name);
  return out;
}

class ProtocolTest : public ServiceTest {
 protected:
  // Registered before the SDK exists, so no status event is missed. An event without parameters is
  // recorded as false. The replies set here are defaults that a test can override with Script().
  ProtocolTest() {
    MUIEventManager::Instance().AddUIEventListener(
        enMUIEventID::Reward_Status_Change,
        MUIEventManager::OnUIEventHandler(this, "status", [this](MUIEvent& e) {
          statusEvents.push_back(e.m_eventParams && e.m_eventParams->bool_param1);
        }));
    // Without a stored verdict the chain would wait after the switch reply, and neither the time
    // request nor the report would be sent.
    DataManager::Natural(true);
    stub.Standing("GET /v2/natural", {200, Enc(R"({"code":200,"natural":true,"country":"US"})")});
    stub.Standing("GET /time", {200, kTime});
    stub.Standing("POST /v2/natural", {200, ""});
  }
  // This static is not part of the stored preferences. The switch test leaves "MX" in it, which
  // would otherwise carry over into later tests.
  ~ProtocolTest() override { Plonq::I18NManager::ServiceCounttry = "US"; }

  // Start-up as M_SDK does it, then `seconds` of frames.
  void Launch(double seconds = 1) {
    Make();
    // Empty strings make the SDK take the device's own id and the app's own package name.
    sdk->Init(nullptr, "", "");
    RunFor(seconds);
  }

  std::vector<bool> statusEvents;
};

TEST_F(ProtocolTest, AnAcceptedUsageReportOpensTheGateAndSendsTheOrganicMark) {
  DataManager::GoldCoin(250);
  DataManager::CardShowTimesOfTotal(4);
  DataManager::PlayTimes(12);
  // The record is dated the day before the server's day. Its counts 1, 2 and 3 therefore show up
  // in the report's totals, while the "day" part, which is today's, holds only zeros.
  DataManager::SaveDailyDataByDateTime("2023-11-13",
                                       DailyData{.interstitial_count = 1, .video_count = 2, .ad_count = 3});
  stub.Standing("POST /v2/user", {200, Enc(R"({"code":200,"invite":"ABC"})")});
  Launch();

  EXPECT_EQ(sdk->GetServerDateTime(), "2023-11-14");
  EXPECT_EQ(DataManager::TimeNow(), "2023-11-14");
  EXPECT_FALSE(sdk->IsRewardClosed());
  EXPECT_EQ(DataManager::UserActiveDays(), 1);
  // Sent because both conditions hold: the report was accepted and the stored verdict is organic.
  EXPECT_EQ(stub.Count("POST /v2/natural"), 1);
  EXPECT_EQ(stub.Count("GET /v2/config"), 0) << "the configuration is only asked for by the card rules";

  auto reports = stub.Received("POST /v2/user");
  ASSERT_EQ(reports.size(), 1u);
  const auto& r = reports[0];
  // The count of days is taken before today's empty record is added.
  EXPECT_EQ(
      Dec(r.body),
      R"({"money":250,"reward_count":4,"interstitial_count":1,"video_count":2,"ad_count":3,"duration":12,)"
      R"("day_count":1,"day":{"client_response_duration":0,"client_request_times":0,"money":0,)"
      R"("reward_count":0,"interstitial_count":0,"video_count":0,"ad_count":0,"duration":0}})");
  // The vectors are compared element by element, so the order of the headers counts as well as
  // their names.
  EXPECT_EQ(OwnHeaders(r), (std::vector<std::string>{"X-Requested-With", "Content-Type", "DeviceId",
                                                     "Version", "IsNatural"}));
  EXPECT_EQ(r.Header("X-Requested-With"), kAppId);
  EXPECT_EQ(r.Header("Content-Type"), "application/json");
  EXPECT_EQ(r.Header("DeviceId"), DataManager::GoogleAdId());
  EXPECT_FALSE(r.Header("DeviceId").empty());
  EXPECT_EQ(r.Header("Version"), kVersion);
  EXPECT_EQ(r.Header("IsNatural"), "True");
  EXPECT_EQ(r.Header("Expect"), "");

  const auto mark = stub.Received("POST /v2/natural")[0];
  EXPECT_EQ(OwnHeaders(mark), (std::vector<std::string>{"X-Requested-With", "Content-Type", "DeviceId",
                                                        "Version", "IsNatural"}));
  EXPECT_EQ(mark.body, "");
  EXPECT_EQ(mark.Header("X-Requested-With"), kAppId);
}

TEST_F(ProtocolTest, EachRequestCarriesOnlyItsOwnHeaders) {
  stub.Standing("POST /v2/user", {200, ""});
  Launch();
  const auto sw = stub.Received("GET /v2/natural");
  ASSERT_EQ(sw.size(), 1u);
  // The switch request names the app and its version but not the device; the time request below
  // carries no header of its own at all.
  EXPECT_EQ(OwnHeaders(sw[0]), (std::vector<std::string>{"X-Requested-With", "Version"}));
  const auto time = stub.Received("GET /time");
  ASSERT_EQ(time.size(), 1u);
  EXPECT_TRUE(OwnHeaders(time[0]).empty());
}

TEST_F(ProtocolTest, TheUsageReportsAnswerDecidesTheGate) {
  struct Case {
    const char* name;
    Reply reply;
    bool open;
    bool warning;
    std::vector<bool> events;
  };
  // An empty 200 body is accepted on its status alone, but a 200 body with content must decipher
  // to JSON. A 403 warns whatever its body holds. The third value of a reply, when true, drops the
  // connection.
  const std::vector<Case> cases = {
      {"200 with an empty body acts on the status", {200, ""}, true, false, {}},
      {"403 saves the warning", {403, Enc(R"({"code":403})")}, false, true, {true}},
      {"403 with a body that is no Base64 still warns", {403, "<html>forbidden</html>"}, false, true, {true}},
      {"401 changes nothing", {401, Enc(R"({"code":401})")}, false, false, {}},
      {"500 with garbage changes nothing", {500, "%%%garbage"}, false, false, {}},
      {"200 with garbage fails without crash", {200, "%%%garbage"}, false, false, {}},
      {"200 that deciphers to no JSON fails", {200, Enc("not json at all")}, false, false, {}},
      {"a dropped connection", {200, "", true}, false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts like a fresh install. DeleteAll() also wipes the verdict, so it has to be
    // saved again or the chain would stop before the report.
    engine.scene().Clear();
    prefs->DeleteAll();
    DataManager::Natural(true);
    statusEvents.clear();
    // One reply for one launch; a leftover or a missing one would shift the answers of the
    // following cases.
    stub.Script("POST /v2/user", {c.reply});
    Launch();
    EXPECT_EQ(!sdk->IsRewardClosed(), c.open);
    EXPECT_EQ(DataManager::ShowWarningUI(), c.warning);
    EXPECT_EQ(statusEvents, c.events);
    // The active day is counted only after an accepted report, not at start-up.
    EXPECT_EQ(DataManager::UserActiveDays(), c.open ? 1 : 0);
  }
  // The stub counts across the whole loop. Of eight launches only the first is accepted, so there
  // is one mark, and eight reports mean that no failed report was sent again.
  EXPECT_EQ(stub.Count("POST /v2/natural"), 1) << "the organic mark follows the one accepted report only";
  EXPECT_EQ(stub.Count("POST /v2/user"), static_cast<int>(cases.size()));
}

TEST_F(ProtocolTest, AFailedServerTimeEndsTheChain) {
  for (const Reply& reply :
       {Reply{500, ""}, Reply{200, "not json"}, Reply{200, R"({"time":"soon"})"}, Reply{200, "", true}}) {
    engine.scene().Clear();
    stub.Script("GET /time", {reply});
    Launch(3);
    EXPECT_EQ(sdk->GetServerDateTime(), "") << reply.body;
    // TimeNow() gives this date while no server day has been saved. A failed or unreadable time
    // must leave it alone, and the report must not go out.
    EXPECT_EQ(DataManager::TimeNow(), "2000-01-01");
  }
  EXPECT_EQ(stub.Count("POST /v2/user"), 0);
}

TEST_F(ProtocolTest, ServerSecondsAreReadAs64Bit) {
  // The number is above 2,147,483,647, the largest signed 32-bit value, so a narrower signed type
  // would not give the year 2100.
  stub.Script("GET /time", {{200, R"({"time":4102444800})"}});  // 2100-01-01, beyond 32 bits
  // A 401 changes nothing, so the launch ends quietly once the day has been saved.
  stub.Standing("POST /v2/user", {401, ""});
  Launch();
  EXPECT_EQ(DataManager::TimeNow(), "2100-01-01");
}

TEST_F(ProtocolTest, TheServerDayUsesTheZoneOffsetOfThatInstant) {
  // 2023-07-01 04:30 UTC: 00:30 on July 1st under summer time (UTC-4), still June 30th under the
  // winter offset (UTC-5) that the zone had in 1970.
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tzset();
  stub.Script("GET /time", {{200, R"({"time":1688185800})"}});
  stub.Standing("POST /v2/user", {401, ""});
  Launch();
  // The zone belongs to the whole process and other tests expect UTC days, so it is put back
  // before the check.
  setenv("TZ", "UTC0", 1);
  tzset();
  EXPECT_EQ(DataManager::TimeNow(), "2023-07-01");
}

TEST_F(ProtocolTest, TheSwitchReplyTurnsOffOnlyOnCode200) {
  struct Case {
    std::string body;
    bool switchOn;
    std::string country;
  };
  // Turning off takes both a code of 200 and a false "natural"; the strings "200" and "FALSE"
  // count too. The country is taken even with code 500 or no code, but a value that cannot be
  // read, such as "abc" or "maybe", discards the whole reply including its country.
  const std::vector<Case> cases = {
      {Enc(R"({"code":200,"natural":false,"country":"PH"})"), false, "PH"},
      {Enc(R"({"code":"200","natural":"FALSE"})"), false, "US"},
      {Enc(R"({"code":500,"natural":false,"country":"ID"})"), true, "ID"},
      {Enc(R"({"code":200,"natural":true,"country":"VN"})"), true, "VN"},
      {Enc(R"({"natural":false,"country":"MX"})"), true, "MX"},
      {Enc(R"({"code":"abc","natural":false,"country":"BR"})"), true, "US"},
      {Enc(R"({"code":200,"natural":"maybe","country":"BR"})"), true, "US"},
      {"not base64 %%%", true, "US"},
  };
  for (const auto& c : cases) {
    engine.scene().Clear();
    // CountryID is static and would keep the country of the case before. Set back to "US", it
    // shows whether this reply changed it.
    RewardGiftSDK::CountryID = "US";
    stub.Script("GET /v2/natural", {{200, c.body}});
    stub.Script("POST /v2/user", {{401, ""}});
    Launch();
    EXPECT_EQ(sdk->NaturalSwitchStatus, c.switchOn) << Dec(c.body);
    EXPECT_EQ(RewardGiftSDK::CountryID, c.country) << Dec(c.body);
  }
  // The last three replies could not be read, so the value from the fifth case is still in place.
  EXPECT_EQ(Plonq::I18NManager::ServiceCounttry, "MX") << "the country is passed on to the language";
}

TEST_F(ProtocolTest, AnErrorStatusLeavesTheSwitchOn) {
  // With status 200 this body would turn the switch off and set "PH", so only the 500 keeps it
  // from being used.
  stub.Script("GET /v2/natural", {{500, Enc(R"({"code":200,"natural":false,"country":"PH"})")}});
  stub.Standing("POST /v2/user", {401, ""});
  Launch();
  EXPECT_TRUE(sdk->NaturalSwitchStatus);
  EXPECT_EQ(RewardGiftSDK::CountryID, "US");
}

TEST_F(ProtocolTest, TheChinaRegionUsesItsOwnRoot) {
  stub.Standing("GET /cn/v2/natural", {200, Enc(R"({"code":200,"natural":true})")});
  stub.Standing("GET /cn/time", {200, kTime});
  stub.Standing("POST /cn/v2/user", {200, ""});
  {
    platform::Scene::BuildScope build(engine.scene());
    sdk = engine.scene().CreateObject("RewardGiftSDK")->AddComponent<RewardGiftSDK>();
    // Make() is not used here, because the country has to be on the component before Init() starts
    // the requests.
    sdk->country = Quenbrook::Sdk::Gift::Country::China;
  }
  Frame(0);
  sdk->Init(nullptr, "", "");
  RunFor(1);
  EXPECT_EQ(stub.Count("GET /cn/v2/natural"), 1);
  EXPECT_EQ(stub.Count("POST /cn/v2/user"), 1);
  EXPECT_EQ(stub.Count("POST /cn/v2/natural"), 1);
  // The time request would show up here if only some of the addresses followed the region.
  EXPECT_EQ(stub.Count("GET /time"), 0);
  EXPECT_EQ(RewardGiftSDK::GetServerDateTimeUrl(), stub.Root() + "/cn/time");
}

TEST_F(ProtocolTest, WithoutAnyRootNothingIsSentAndNothingBreaks) {
  // Both sources of a root have to be emptied, the static fallback and the settings, or requests
  // would still have somewhere to go.
  RewardGiftSDK::ROOT_URL_FO.clear();
  Quenbrook::Sdk::Gift::RewardSdkSettings::OverrideRoot("");
  Launch(3);
  EXPECT_TRUE(sdk->IsRewardClosed());
  EXPECT_TRUE(stub.Received().empty());
  // The override lives in the settings and not in the fixture, so it is taken back here for later
  // tests.
  Quenbrook::Sdk::Gift::RewardSdkSettings::Reset();
}

TEST_F(ProtocolTest, TheConfigurationAnswerMarksTheSdkInitialised) {
  int callbacks = 0;
  stub.Standing("POST /v2/user", {401, ""});
  Make();
  sdk->Init([&] { ++callbacks; }, "", "");
  RunFor(1);
  // Replaces the server's day, so the request counts below go into the record of a known date.
  DataManager::TimeNow("2027-01-01");

  stub.Script("GET /v2/config",
              {{200, Enc(R"({"code":200,"email":"help@example.test","dollar":{"1":50},"limit":{},)"
                         R"("probability":{},"vice_model":{}})")},
               {200, "%%%garbage"},
               {500, ""}});
  sdk->GetRewardData(std::nullopt);
  RunFor(0.1);
  EXPECT_TRUE(DataManager::InitComplete);
  EXPECT_EQ(sdk->GetDataErrorCode, 0);
  EXPECT_EQ(sdk->GetServiceEmail(), "help@example.test");
  EXPECT_EQ(statusEvents, std::vector<bool>{true});
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(DataManager::GetDailyDataByDateTime("2027-01-01").client_request_times, 1);
  const auto config = stub.Received("GET /v2/config");
  ASSERT_EQ(config.size(), 1u);
  EXPECT_EQ(OwnHeaders(config[0]), (std::vector<std::string>{"X-Requested-With", "Version"}));

  // A reply that does not read, and an error status, are failed requests.
  for (int i = 0; i < 2; ++i) {
    sdk->GetRewardData(std::nullopt);
    RunFor(0.1);
    // A failure also takes back InitComplete, which the first reply had set. Code that relies on
    // it must not assume it stays true.
    EXPECT_EQ(sdk->GetDataErrorCode, -1);
    EXPECT_FALSE(DataManager::InitComplete);
  }
  // The callback given to Init() runs for failures as well: once for the good reply and twice for
  // the bad ones. The request count is 3 for the same reason.
  EXPECT_EQ(callbacks, 3);
  EXPECT_EQ(DataManager::GetDailyDataByDateTime("2027-01-01").client_request_times, 3);
}

TEST_F(ProtocolTest, AGivenConfigurationIsReadWithoutARequest) {
  Make();
  DataManager::GoogleAdId("");  // the id key exists but is empty: the configuration is blocked
  sdk->GetRewardData(Enc(R"({"code":200})"));
  // The reply said 200, but the empty device id turns it into 401 and the event carries false.
  EXPECT_EQ(sdk->rewardData->code, 401);
  EXPECT_EQ(statusEvents, std::vector<bool>{false});
  DataManager::GoogleAdId("dev");
  // The same text now raises true, so the id alone made the difference. The event list keeps the
  // false from before.
  sdk->GetRewardData(Enc(R"({"code":200})"));
  EXPECT_EQ(statusEvents, (std::vector<bool>{false, true}));
  EXPECT_EQ(stub.Count("GET /v2/config"), 0);
}

TEST_F(ProtocolTest, TheWinnersListIsFetchedOnce) {
  stub.Script("GET /v2/winning",
              {{500, ""},
               {200, Enc(R"({"code":200,"winning":[{"id":1,"name":"Ann","month":3,"day":4,)"
                         R"("hour":"10:00","sun_money":"5.00","withdraw_sun_money":"5.00"}]})")}});
  Make();
  std::vector<int> results;
  auto record = [&](int r) { results.push_back(r); };
  sdk->SyncGetRankingListData(record);
  RunFor(0.1);
  sdk->SyncGetRankingListData(record);
  RunFor(0.1);
  ASSERT_TRUE(sdk->GetRankingListData().has_value());
  EXPECT_EQ(sdk->GetRankingListData()->winning.at(0).name, "Ann");
  sdk->SyncGetRankingListData(record);
  RunFor(0.1);
  // A failure is not remembered: after -1 the second call asks again and gets the list. The third
  // is answered from the held list, so three calls make two requests.
  EXPECT_EQ(results, (std::vector<int>{-1, 0, 0}));
  EXPECT_EQ(stub.Count("GET /v2/winning"), 2) << "the third call answers at once";
}

TEST_F(ProtocolTest, OneCashOutAtATime) {
  stub.Script("POST /v2/cash", {{500, ""}, {200, ""}});
  Make();
  // Logging is switched on so that the search at the end of the test looks through real output and
  // not an empty log.
  Quenbrook::Sdk::Base::LogSdk::IsLogOn(true);
  plonq::test::LogCapture log;
  int done = 0, failed = 0;
  sdk->SendTiXianRequest(
      "me@example.test", "acct-77", [&] { ++done; }, [&] { ++failed; });
  // No frame has run since the first call, so that request is still under way. This call is
  // dropped with no callback at all, which is why failed ends at 1, and its address is not saved.
  sdk->SendTiXianRequest(
      "other@example.test", "acct-88", [&] { ++done; }, [&] { ++failed; });
  EXPECT_TRUE(sdk->tiXianZhong);
  RunFor(0.1);
  EXPECT_EQ(stub.Count("POST /v2/cash"), 1) << "the second call was ignored";
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(sdk->tiXianZhong) << "clear again after a failure";
  EXPECT_EQ(DataManager::Email(), "me@example.test");

  // This overload takes the e-mail and account saved by the first call, although that request
  // failed. The body checked below shows both.
  sdk->SendTiXianRequest([&] { ++done; });
  RunFor(0.1);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(sdk->tiXianZhong);

  const auto sent = stub.Received("POST /v2/cash");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(Dec(sent[1].body), R"({"email":"me@example.test","pay_account":"acct-77"})");
  EXPECT_EQ(OwnHeaders(sent[1]), (std::vector<std::string>{"X-Requested-With", "Content-Type", "DeviceId"}));
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find("me@example.test"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("acct-77"), std::string::npos) << line.text;
  }
}

TEST_F(ProtocolTest, TheDeviceIdAndRepliesStayOutOfTheLogWhileTheSdkLogIsOff) {
  stub.Standing("POST /v2/user", {200, Enc(R"({"code":200,"invite":"SECRET-INVITE"})")});
  plonq::test::LogCapture log;
  Launch();
  // Makes sure the reply with the invite was really read; otherwise its absence from the log would
  // prove nothing.
  ASSERT_FALSE(sdk->IsRewardClosed());
  const std::string id = DataManager::GoogleAdId();
  // An empty id must stop the test here, because find("") matches at position 0 in any line.
  ASSERT_FALSE(id.empty());
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find(id), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("SECRET-INVITE"), std::string::npos) << line.text;
  }
}

TEST_F(ProtocolTest, TheCipherRoundTripsUnderTheServiceKey) {
  Make();
  // The lengths cover a part of a block, exactly one block of 16 bytes, and one byte more.
  for (const std::string& text : {std::string("{\"a\":1}"), std::string(16, 'x'), std::string(17, 'y')}) {
    const std::string sealed = sdk->EncryptPackage(text);
    EXPECT_EQ(Dec(sealed), text);
    EXPECT_EQ(sdk->DecryptString(sealed), text);
  }
  // 44 Base64 characters hold 32 bytes: the 16-byte vector and one block, so a text that just
  // fills its block gets no extra padding block. With 17 bytes it takes two blocks, 48 bytes in
  // all, which is 64 characters.
  EXPECT_EQ(sdk->EncryptPackage(std::string(16, 'x')).size(), 44u);
  EXPECT_EQ(sdk->EncryptPackage(std::string(17, 'x')).size(), 64u);
  EXPECT_EQ(sdk->EncryptPackage(""), "");
  EXPECT_EQ(sdk->DecryptString(""), "");
  EXPECT_EQ(sdk->DecryptString("%%%"), "");
  // This is valid Base64, but four characters give only 3 bytes.
  EXPECT_EQ(sdk->DecryptString("AAAA"), "") << "shorter than its vector";
}

}  // namespace
}  // namespace rcsdktest
