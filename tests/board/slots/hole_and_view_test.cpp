/*
 * Drives the moving hole, the path it rides on and the main board view over simulated time. A ball
 * passing the hole clears the cost count and reports an event at once, then asks the machine to
 * start when the camera's shake ends. The view tests slide the borders, run the ball pipe and
 * cross-fade the background. Both fixtures call Build() first, because the hole, the view and the
 * machine come out of that scene. The RunFor lengths sit just before or just after a step is due,
 * so a changed duration in the board code means new numbers here.
 */
#include <string>
#include <vector>

#include "board/BgCtr.h"
#include "board/GameManager.h"
#include "board/PathTween.h"
#include "board/StartMachineSlotsController.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "tests/board/slots/SlotsTestSupport.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;

class MovingHoleTest : public SlotsTest {
 protected:
  void SetUp() override {
    Build();
    // Null is the only row, so a run started by a pass cannot win and change the board or start
    // the pipe in the middle of a test.
    machine->slot777Config = {{kSlot777ConfigKey, 10000000000LL, {Row(SlotMachineType::Null, 1)}}};
    hole = scene().FindObjectsOfType<StartMachineSlotsController>(true).at(0);
    ball = scene().CreateObject("Ball");
    ball->setTag("Ball");
    // Counts the passes the hole accepted. The hook captures this fixture, and the base
    // destructor's ResetHooks drops it before the fixture is gone.
    SlotMachineManager::hooks().addSlotNum = [this] { ++slotNum; };
  }
  StartMachineSlotsController* hole = nullptr;
  platform::GameObject* ball = nullptr;
  int slotNum = 0;
};

TEST_F(MovingHoleTest, WithTheGateClosedAPassDoesNothing) {
  SetGate(false);
  PDM::SlotMachineCostBallCount(7);
  EXPECT_FALSE(hole->BallPass(*ball));
  // One second is longer than the shake that comes before a start, so a start that was merely
  // delayed would still show in runsStarted.
  RunFor(1);
  EXPECT_EQ(PDM::SlotMachineCostBallCount(), 7);
  EXPECT_EQ(slotNum, 0);
  EXPECT_EQ(machine->runsStarted(), 0);
  EXPECT_TRUE(Events("ball_slot_holed").empty());
  EXPECT_TRUE(platform::Vibrator::history().empty());
}

TEST_F(MovingHoleTest, APassShakesTheCameraThenStartsTheMachine) {
  SetGate(true);
  PDM::SlotMachineCostBallCount(7);
  platform::GameObject* other = scene().CreateObject("Peg");
  EXPECT_FALSE(hole->BallPass(*other)) << "only balls count";
  ASSERT_TRUE(hole->BallPass(*ball));
  // The count is cleared during the pass itself, while the event carries the value from before: 7
  // balls reported, 0 left.
  EXPECT_EQ(PDM::SlotMachineCostBallCount(), 0);
  EXPECT_EQ(slotNum, 1);
  auto holed = Events("ball_slot_holed");
  ASSERT_EQ(holed.size(), 1u);
  EXPECT_EQ(holed[0].value("balls_num", -1), 7);
  EXPECT_TRUE(holed[0].value("ball_slot_holed_result", false));
  EXPECT_EQ(machine->runsStarted(), 0) << "the run waits for the camera's shake";
  // 0.4 s falls inside the shake and 0.6 s after it. The later comparison is exact, so the shake
  // has to put the camera back on its old position, not just near it.
  RunFor(0.4);
  EXPECT_NE(platform::Camera::main()->transform().position(), (platform::Vec3{0, 0, -10}));
  RunFor(0.2);
  EXPECT_EQ(machine->runsStarted(), 1);
  EXPECT_EQ(platform::Camera::main()->transform().position(), (platform::Vec3{0, 0, -10}));
  EXPECT_EQ(hole->transform().childCount(), 1u) << "the light";
  RunFor(3);
  EXPECT_EQ(hole->transform().childCount(), 0u);
}

TEST_F(MovingHoleTest, APassWhileTheMachineRunsStillCountsAndReportsFalse) {
  SetGate(true);
  machine->StartMachine();
  ASSERT_TRUE(machine->isRun);
  PDM::SlotMachineCostBallCount(3);
  ASSERT_TRUE(hole->BallPass(*ball));
  EXPECT_EQ(PDM::SlotMachineCostBallCount(), 0);
  EXPECT_EQ(slotNum, 1);
  // The default is true here, so a missing property fails the check instead of passing as false.
  EXPECT_FALSE(Events("ball_slot_holed").at(0).value("ball_slot_holed_result", true));
  RunFor(0.6);
  EXPECT_EQ(machine->runsStarted(), 1) << "the machine refuses the second run";
  EXPECT_EQ(Events("function_trigger").back().value("trigger_detall", ""), "Run_true");
}

TEST_F(MovingHoleTest, TheHoleMovesAlongItsPathAndSlowsDownToHalfSpeedOnly) {
  PathTween* path = hole->path.get();
  ASSERT_NE(path, nullptr);
  const platform::Vec3 start = hole->transform().localPosition();
  RunFor(1);
  EXPECT_NE(hole->transform().localPosition(), start);
  hole->StartMachineSlotsSlowDown();
  // The second call shows that slowing down sets the scale and does not multiply it: two calls
  // give 0.5, not 0.25.
  hole->StartMachineSlotsSlowDown();
  EXPECT_FLOAT_EQ(path->timeScale, 0.5f);
  const double before = path->elapsed();
  RunFor(1);
  // elapsed() advances by scaled time, so one second at half speed adds about 0.5. The tolerance
  // leaves room for frame steps.
  EXPECT_NEAR(path->elapsed() - before, 0.5, 0.02);
  hole->StopMachineSlotsSlowDown();
  EXPECT_FLOAT_EQ(path->timeScale, 1);
  EXPECT_EQ(game->startMachineSlots.get(), &hole->gameObject());
}

TEST(PathTweenTest, YoyoPassesRunBackAndForthAndAFiniteCountStopsAtTheEnd) {
  platform::Engine engine;
  PathTween* p = nullptr;
  {
    platform::Scene::BuildScope build(engine.scene());
    p = engine.scene().CreateObject("Mover")->AddComponent<PathTween>();
    p->points = {{0, 0, 0}, {4, 0, 0}};
    p->duration = 2;
  }
  // One pass takes 2 s from x = 0 to x = 4. At 3 s the second pass is halfway back, so x is 2; at
  // 5 s the third pass is halfway out, and x is 2 again.
  struct Case {
    double at;
    float x;
  } yoyo[] = {{0, 0}, {1, 2}, {2, 4}, {3, 2}, {4, 0}, {5, 2}};
  for (const Case& c : yoyo) {
    p->Goto(c.at);
    EXPECT_NEAR(p->transform().localPosition().x, c.x, 1e-3) << c.at;
  }
  // Without yoyo each pass restarts at the first point: 3 s is halfway through the second pass, so
  // x is 2. Two passes end at 4 s, so 9 s is held at the last point.
  p->yoyo = false;
  p->loops = 2;
  p->Goto(3);
  EXPECT_NEAR(p->transform().localPosition().x, 2, 1e-3);
  p->Goto(9);
  EXPECT_NEAR(p->transform().localPosition().x, 4, 1e-3);
}

class MainViewTest : public SlotsTest {
 protected:
  void SetUp() override {
    Build();
    view = MainGameView::ins;
    ASSERT_NE(view, nullptr);
  }
  platform::Transform* View() const { return view->transform().children().front(); }
  MainGameView* view = nullptr;
};

TEST_F(MainViewTest, HideThenShowAtOnceRestoresTheBoard) {
  const platform::Vec3 left = view->leftBorder->position(), right = view->rightBorder->position();
  view->Hide();
  RunFor(0.4);
  EXPECT_LT(view->leftBorder->position().x, left.x);
  // Show interrupts the hide while the borders are away from home. They must return to their
  // original places, not to wherever they stood when Show was called.
  view->Show();
  RunFor(1);
  EXPECT_EQ(view->leftBorder->position(), left);
  EXPECT_EQ(view->rightBorder->position(), right);
  EXPECT_TRUE(View()->gameObject().activeSelf());

  view->Hide();
  RunFor(1);
  EXPECT_FALSE(View()->gameObject().activeSelf()) << "the view goes when the right border is out";
  EXPECT_NEAR(view->rightBorder->position().x, right.x + 2, 1e-4);
  // The view switch reaches the main view.
  game->InMainGame();
  GameManager::viewParts().showMainView();
  RunFor(1);
  EXPECT_TRUE(View()->gameObject().activeSelf());
  EXPECT_EQ(view->rightBorder->position(), right);
}

TEST_F(MainViewTest, TheHoleShowsAndHidesWithTheMachineSwap) {
  platform::Transform* hole = view->transform().Find("View/StartMachineSlots");
  ASSERT_NE(hole, nullptr);
  view->StartMachineSlotsShow(false);
  EXPECT_FALSE(hole->gameObject().activeSelf());
  view->StartMachineSlotsShow(true);
  EXPECT_TRUE(hole->gameObject().activeSelf());
}

TEST_F(MainViewTest, APipeRunDropsThirtyGreenBallsAndASecondRequestAddsNone) {
  const float rest = view->GuanDao_tr->localPosition().y;
  view->GuanDaoShow();
  EXPECT_TRUE(MainGameView::IsGuandaoShow);
  // By 1.05 s the pipe is fully down and has let go of its first ball, which the later counts
  // include.
  RunFor(1.05);
  EXPECT_FLOAT_EQ(view->GuanDao_tr->localPosition().y, MainGameView::endGuanDaoY);
  EXPECT_EQ(view->pipeBallsDropped(), 1);
  view->GuanDaoShow();
  // Leaving the board does not pause the pipe.
  view->Hide();
  // Ten more intervals take 7 s and the extra 0.3 s keeps the check between two drops: 1 + 10 =
  // 11.
  RunFor(0.7 * 10 + 0.3);
  EXPECT_EQ(view->pipeBallsDropped(), 11) << "one every 0.7 s";
  // The remaining 19 balls need 13.3 s. The rest of the wait covers the pipe's way back up, and a
  // second request that had been queued would push the count past 30.
  RunFor(0.7 * 20 + 2.5);
  EXPECT_EQ(view->pipeBallsDropped(), 30);
  EXPECT_FALSE(MainGameView::IsGuandaoShow);
  EXPECT_FLOAT_EQ(view->GuanDao_tr->localPosition().y, rest);
  view->GuanDaoShow();
  EXPECT_TRUE(MainGameView::IsGuandaoShow) << "idle again: a new run starts";
}

TEST_F(MainViewTest, ADropBallOutcomeRunsThePipe) {
  machine->slot777Config = {
      {kSlot777ConfigKey, 10000000000LL, {Row(SlotMachineType::DropBall, 1, 1, "5-5-5")}}};
  machine->StartMachine();
  RunFor(6.6);
  EXPECT_TRUE(MainGameView::IsGuandaoShow);
  EXPECT_EQ(machine->winTips->sprite(), machine->DropBallImmediatelyspr) << "duration 0: at once";
}

TEST_F(MainViewTest, TheBackgroundCrossFadesToTheBonusLookAndBack) {
  BgCtr* bg = scene().FindObjectsOfType<BgCtr>(true).at(0);
  ASSERT_TRUE(MainGameUI::bonusTimeLook);
  MainGameUI::bonusTimeLook(true);
  // Halfway through the one-second fade both looks must be active, since the old layer is switched
  // off only when the new one is opaque.
  RunFor(0.5);
  EXPECT_TRUE(bg->Bg_1->gameObject().activeSelf());
  EXPECT_GT(bg->Bg_1->color().a, 0.2f);
  EXPECT_LT(bg->Bg_1->color().a, 0.8f);
  EXPECT_TRUE(bg->caocong1->gameObject().activeSelf());
  RunFor(0.6);
  EXPECT_FLOAT_EQ(bg->Bg_1->color().a, 1);
  EXPECT_FALSE(bg->caocong1->gameObject().activeSelf());
  EXPECT_TRUE(bg->right_sp->activeSelf());
  EXPECT_TRUE(bg->caiHong_tr->gameObject().activeSelf());

  // The way back is not a mirror of the way in: the bonus layer stays opaque and active during the
  // fade, while right_sp is already off at the halfway check.
  bg->EndJiLi();
  RunFor(0.5);
  EXPECT_TRUE(bg->Bg_1->gameObject().activeSelf()) << "the bonus layers stay for the tween's second";
  EXPECT_FLOAT_EQ(bg->Bg_1->color().a, 1);
  EXPECT_FALSE(bg->right_sp->activeSelf());
  RunFor(0.6);
  EXPECT_FALSE(bg->Bg_1->gameObject().activeSelf());
  EXPECT_TRUE(bg->caocong1->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(bg->caocong1->color().a, 1);
  RunFor(2);
  EXPECT_FALSE(bg->caiHong_tr->gameObject().activeSelf()) << "the rainbow goes when its last animation ends";
}

}  // namespace
}  // namespace Plonq::test
