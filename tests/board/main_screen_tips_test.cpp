/*
 * Checks what the main screen does in answer to saved player state and to calls on GameManager:
 * the day's ball tip, the streak kept at quit, the redeem hint, the measures between earnings, and
 * the pooled money effect. The fixture builds the hub and then the board on it, and the tests
 * drive them directly instead of through taps. Results are read from PlayerDataManager, from the
 * pools and animations, or from the analytics file. PlayerDataManager is static state, so each
 * test sets the values it depends on before it acts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/BigMoneyEntity.h"
#include "board/BoardScene.h"
#include "board/GameManager.h"
#include "board/MainGameUI.h"
#include "board/PoolManager.h"
#include "framework/core/Vanta.h"
#include "platform/resources/AssetStore.h"
#include "platform/sdk/Analytics.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "player_state/PlayerDataManager.h"
#include "shell/M_AdController.h"
#include "shell/ShellScene.h"
#include "shell/UIManager.h"
#include "tests/board/BoardTestSupport.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
using nlohmann::json;

// The built board under the real hub, with analytics on file.
class MainScreenStreakTest : public BoardTest {
 public:
  // The services and the guide progress are in place before anything is built, since the screen
  // reads them as it starts; progress 1 puts it past the first guide. The hub comes first because
  // the board is built onto it.
  MainScreenStreakTest() {
    analytics = platform::Context::Set(std::make_unique<platform::Analytics>(dir.path().string()));
    platform::Context::Set(std::make_unique<platform::AssetStore>())->Attach(engine);
    Corlane::Vanta::Initialize();
    PDM::MainGameGuideProgress(1);
    {
      platform::Scene::BuildScope build(scene());
      MakeCamera();
      scene().CreateObject("EventSystem")->AddComponent<platform::EventSystem>();
      hub = ShellScene::BuildHub(scene());
      BoardScene::Build(scene(), hub);
    }
    Steps(1);
    ui = MainGameUI::ins;
  }
  // Teardown mirrors the setup in reverse: the scene's objects go while the services they use
  // still exist.
  ~MainScreenStreakTest() override {
    engine.scene().Clear();
    Corlane::Vanta::Shutdown();
    platform::Context::Remove<platform::AssetStore>();
    platform::Context::Remove<platform::Analytics>();
  }
  void SetGate(bool open) {
    // The hook asks whether rewards are closed, so the flag is negated. It is captured by value
    // because the hook outlives this call.
    PlayerStateHooks::Current().isRewardClosed = [open] { return !open; };
  }
  // Reads the analytics file from the start on each call, one JSON object per line, and keeps the
  // user_set properties in file order. Parsing without exceptions turns a malformed line into a
  // non-object, which is skipped.
  std::vector<json> UserSets() const {
    std::vector<json> out;
    std::ifstream in(analytics->path());
    for (std::string line; std::getline(in, line);) {
      json j = json::parse(line, nullptr, false);
      if (j.is_object() && j.value("type", "") == "user_set")
        out.push_back(j.value("properties", json::object()));
    }
    return out;
  }

  platform::Analytics* analytics = nullptr;
  UIManager* hub = nullptr;
  MainGameUI* ui = nullptr;
};

// The 30th, 90th and 150th ball of the day open the small cash-out tip, and only while the
// rewards gate is open; no other count does.
TEST_F(MainScreenStreakTest, SmallCashOutTipAtTheThirtiethNinetiethAndHundredFiftiethBall) {
  ASSERT_TRUE(ui && hub);
  for (bool open : {true, false}) {
    SetGate(open);
    // Each pass counts from ball 1 again; otherwise the closed pass would start at 160 and miss
    // all three marks.
    PDM::TodayUseBallCount(0);
    const int before = PDM::ShowSmallCashOutTip();
    std::vector<int> opened;
    for (int ball = 1; ball <= 160; ++ball) {
      // Comparing the tip counter around a single call ties an opening to its ball: it changes
      // during call 30, so 30 is recorded. Running on to 160 would also catch an opening just
      // after 150.
      const int shown = PDM::ShowSmallCashOutTip();
      ui->CalTodayUseBallCount();
      if (PDM::ShowSmallCashOutTip() != shown) opened.push_back(ball);
    }
    EXPECT_EQ(PDM::TodayUseBallCount(), 160);
    if (open) {
      EXPECT_EQ(opened, (std::vector<int>{30, 90, 150}));
    } else {
      EXPECT_TRUE(opened.empty());
      EXPECT_EQ(PDM::ShowSmallCashOutTip(), before);
    }
    RunFor(10);
  }
}

// At quit: a run without a dropped ball or with a rewarded video asked for resets the streak,
// otherwise it grows; a video turns a TypeB player into TypeA and says so once.
TEST_F(MainScreenStreakTest, QuitStreakAndUserType) {
  ASSERT_TRUE(ui);
  M_AdController* ads = M_AdController::Instance();
  ASSERT_NE(ads, nullptr);
  struct Case {
    bool usedBall;
    bool adAsked;
    const char* typeBefore;
    int streakAfter;  // from 4
    const char* typeAfter;
  };
  // Every case starts from a streak of 4, so 5 means it grew by one and 0 means it was reset. The
  // last case is already TypeA, so its video resets the streak but must send no second user_set.
  for (const Case& c : {Case{true, false, "TypeB", 5, "TypeB"}, Case{false, false, "TypeB", 0, "TypeB"},
                        Case{true, true, "TypeB", 0, "TypeA"}, Case{false, true, "TypeB", 0, "TypeA"},
                        Case{true, true, "TypeA", 0, "TypeA"}}) {
    PDM::PlanBTimes(4);
    PDM::CurUserType(c.typeBefore);
    ui->isUseBall = c.usedBall;
    ads->isAdAction = c.adAsked;
    // The file keeps growing over the cases, so each one is judged by what it adds.
    const size_t setsBefore = UserSets().size();
    ui->OnApplicationQuit();
    const std::string what = std::string(c.usedBall ? "ball " : "") + (c.adAsked ? "ad " : "") + c.typeBefore;
    EXPECT_EQ(PDM::PlanBTimes(), c.streakAfter) << what;
    EXPECT_EQ(PDM::CurUserType(), c.typeAfter) << what;
    const auto sets = UserSets();
    const bool turned = std::string(c.typeBefore) != c.typeAfter;
    ASSERT_EQ(sets.size(), setsBefore + (turned ? 1 : 0)) << what;
    if (turned) {
      EXPECT_EQ(sets.back(), (json{{"UserType", "TypeA"}}));
    }
  }
  // The last case leaves this flag set on the shared controller.
  ads->isAdAction = false;
}

// A money gain plays the redeem button's hint once, and again only a second later.
TEST_F(MainScreenStreakTest, MoneyGainsPlayTheRedeemHintAtMostOncePerSecond) {
  GameManager* gm = GameManager::ins;
  ASSERT_TRUE(gm && ui && ui->btnRedeem);
  auto* hint = ui->btnRedeem->gameObject().GetComponentInChildren<platform::SkeletonGraphic>(true);
  ASSERT_NE(hint, nullptr);
  RunFor(61);  // the screen's own minute of hints is over
  ASSERT_EQ(hint->currentAnimation(), "");
  gm->AddMoney(100, false, "test", 1);
  EXPECT_EQ(hint->currentAnimation(), "redeem_tishi");
  // Clearing the track empties the animation name, so finding it again later proves a new play and
  // not a leftover of the first.
  hint->state().ClearTracks();
  RunFor(0.5);
  gm->AddMoney(100, false, "test", 1);
  EXPECT_EQ(hint->currentAnimation(), "") << "within the second";
  // This gain comes 1.1 s after the first but only 0.6 s after the refused one, so a refused gain
  // must not restart the second.
  RunFor(0.6);
  gm->AddMoney(100, false, "test", 1);
  EXPECT_EQ(hint->currentAnimation(), "redeem_tishi");
  // All three gains are credited; only the hint is held back.
  EXPECT_EQ(PDM::Money(), 300);
}

// Each bury point stores the seconds from its saved mark to the server's time, moves the mark up
// and zeroes its own counts. Coins and dollars keep separate marks and counts.
TEST_F(MainScreenStreakTest, BuryPointsRestartTheirMeasuresFromToday) {
  GameManager* gm = GameManager::ins;
  ASSERT_NE(gm, nullptr);
  const DateTime today = *DateTime::Parse(gm->GetServerDateTime());
  const DateTime mark = *DateTime::Parse("2024-02-27");
  PDM::Coin1wTime(mark);
  PDM::CoinTotal_ball_count(40);
  PDM::CoinTotal_ad_count(3);
  PDM::DlTotal_ball_count(9);
  gm->Add1wCoinBuryPoint();
  EXPECT_DOUBLE_EQ(PDM::CoinFrom_last_time(), static_cast<double>(today.SecondsSince(mark)));
  // More than a day must have passed, so the equality above cannot hold merely because both sides
  // are zero.
  EXPECT_GT(PDM::CoinFrom_last_time(), 86400.0);
  EXPECT_EQ(PDM::Coin1wTime(), today);
  EXPECT_EQ(PDM::CoinTotal_ball_count(), 0);
  EXPECT_EQ(PDM::CoinTotal_ad_count(), 0);
  EXPECT_EQ(PDM::DlTotal_ball_count(), 9) << "the dollar measures are their own";

  // With the mark already at today the elapsed time is 0, and the 9 balls left over by the coin
  // call are cleared now.
  PDM::DlOneDollarTime(today);
  PDM::DlTotal_ad_count(2);
  gm->AddOneDollarBuryPoint();
  EXPECT_DOUBLE_EQ(PDM::DlFrom_last_time(), 0);
  EXPECT_EQ(PDM::DlTotal_ball_count(), 0);
  EXPECT_EQ(PDM::DlTotal_ad_count(), 0);
}

// The big-money effect comes from its pool, waits 1.5 s, flies while shrinking to an eighth, and
// goes back to the pool as its landing callback runs.
TEST_F(MainScreenStreakTest, MoreMoneyEffectFliesFromItsPoolAndBack) {
  GameManager* gm = GameManager::ins;
  PoolManager* pools = PoolManager::ins;
  ASSERT_TRUE(gm && pools);
  int started = 0, landed = 0;
  // The landing callback is passed before the starting one. The effect leaves its pool at the call
  // itself, before the wait: at 1.4 s nothing has started, at 1.6 s the flight has, and by 2.6 s
  // it has landed.
  gm->MoreMoneyEffect(
      {0, 0, 0}, {0, 300, 0}, 300, [&] { ++landed; }, [&] { ++started; });
  EXPECT_EQ(pools->SpawnedCount(PoolManager::kPoolEffBigMoney), 1);
  RunFor(1.4);
  EXPECT_EQ(started, 0);
  RunFor(0.2);
  EXPECT_EQ(started, 1);
  RunFor(1.0);
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(pools->SpawnedCount(PoolManager::kPoolEffBigMoney), 0);
}

// An image object takes its parent, local position and scale from the call, while a component made
// by New sits on an object with no parent.
TEST_F(MainScreenStreakTest, ImageObjectsAndNewComponents) {
  GameManager* gm = GameManager::ins;
  ASSERT_TRUE(gm && hub);
  platform::GameObject* go = GameManager::GetImgObj("icon_coin", &hub->transform(), {10, 20, 0}, 2);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->transform().parent(), &hub->transform());
  EXPECT_EQ(go->transform().localPosition().x, 10);
  EXPECT_EQ(go->transform().localScale().y, 2);
  ASSERT_NE(go->GetComponent<platform::Image>(), nullptr);
  EXPECT_EQ(go->GetComponent<platform::Image>()->sprite(), "icon_coin");
  BigMoneyEntity* made = gm->New<BigMoneyEntity>();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().transform().parent(), nullptr);
}

}  // namespace
}  // namespace Plonq::test
