/*
 * Checks how a big slot win waits for an interstitial and what happens when the ad closes, fails
 * or outlives the machine. Each test loads an ad and then runs the machine to its outcome, which
 * resets the reward count and leaves the board change pending. The close of the ad releases that
 * change, and the free balls follow after invokeTime. The ad must be loaded before the run,
 * because a win with no ad ready pays at once and never enters the pending state.
 */
#include <string>
#include <utility>
#include <vector>

#include "board/BallController.h"
#include "board/BallManager.h"
#include "board/GameManager.h"
#include "board/SlotMachineManager.h"
#include "board/SlotMachineScene.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "player_state/PlayerDataManager.h"
#include "shell/M_SDK.h"
#include "tests/shell/sdk/SdkFixture.h"

namespace plonq::test::sdk {
namespace {

using Plonq::PlayerDataManager;
using Plonq::SlotMachine;
using Plonq::SlotMachineManager;
using T = Plonq::SlotMachineType;

// The machine with the ad stand-in behind the controller: its fourth big board reward asks for an
// interstitial.
class SlotInterstitialTest : public SdkFixture {
 protected:
  void SetUp() override {
    // Records the board change instead of making it, so an empty list means that the outcome is
    // still held back.
    SlotMachineManager::hooks().changeBoard = [this](T t, int32_t) { changes.push_back(t); };
    {
      platform::Scene::BuildScope build(scene());
      platform::GameObject* cam = scene().CreateObject("Main Camera");
      cam->setTag("MainCamera");
      cam->transform().setPosition({0, 0, -10});
      cam->AddComponent<platform::Camera>()->orthographicSize = 9;
      scene().CreateObject("GameManager")->AddComponent<Plonq::GameManager>();
      scene().RegisterTemplate("Ball", [](platform::Scene& s, platform::Transform* parent) {
        platform::GameObject* go = s.CreateObject("Ball", parent);
        go->setTag("Ball");
        auto* sr = go->AddComponent<platform::SpriteRenderer>();
        go->AddComponent<platform::Rigidbody2D>();
        go->AddComponent<platform::CircleCollider2D>(0.2f);
        go->AddComponent<Plonq::BallController>()->spriteRenderer = sr;
        return go;
      });
      scene().CreateObject("BallManager")->AddComponent<Plonq::BallManager>();
      platform::GameObject* board = scene().CreateObject("Board");
      machine = Plonq::SlotMachineScene::Build(scene(), &board->transform(), nullptr);
    }
    // The steps come after the build scope has closed, so the new components are set up before the
    // test changes the machine's table.
    Step(2);
    SlotMachine row;
    row.type = T::AllToMoney;
    row.probability = 1;
    row.img = "0-0-0";
    machine->slot777Config = {{Plonq::kSlot777ConfigKey, 10000000000LL, {row}}};
    // Three big rewards are already counted, so the first win of each test is the fourth, the one
    // that asks for an ad.
    PlayerDataManager::SlotMachineBigRewardTimes(3);
  }
  void TearDown() override { SlotMachineManager::ResetHooks(); }

  // From the start to the outcome of a win.
  void RunToOutcome() {
    machine->StartMachine();
    // The outcome of a win is due after 2 + 3 + 1.5 = 6.5 s; the last 0.1 s is slack.
    RunFor(6.6);
  }

  SlotMachineManager* machine = nullptr;
  std::vector<T> changes;
};

TEST_F(SlotInterstitialTest, TheFourthBigRewardChangesTheBoardWhenTheInterstitialCloses) {
  LoadInterstitial();
  RunToOutcome();
  EXPECT_EQ(PlayerDataManager::SlotMachineBigRewardTimes(), 0);
  EXPECT_TRUE(changes.empty()) << "the cells wait for the ad";
  EXPECT_TRUE(machine->interstitialPending());
  EXPECT_EQ(machine->freeBallsDropped(), 0);
  // The wait runs just past the ad's display time. The board changes on the close, while the 20
  // free balls need a further invokeTime, which is why they are checked separately below.
  RunFor(AdSettings().showSeconds + 0.1);
  EXPECT_EQ(changes, std::vector<T>{T::AllToMoney});
  EXPECT_FALSE(machine->interstitialPending());
  EXPECT_EQ(PlayerDataManager::TodaySlotManchineInterstitialCount(), 1);
  RunFor(machine->invokeTime + 0.05);
  EXPECT_EQ(machine->freeBallsDropped(), 20);
  auto shown = Events(Plonq::M_SDK::PrefixedEventName("slotMachineInterstitial"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["properties"].value("rewardContent", ""), "AllToMoney");
  EXPECT_EQ(shown[0]["properties"].value("todaySlotManchineInterstitialCount", 0), 1);
}

TEST_F(SlotInterstitialTest, AnInterstitialThatFailsStillLeavesTheWonOutcome) {
  LoadInterstitial();
  platform::AdNetwork::Script s;
  s.failDisplay = true;
  // The script is set after loading, so the ad counts as ready and the machine waits for it; only
  // the display fails. The player keeps the win, but the daily count stays at 0.
  ads->setScript(s);
  RunToOutcome();
  RunFor(AdSettings().showSeconds + machine->invokeTime + 0.2);
  EXPECT_EQ(changes, std::vector<T>{T::AllToMoney});
  EXPECT_EQ(machine->freeBallsDropped(), 20);
  EXPECT_FALSE(machine->interstitialPending());
  EXPECT_EQ(PlayerDataManager::TodaySlotManchineInterstitialCount(), 0);
}

TEST_F(SlotInterstitialTest, AMachineDestroyedWhileTheAdShowsIsNotCalled) {
  LoadInterstitial();
  RunToOutcome();
  ASSERT_TRUE(machine->interstitialPending());
  Plonq::M_AdController* ctrl = Controller();
  // The count is taken while the machine is still subscribed. After the destroy it must fall by
  // exactly one, which shows that the machine removed its own handler and left the others alone.
  const size_t handlers = ctrl->onInterstitialClose.count();
  scene().Destroy(&machine->gameObject());
  Step();
  EXPECT_EQ(ctrl->onInterstitialClose.count(), handlers - 1);
  RunFor(AdSettings().showSeconds + 0.1);
  EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace plonq::test::sdk
