#include <gtest/gtest.h>

#include <string>

#include "ad_offers/AdDialogUI.h"
#include "board/BgCtr.h"
#include "board/BottomSlotsManager.h"
#include "board/GameManager.h"
#include "board/MainGameUI.h"
#include "board/MainGameView.h"
#include "board/SlotMachineManager.h"
#include "board/SlotsController.h"
#include "board/StartMachineSlotsController.h"
#include "common/Summary.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "player_state/PlayerDataManager.h"
#include "shell/UIManager.h"
#include "tests/support/Harness.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;

// The real game: the machine, the background and the main view are part of the board, reached by
// the holes and the view switch.
class SlotSessionTest : public ::testing::Test {
 public:
  plonq::test::Harness h;
};

TEST_F(SlotSessionTest, TheComposedBoardCarriesTheMachineAndItsHole) {
  PDM::Money(1);  // the gate is open for a player with money
  h.RunFor(8);
  SlotMachineManager* machine = SlotMachineManager::ins;
  ASSERT_NE(machine, nullptr);
  ASSERT_NE(MainGameView::ins, nullptr);
  ASSERT_NE(MainGameUI::ins, nullptr);
  EXPECT_NE(MainGameUI::ins->bgCtr.get(), nullptr);
  EXPECT_TRUE(machine->btnRewardList) << "on the main screen";
  GameManager* game = GameManager::ins;
  ASSERT_NE(game, nullptr);
  platform::GameObject* hole = game->startMachineSlots.get();
  ASSERT_NE(hole, nullptr);
  EXPECT_NE(hole->GetComponent<StartMachineSlotsController>(), nullptr);
  EXPECT_EQ(hole->transform().localScale().x, 1.5f);
  EXPECT_NE((" " + plonq::Summary::Line({}) + " ").find(" slots=0 "), std::string::npos);

  // A StartMachineSlots hole spins the machine.
  SlotsController* bottom = BottomSlotsManager::bottomslotsControllersList.at(0).get();
  ASSERT_NE(bottom, nullptr);
  bottom->slotsProp = SlotsProp{SlotsType::StartMachineSlots, 0, 0};
  bottom->dontChangeType = true;
  EXPECT_TRUE(bottom->BallInSlots(nullptr));
  EXPECT_TRUE(machine->isRun);
  EXPECT_NE((" " + plonq::Summary::Line({}) + " ").find(" slots=1 "), std::string::npos);

  // Leaving the board cancels the run and slides the view away; coming back restores it.
  platform::Transform* view = MainGameView::ins->transform().children().front();
  GameManager::viewParts().screenInScene[GameViewType::Fruit] = [] { return true; };
  game->EnterFrust();
  h.RunFor(1);
  EXPECT_FALSE(machine->isRun);
  EXPECT_EQ(machine->outcomesApplied(), 0);
  EXPECT_FALSE(view->gameObject().activeSelf());
  game->InMainGame();
  h.RunFor(1);
  EXPECT_TRUE(view->gameObject().activeSelf());
  EXPECT_NEAR(hole->transform().localScale().x, 1.5f, 1e-4);
  GameManager::viewParts().screenInScene.erase(GameViewType::Fruit);
}

TEST_F(SlotSessionTest, AfterAWinAndItsOfferTheBoardStillTakesTaps) {
  PDM::Money(1);
  h.RunFor(8);
  SlotMachineManager* machine = SlotMachineManager::ins;
  ASSERT_NE(machine, nullptr);
  SlotMachine row;
  row.type = SlotMachineType::AddBall;
  row.probability = 1;
  row.img = "6-6-6";
  machine->slot777Config = {{kSlot777ConfigKey, 10000000000LL, {row}}};
  PDM::MainGameGuideProgress(1);
  machine->StartMachine();
  h.RunFor(8);
  EXPECT_EQ(machine->outcomesApplied(), 1);
  EXPECT_FALSE(machine->is777Start) << "the offer was made";
  // The offer opens the one-more-spin dialog; once it is closed the board takes taps again.
  AdDialogUI* dialog = UIManager::ins ? UIManager::ins->adDialogUI.get() : nullptr;
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->gameObject().activeSelf());
  dialog->CloseBtnEvent();
  h.RunFor(0.5);
  const int32_t drops = PDM::DropBallCount();
  h.Tap({270, 700});
  h.RunFor(0.5);
  EXPECT_EQ(PDM::DropBallCount(), drops + 1) << "nothing left open covers the board";
}

}  // namespace
}  // namespace Plonq::test
