#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/BottomSlotsManager.h"
#include "board/GameManager.h"
#include "board/MainGameUI.h"
#include "board/ObstacleController.h"
#include "board/ObstacleManager.h"
#include "common/Summary.h"
#include "helpers/event/M_EventManager.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/sdk/Attribution.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player_state/DateTime.h"
#include "player_state/PlayerDataManager.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "shell/M_SDK.h"
#include "shell/UIManager.h"
#include "tests/support/Harness.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
using nlohmann::json;
using Zorvy::Helper::Event::M_Event;
using Zorvy::Helper::Event::M_EventID;
using Zorvy::Helper::Event::M_EventManager;

// Frames of exactly 1/64 s: whole seconds then fall on frame ends without rounding, so the one-second
// loops tick without drift and the checks between ticks are half a second away from any tick.
constexpr double kDt = 1.0 / 64;

// The real game, headless on a virtual clock, on a fresh data folder.
class ClockSessionTest : public ::testing::Test {
 public:
  ClockSessionTest() { h.Step(1); }
  ~ClockSessionTest() override { GameManager::viewParts() = {}; }

  GameManager& game() { return *GameManager::ins; }

  // The "minute" values of the OfflineBalls events sent so far, in order.
  std::vector<std::string> OfflineEvents() const {
    std::vector<std::string> out;
    auto* attribution = platform::Context::Get<platform::Attribution>();
    if (!attribution) return out;
    std::ifstream in(attribution->path());
    for (std::string line; std::getline(in, line);) {
      json j = json::parse(line, nullptr, false);
      if (j.is_object() && j.value("event", "") == "OfflineBalls")
        out.push_back(j["values"].value("minute", "?"));
    }
    return out;
  }
  // Saves a pause `secondsAgo` before the device's time now.
  static void PausedAgo(double secondsAgo) {
    // Whole seconds, as the saved text keeps them.
    const int64_t now = static_cast<int64_t>(std::floor(platform::Time::Now()));
    const auto at = DateTime::FromUnixSeconds(now - static_cast<int64_t>(secondsAgo));
    ASSERT_TRUE(at);
    PDM::PauseTime(at->ToString());
  }

  plonq::test::Harness h;
};

TEST_F(ClockSessionTest, BallsForTheTimeAwayAreOnePerEightMinutesUpToThirty) {
  ASSERT_NE(GameManager::ins, nullptr);
  struct Case {
    const char* name;
    double secondsAway;
    int ballsBefore;
    int ballsAfter;
    std::optional<std::string> event;  // the minutes sent, or no event
  };
  const std::vector<Case> cases{
      {"7 minutes: nothing due, but the grant and the event run", 7 * 60, 12, 12, "7"},
      {"just under 8 minutes", 8 * 60 - 1, 12, 12, "7"},
      {"8 minutes", 8 * 60, 12, 13, "8"},
      {"300 minutes with 12 balls: 37 due, 18 to reach 30", 300 * 60, 12, 30, "300"},
      {"one short of a full stock", 300 * 60, 29, 30, "300"},
      {"a full stock", 300 * 60, 30, 30, std::nullopt},
      {"more than a full stock", 300 * 60, 45, 45, std::nullopt},
      {"under a minute", 59, 12, 12, std::nullopt},
      {"a clock set back", -3600, 12, 12, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PDM::Ball(c.ballsBefore);
    const int grantsBefore = PDM::TodayGetBallTimes();
    const size_t eventsBefore = OfflineEvents().size();
    PausedAgo(c.secondsAway);
    game().CheckOfflineReward();
    EXPECT_EQ(PDM::Ball(), c.ballsAfter);
    const std::vector<std::string> events = OfflineEvents();
    if (c.event) {
      ASSERT_EQ(events.size(), eventsBefore + 1);
      EXPECT_EQ(events.back(), *c.event);
      EXPECT_EQ(PDM::TodayGetBallTimes(), grantsBefore + 1) << "AddBall runs, even for 0 balls";
    } else {
      EXPECT_EQ(events.size(), eventsBefore);
      EXPECT_EQ(PDM::TodayGetBallTimes(), grantsBefore);
    }
    EXPECT_EQ(PDM::PauseTime(), "");
    EXPECT_FALSE(game().isCheckingOffline);
  }
}

TEST_F(ClockSessionTest, AnUnreadablePauseTimeGrantsNothingAndLeavesNothingStuck) {
  PDM::Ball(10);
  for (const char* saved :
       {"26/12/2026 15:04:05", "12/26/2026 3:04:05 PM", "garbage", "2026-02-30 10:00:00"}) {
    SCOPED_TRACE(saved);
    PDM::PauseTime(saved);
    game().CheckOfflineReward();
    EXPECT_EQ(PDM::Ball(), 10);
    EXPECT_EQ(PDM::PauseTime(), "");
    EXPECT_FALSE(game().isCheckingOffline);
  }
  EXPECT_TRUE(OfflineEvents().empty());
  // The next pause is checked as usual.
  PausedAgo(16 * 60);
  game().CheckOfflineReward();
  EXPECT_EQ(PDM::Ball(), 12);
}

TEST_F(ClockSessionTest, FocusLossSavesThePauseAndTheRegainGrantsTheTimeAway) {
  PDM::Ball(10);
  h.SetFocus(false);
  const std::optional<DateTime> saved = DateTime::Parse(PDM::PauseTime());
  ASSERT_TRUE(saved) << PDM::PauseTime();
  EXPECT_EQ(saved->ToString(), DateTime::Now().ToString());
  h.AdvanceRealTime(24 * 60);
  h.Step(1);
  h.SetFocus(true);
  EXPECT_EQ(PDM::Ball(), 13);
  EXPECT_EQ(OfflineEvents(), std::vector<std::string>{"24"});
  EXPECT_EQ(PDM::PauseTime(), "");
}

TEST_F(ClockSessionTest, TwoQuickFocusLossesAndRegainsStartOneCheck) {
  PDM::Ball(10);
  // The analytics object is not up yet, so the first check waits for it.
  M_SDK* sdk = M_SDK::ins;
  ASSERT_NE(sdk, nullptr);
  M_SDK::ins = nullptr;
  const int started = game().offlineChecksStarted();
  h.SetFocus(false);
  h.AdvanceRealTime(16 * 60);
  h.Step(1);
  h.SetFocus(true);
  EXPECT_TRUE(game().isCheckingOffline);
  h.SetFocus(false);
  h.AdvanceRealTime(8 * 60);
  h.Step(1);
  h.SetFocus(true);
  h.Step(2);
  EXPECT_EQ(game().offlineChecksStarted(), started + 1);
  EXPECT_EQ(PDM::Ball(), 10);
  EXPECT_TRUE(OfflineEvents().empty());

  M_SDK::ins = sdk;
  h.Step(1);
  // The one check reads the pause saved last: 8 minutes.
  EXPECT_EQ(game().offlineChecksStarted(), started + 1);
  EXPECT_EQ(PDM::Ball(), 11);
  EXPECT_EQ(OfflineEvents(), std::vector<std::string>{"8"});
  EXPECT_FALSE(game().isCheckingOffline);
  EXPECT_EQ(PDM::PauseTime(), "");
}

TEST_F(ClockSessionTest, QuittingSavesThePauseAndTheNextStartGrantsTheTimeAway) {
  PDM::Ball(10);
  h.AdvanceRealTime(40 * 60);
  h.Restart();
  h.Step(1);
  EXPECT_EQ(PDM::Ball(), 15);
  EXPECT_EQ(OfflineEvents(), std::vector<std::string>{"40"});
  EXPECT_EQ(PDM::PauseTime(), "");
}

// A kill sends no quit; the moment the game last ran is saved while it runs, so the next start
// grants the time away all the same. 0 of 152 restarts after a kill ran the check before.
TEST_F(ClockSessionTest, AKilledGameStillGetsTheBallsForTheTimeAway) {
  PDM::Ball(10);
  h.RunFor(3, kDt);
  h.AdvanceRealTime(40 * 60);
  h.RestartAfterKill();
  h.Step(1);
  EXPECT_EQ(PDM::Ball(), 15);
  EXPECT_EQ(OfflineEvents(), std::vector<std::string>{"40"});
  // Running again, the moment is kept fresh once the check is done.
  h.RunFor(2, kDt);
  const std::optional<DateTime> saved = DateTime::Parse(PDM::PauseTime());
  ASSERT_TRUE(saved) << PDM::PauseTime();
  EXPECT_LE(DateTime::Now().SecondsSince(*saved), 1);
}

// Out of focus the game may keep running; the moment saved at the focus loss must stay.
TEST_F(ClockSessionTest, TheSavedMomentStaysWhileTheGameIsOutOfFocus) {
  PDM::Ball(10);
  h.SetFocus(false);
  const std::string atFocusLoss = PDM::PauseTime();
  h.RunFor(5, kDt);
  EXPECT_EQ(PDM::PauseTime(), atFocusLoss);
  const int32_t balls = PDM::Ball();  // the refill went on
  h.AdvanceRealTime(16 * 60);
  h.Step(1);
  h.SetFocus(true);
  EXPECT_EQ(PDM::Ball(), balls + 2) << "16 minutes and 5 seconds away";
  EXPECT_EQ(OfflineEvents(), std::vector<std::string>{"16"});
}

TEST_F(ClockSessionTest, TheBoardHidesBehindTheLotteryStaysHiddenAndComesBack) {
  h.RunFor(8);  // past the loading screen, the board built
  ASSERT_NE(BottomSlotsManager::ins, nullptr);
  ASSERT_FALSE(ObstacleManager::obstacleList.empty());
  platform::GameObject* field = h.scene().Find("Qiu");
  ASSERT_NE(field, nullptr);
  platform::Transform& holes = BottomSlotsManager::ins->transform();
  const float holesY = holes.localPosition().y;
  auto scale = [](const platform::Transform& t) { return t.localScale().x; };

  // The lottery's screen, as its own build brings it.
  GameManager::viewParts().screenInScene[GameViewType::BlColorBallGame] = [] { return true; };
  game().InBlColorBallGame("test", false);
  h.RunFor(1);
  EXPECT_NEAR(scale(field->transform()), 0.696043f, 1e-4);
  EXPECT_NEAR(holes.localPosition().y, -4, 1e-4);
  // Long enough for every timed placement of the board to come due while it is suspended.
  h.RunFor(40);
  for (ObstacleController* cell : ObstacleManager::obstacleList) {
    EXPECT_FALSE(cell->collisionCircle() && cell->collisionCircle()->enabled());
    EXPECT_NEAR(scale(cell->transform()), 0, 1e-4);
  }
  EXPECT_EQ(game().currentGameViewType, GameViewType::BlColorBallGame);

  game().InMainGame();
  h.RunFor(1);
  EXPECT_NEAR(scale(field->transform()), 1, 1e-4);
  EXPECT_NEAR(holes.localPosition().y, holesY, 1e-4);
  int empty = 0;
  for (ObstacleController* cell : ObstacleManager::obstacleList) {
    ASSERT_NE(cell->collisionCircle(), nullptr);
    const bool isEmpty = cell->obstacleType() == ObstacleType::empty;
    empty += isEmpty ? 1 : 0;
    EXPECT_EQ(cell->collisionCircle()->enabled(), !isEmpty);
    EXPECT_NEAR(scale(cell->transform()), 1, 1e-4);
  }
  EXPECT_LT(empty, static_cast<int>(ObstacleManager::obstacleList.size())) << "a board with cells to hit";
}

// Collects the countdown values raised with ChangeAddBallCd.
struct CountdownSpy {
  std::vector<int> values;
  void On(M_Event& e) { values.push_back(e.m_eventParams ? e.m_eventParams->int_param1 : -1); }
};

TEST(ClockSession, BelowThirtyBallsOneArrivesEveryFiveSecondsWithAVisibleCountdown) {
  plonq::test::Harness h;
  CountdownSpy spy;
  const M_EventManager::OnEventHandler handler(&spy, &CountdownSpy::On);
  M_EventManager::Instance().AddEventListener(M_EventID::ChangeAddBallCd, handler);
  PDM::Ball(28);
  h.Step(1, kDt);
  ASSERT_NE(MainGameUI::ins, nullptr);
  platform::Text* countdown = MainGameUI::ins->ballCd.get();
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(spy.values, std::vector<int>{5}) << "set when the loop starts";

  h.RunFor(5.5, kDt);
  EXPECT_EQ(spy.values, (std::vector<int>{5, 4, 3, 2, 1, 0, 5}));
  EXPECT_EQ(PDM::Ball(), 29);
  EXPECT_TRUE(countdown->gameObject().activeSelf());

  spy.values.clear();
  h.RunFor(5, kDt);
  EXPECT_EQ(spy.values, (std::vector<int>{4, 3, 2, 1, 0, 5}));
  EXPECT_EQ(PDM::Ball(), 30);
  EXPECT_TRUE(countdown->gameObject().activeSelf());

  // Full: the next step hides the countdown and holds it at 5; no ball is added.
  spy.values.clear();
  h.RunFor(3, kDt);
  EXPECT_EQ(spy.values, (std::vector<int>{5, 5, 5}));
  EXPECT_FALSE(countdown->gameObject().activeSelf());
  EXPECT_EQ(PDM::Ball(), 30);

  // Balls above thirty from elsewhere stay.
  PDM::Ball(40);
  h.RunFor(6, kDt);
  EXPECT_EQ(PDM::Ball(), 40);
  // Spent below thirty: the countdown shows again and the refill goes on.
  PDM::Ball(20);
  h.RunFor(5, kDt);
  EXPECT_TRUE(countdown->gameObject().activeSelf());
  EXPECT_EQ(PDM::Ball(), 21);
  M_EventManager::Instance().RemoveEventListener(M_EventID::ChangeAddBallCd, handler);
}

TEST(ClockSession, TheRedeemTimersCountEverySecond) {
  plonq::test::Harness h;
  h.Step(1, kDt);
  const float powerBall = PDM::PowerBallRedeemTime();
  const float dollar = PDM::DollarRedeemTime();
  const float coin = PDM::CoinRedeemTime();
  h.RunFor(10.5, kDt);
  EXPECT_FLOAT_EQ(PDM::PowerBallRedeemTime(), powerBall + 10);
  EXPECT_FLOAT_EQ(PDM::DollarRedeemTime(), dollar + 10);
  EXPECT_FLOAT_EQ(PDM::CoinRedeemTime(), coin + 10);
}

}  // namespace
}  // namespace Plonq::test
