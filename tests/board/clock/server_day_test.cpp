#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/net/HttpClient.h"
#include "player_state/DateTime.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/support/HttpStub.h"

namespace Plonq::test {
namespace {

using Quenbrook::Sdk::Gift::RewardGiftSDK;

constexpr double kEpoch = 1798761600;                            // 2027-01-01 00:00:00 UTC
constexpr int64_t kServerTime = 1798761600 + 3 * 86400 + 43200;  // noon three days on

// The board's singleton with a real HTTP client (pumped by the test) and a loopback server that
// answers the time request with a time three days after the device's.
class ServerDayTest : public BoardTest {
 public:
  ServerDayTest() {
    platform::Time::SetEpochAtStart(kEpoch);
    http = platform::Context::Set(std::make_unique<platform::HttpClient>());
    server.Standing("GET /time", {200, "{\"time\": " + std::to_string(kServerTime) + "}"});
    RewardGiftSDK::ROOT_URL_FO = server.Root();
    platform::Scene::BuildScope build(scene());
    game = scene().CreateObject("GameManager")->AddComponent<GameManager>();
  }
  ~ServerDayTest() override {
    engine.scene().Clear();
    RewardGiftSDK::ROOT_URL_FO.clear();
    platform::Context::Remove<platform::HttpClient>();
  }

  // Frames in which every caller asks for the day; each frame waits a little for replies.
  void AskEveryFrame(int frames) {
    for (int i = 0; i < frames; ++i) {
      answers.push_back(game->GetServerDateTime());
      maxInFlight = std::max(maxInFlight, http->InFlight());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      http->Poll();
      Steps(1);
    }
  }
  // Pumps until nothing is in flight (at most 5 s of wall time).
  void Settle() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (http->InFlight() > 0 && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      http->Poll();
    }
    Steps(1);
  }

  plonq::test::HttpStub server;
  platform::HttpClient* http = nullptr;
  std::vector<std::string> answers;
  size_t maxInFlight = 0;
};

TEST_F(ServerDayTest, WithoutTheSceneSwitchNoRequestIsEverSent) {
  game->getServerTimeOver = false;
  Steps(1);
  AskEveryFrame(60);
  Settle();
  EXPECT_EQ(server.Count("GET /time"), 0);
  EXPECT_EQ(http->InFlight(), 0u);
  const std::string device = DateTime::Now().DayText();
  for (const std::string& a : answers) EXPECT_EQ(a, device);
  EXPECT_TRUE(game->serverDateTime.empty());
}

TEST_F(ServerDayTest, WithTheSwitchOneRequestRunsAtATimeAndItsDayIsUsed) {
  game->getServerTimeOver = true;
  Steps(1);
  AskEveryFrame(60);
  Settle();
  ASSERT_GE(server.Count("GET /time"), 1);
  EXPECT_EQ(maxInFlight, 1u);
  const std::optional<DateTime> serverDay = DateTime::FromUnixSeconds(kServerTime);
  ASSERT_TRUE(serverDay);
  EXPECT_EQ(game->serverDateTime, serverDay->DayText());
  EXPECT_EQ(answers.front(), DateTime::Now().DayText()) << "the device's day until the first answer";
  EXPECT_EQ(game->GetServerDateTime(), serverDay->DayText());
}

TEST_F(ServerDayTest, UseServiceTimeReportsTheServersSecondsOrTheFailure) {
  Steps(1);
  struct Result {
    bool called = false;
    bool ok = false;
    int64_t time = -1;
  };
  auto run = [&](Result& out) {
    game->StartRoutine(game->UseServiceTime([&out](bool ok, int64_t t) {
      out.called = true;
      out.ok = ok;
      out.time = t;
    }));
    Settle();
    Steps(2);
  };
  Result good;
  run(good);
  EXPECT_TRUE(good.called);
  EXPECT_TRUE(good.ok);
  EXPECT_EQ(good.time, kServerTime);

  // A port nothing listens on: a network error.
  {
    plonq::test::HttpStub gone;
    RewardGiftSDK::ROOT_URL_FO = gone.Root();
  }
  Result bad;
  run(bad);
  EXPECT_TRUE(bad.called);
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.time, 0);
}

}  // namespace
}  // namespace Plonq::test
