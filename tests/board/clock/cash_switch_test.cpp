#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_offers/FlyGiftBox.h"
#include "board/BottomSlotsManager.h"
#include "board/CheckRewardCardStatus.h"
#include "board/GameManager.h"
#include "board/MainGameUI.h"
#include "board/ObstacleManager.h"
#include "board/SlotsController.h"
#include "common/Summary.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "player_state/PlayerDataManager.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "shell/UIManager.h"
#include "tests/support/Harness.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
using Quenbrook::Sdk::Gift::RewardGiftSDK;

bool SummaryHas(const std::string& field) {
  return (" " + plonq::Summary::Line({}) + " ").find(" " + field + " ") != std::string::npos;
}

std::vector<SlotsType> HoleTypes() {
  std::vector<SlotsType> out;
  for (const auto& ref : BottomSlotsManager::bottomslotsControllersList)
    if (SlotsController* hole = ref.get()) out.push_back(hole->GetSlotsProp().type);
  return out;
}

// The real game on a fresh data folder (money 0), with a reward-card service in the scene and the
// scratch-card entry the main screen will carry.
class CashSwitchTest : public ::testing::Test {
 public:
  CashSwitchTest() {
    CheckRewardCardStatus::reRollKeyDown = nullptr;
    platform::Scene& scene = h.scene();
    platform::Scene::BuildScope build(scene);
    if (!scene.FindObjectOfType<RewardGiftSDK>(true))
      scene.CreateObject("RewardGiftSDK")->AddComponent<RewardGiftSDK>();
  }
  ~CashSwitchTest() override {
    CheckRewardCardStatus::reRollKeyDown = nullptr;
    GameManager::viewParts() = {};
  }

  UIManager& hub() { return *UIManager::ins; }
  bool MoneyCounterShown() { return hub().btnMoney->gameObject().activeSelf(); }

  plonq::test::Harness h;
};

TEST_F(CashSwitchTest, WithNoMoneyAndNoServerTheCashFeaturesStayHidden) {
  h.Step(1);
  CheckRewardCardStatus* cash = CheckRewardCardStatus::ins;
  ASSERT_NE(cash, nullptr);
  ASSERT_NE(ObstacleManager::ins, nullptr);
  h.RunFor(20);
  EXPECT_FALSE(cash->shown());
  EXPECT_FALSE(MoneyCounterShown());
  EXPECT_TRUE(SummaryHas("gate=closed")) << plonq::Summary::Line({});
  EXPECT_EQ(ObstacleManager::ins->buildsDone(), 1) << "only the board's own first build";
  for (SlotsType t : HoleTypes()) EXPECT_NE(t, SlotsType::AddMoney);
}

TEST_F(CashSwitchTest, WhenTheGateOpensTheBoardIsRebuiltAndTheFeaturesShowWithinAFrame) {
  h.RunFor(8);  // past the loading screen
  CheckRewardCardStatus* cash = CheckRewardCardStatus::ins;
  ASSERT_NE(cash, nullptr);
  ASSERT_NE(ObstacleManager::ins, nullptr);
  ASSERT_FALSE(cash->shown());
  const int builds = ObstacleManager::ins->buildsDone();
  EXPECT_TRUE(SummaryHas("gate=closed"));

  PDM::Money(250);
  h.Step(1);
  EXPECT_TRUE(cash->shown());
  EXPECT_TRUE(MoneyCounterShown());
  EXPECT_TRUE(SummaryHas("gate=open")) << plonq::Summary::Line({});
  EXPECT_EQ(ObstacleManager::ins->buildsDone(), builds + 1);
  // The holes are drawn again for an open gate: a new player's money set.
  h.Step(2);
  const std::vector<SlotsType> holes = HoleTypes();
  ASSERT_EQ(holes.size(), 3u);
  EXPECT_EQ(holes[0], SlotsType::AddMoney);

  // Shown for the rest of the run, even if the gate closes again.
  PDM::Money(0);
  h.RunFor(2);
  EXPECT_TRUE(cash->shown());
  EXPECT_TRUE(MoneyCounterShown());
  EXPECT_EQ(ObstacleManager::ins->buildsDone(), builds + 1);
}

TEST_F(CashSwitchTest, APlayerWithMoneyFindsTheFeaturesShownFromTheFirstFrames) {
  PDM::Money(1);
  h.Step(2);
  ASSERT_NE(CheckRewardCardStatus::ins, nullptr);
  EXPECT_TRUE(CheckRewardCardStatus::ins->shown());
  EXPECT_TRUE(MoneyCounterShown());
  EXPECT_TRUE(SummaryHas("gate=open"));
}

TEST_F(CashSwitchTest, TheReRollKeyDrawsTheHolesAgainWhetherOrNotTheGateIsOpen) {
  h.RunFor(8);  // past the loading screen: a closed gate's holes hold the coin set
  ASSERT_EQ(HoleTypes().size(), 3u);
  SlotsController* first = BottomSlotsManager::bottomslotsControllersList.front().get();
  ASSERT_NE(first, nullptr);
  bool pressed = false;
  CheckRewardCardStatus::reRollKeyDown = [&pressed] { return pressed; };
  // A marker that only a fresh draw replaces.
  first->SetSlotsProp({SlotsType::AddBall, 3, 0});
  h.Step(3);
  EXPECT_EQ(HoleTypes().front(), SlotsType::AddBall) << "no key, no draw";
  pressed = true;
  h.Step(1);
  pressed = false;
  h.Step(1);
  EXPECT_EQ(HoleTypes().front(), SlotsType::AddCoin) << "closed gate";

  PDM::Money(5);
  h.Step(2);
  ASSERT_TRUE(CheckRewardCardStatus::ins->shown());
  first->SetSlotsProp({SlotsType::AddBall, 3, 0});
  PDM::NewPlayer(true);  // so the open gate's draw is the fixed new-player set
  pressed = true;
  h.Step(1);
  pressed = false;
  h.Step(1);
  EXPECT_EQ(HoleTypes().front(), SlotsType::AddMoney) << "open gate";
}

TEST_F(CashSwitchTest, SuspendingTheBoardFliesTheGiftBoxWhenItsFeatureIsOn) {
  h.RunFor(8);
  FlyGiftBox* box = hub().flyGiftBox.get();
  if (!box) {
    platform::Scene::BuildScope build(h.scene());
    box = h.scene().CreateObject("FlyGiftBox")->AddComponent<FlyGiftBox>();
    hub().flyGiftBox = box;
  }
  GameManager& game = *GameManager::ins;
  // The side views' screens, as their own builds bring them.
  for (GameViewType view :
       {GameViewType::BlColorBallGame, GameViewType::Fruit, GameViewType::NiuDan, GameViewType::RedeemUI})
    GameManager::viewParts().screenInScene[view] = [] { return true; };
  // Each side view entry parks the box and asks for a flight 10 s later.
  box->Stop();
  PDM::IsFlyBoxGiftOpen(false);
  game.EnterFrust();
  EXPECT_FALSE(box->loopTimer) << "no flight while the feature is off";
  game.InMainGame();
  PDM::IsFlyBoxGiftOpen(true);
  game.EnterFrust();
  const auto first = box->loopTimer;
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->isDone());
  EXPECT_FLOAT_EQ(first->duration(), 10);
  // The return clears the flag without asking the box.
  game.InMainGame();
  EXPECT_FALSE(game.IsJiLi());
  EXPECT_EQ(box->loopTimer, first);
  // One request per entry, the lottery's too.
  game.InBlColorBallGame("t");
  const auto second = box->loopTimer;
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_TRUE(first->isCancelled());
  game.InRedeemUI("t");
  ASSERT_TRUE(box->loopTimer);
  EXPECT_NE(box->loopTimer, second) << "passing on to another side view sets the flag again";
}

}  // namespace
}  // namespace Plonq::test
