#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/BoardScene.h"
#include "board/MainGameUI.h"
#include "framework/core/Vanta.h"
#include "platform/resources/AssetStore.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/EventSystem.h"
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
  ~MainScreenStreakTest() override {
    engine.scene().Clear();
    Corlane::Vanta::Shutdown();
    platform::Context::Remove<platform::AssetStore>();
    platform::Context::Remove<platform::Analytics>();
  }
  void SetGate(bool open) {
    PlayerStateHooks::Current().isRewardClosed = [open] { return !open; };
  }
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
    PDM::TodayUseBallCount(0);
    const int before = PDM::ShowSmallCashOutTip();
    std::vector<int> opened;
    for (int ball = 1; ball <= 160; ++ball) {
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
  for (const Case& c : {Case{true, false, "TypeB", 5, "TypeB"}, Case{false, false, "TypeB", 0, "TypeB"},
                        Case{true, true, "TypeB", 0, "TypeA"}, Case{false, true, "TypeB", 0, "TypeA"},
                        Case{true, true, "TypeA", 0, "TypeA"}}) {
    PDM::PlanBTimes(4);
    PDM::CurUserType(c.typeBefore);
    ui->isUseBall = c.usedBall;
    ads->isAdAction = c.adAsked;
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
  ads->isAdAction = false;
}

}  // namespace
}  // namespace Plonq::test
