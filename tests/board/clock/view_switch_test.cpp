/*
 * Moves the board between its main view and four side views (lottery, fruits, capsules, redeem)
 * and checks what is suspended, what comes back and what stays untouched. Build makes the play
 * field and Wake must follow it, since Wake types the cells and drops the ball that the checks
 * read. A test then calls an entry or return method on the game, lets time run so that tweens and
 * timers finish, and reads scales, colliders, timers and saved counters. Hooks in the static
 * GameManager::viewParts() stand for the screens; they outlive a test, so the fixture resets them
 * at both ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/BigMoneyMgr.h"
#include "board/MainGameUI.h"
#include "board/ObstacleController.h"
#include "board/ObstacleManager.h"
#include "board/ObstacleType.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player_state/PlayerDataManager.h"
#include "tests/board/BoardTestSupport.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
using platform::GameObject;

// Frames of exactly 1/64 s, so the one-second timers tick without drift.
constexpr double kDt = 1.0 / 64;

// The board's singleton with a play field ("Qiu" with "Shan" and an inactive "DiZuo"), two coin
// cells and an empty one, and one ball in play.
class ViewSwitchTest : public BoardTest {
 public:
  ViewSwitchTest() {
    // The table is static, so it is emptied before this test's own entries go in; a hook left by
    // an earlier test would otherwise still be called.
    GameManager::viewParts() = {};
    // Every side view's screen is there unless a test takes it away.
    for (GameViewType view :
         {GameViewType::BlColorBallGame, GameViewType::Fruit, GameViewType::NiuDan, GameViewType::RedeemUI})
      GameManager::viewParts().screenInScene[view] = [] { return true; };
    // Another static that outlives a test; it must start false for the test that sets it and
    // expects the return to clear it.
    BigMoneyMgr::inBigMoneyUI = false;
  }
  // Tests store lambdas that capture their local variables by reference. Those locals are gone
  // once the test body ends, so the hooks are dropped here, before the base class tears the board
  // down.
  ~ViewSwitchTest() override { GameManager::viewParts() = {}; }

  // Builds the field in its resting state. The single pointers are overwritten on each call but
  // cells is appended to, so a test that builds twice must clear cells first.
  void Build() {
    balls = MakePool();
    platform::Scene::BuildScope build(scene());
    field = scene().CreateObject("Qiu");
    shan = scene().CreateObject("Shan", &field->transform());
    // This is the resting height: the tests expect -7.4 while a side view is open and -6.33 again
    // after the return.
    shan->transform().setLocalPosition({0, -6.33f, 0});
    base = scene().CreateObject("DiZuo", &field->transform());
    // The base rests inactive; a side view switches it on and the return switches it off.
    base->SetActive(false);
    for (int i = 0; i < 3; ++i) {
      GameObject* go = scene().CreateObject("Cell", &shan->transform());
      go->transform().setPosition({static_cast<float>(i), 0, 0});
      go->AddComponent<platform::SpriteRenderer>();
      go->AddComponent<platform::CircleCollider2D>(0.3f);
      cells.push_back(go->AddComponent<ObstacleController>());
    }
  }
  // Wakes everything, types the cells and drops one ball.
  void Wake() {
    // The components get one frame to wake before their types are set.
    Steps(1, kDt);
    cells[0]->setObstacleType(ObstacleType::coin);
    cells[1]->setObstacleType(ObstacleType::coin);
    cells[2]->setObstacleType(ObstacleType::empty);
    // Sets the shapes directly to match the types, so every test starts from a known state: cells
    // 0 and 1 can be hit, cell 2 cannot.
    for (ObstacleController* c : cells)
      c->collisionCircle()->setEnabled(c->obstacleType() != ObstacleType::empty);
    balls->DropBall(0);
    Steps(1, kDt);
    // Guards the front() below, which is undefined on an empty vector.
    ASSERT_FALSE(Active(*balls).empty());
    ball = Active(*balls).front();
  }

  // Reads x alone, which is enough because the scales set in these tests are the same on each
  // axis.
  static float Scale(const GameObject* go) { return go->transform().localScale().x; }

  BallManager* balls = nullptr;
  GameObject* field = nullptr;
  GameObject* shan = nullptr;
  GameObject* base = nullptr;
  GameObject* ball = nullptr;
  std::vector<ObstacleController*> cells;
};

// One row per side view: the label for failure traces, the view type the game must report
// afterwards, and the call that enters it.
struct SideView {
  const char* name;
  GameViewType view;
  std::function<void(GameManager&)> enter;
};

// The list is built once and returned by reference, so its elements keep their addresses. The
// refusal test relies on that when it works out a row's index from its address.
const std::vector<SideView>& SideViews() {
  static const std::vector<SideView> views{
      {"lottery", GameViewType::BlColorBallGame, [](GameManager& g) { g.InBlColorBallGame("test", false); }},
      {"fruits", GameViewType::Fruit, [](GameManager& g) { g.EnterFrust(); }},
      {"capsules", GameViewType::NiuDan, [](GameManager& g) { g.EnterNiuDan(); }},
      {"redeem", GameViewType::RedeemUI, [](GameManager& g) { g.InRedeemUI("test", false); }},
  };
  return views;
}

TEST_F(ViewSwitchTest, TheBoardHidesBehindEachSideViewAndComesBackWithEmptyCellsStillOff) {
  for (const SideView& side : SideViews()) {
    SCOPED_TRACE(side.name);
    // The old pointers lead into the scene cleared on the next line, and Build only appends, so
    // without this the loops would visit destroyed cells.
    cells.clear();
    engine.scene().Clear();
    // The obstacle list is static and is not part of the scene, so it is emptied separately before
    // new cells are built.
    ObstacleManager::obstacleList.clear();
    Build();
    Wake();

    side.enter(*game);
    EXPECT_EQ(game->currentGameViewType, side.view);
    EXPECT_TRUE(game->IsJiLi());
    // The view type flips within the call, but scales and positions are read only after a second,
    // when the tweens have come to rest.
    RunFor(1);
    EXPECT_NEAR(Scale(field), 0.696043f, 1e-4);
    EXPECT_NEAR(shan->transform().localPosition().y, -7.4f, 1e-4);
    EXPECT_TRUE(base->activeSelf());
    // A hidden cell is both shrunk to nothing and taken out of collision; scale alone would not
    // show that its shape is off.
    for (ObstacleController* c : cells) {
      EXPECT_FALSE(c->collisionCircle()->enabled());
      EXPECT_NEAR(Scale(&c->gameObject()), 0, 1e-4);
    }
    // A kinematic body is not moved by forces or gravity, so the ball keeps its place while hidden
    // and can resume afterwards.
    EXPECT_TRUE(ball->GetComponent<platform::Rigidbody2D>()->isKinematic());
    EXPECT_FALSE(ball->GetComponent<platform::CircleCollider2D>()->enabled());
    EXPECT_NEAR(Scale(ball), 0, 1e-4);

    game->InMainGame();
    EXPECT_EQ(game->currentGameViewType, GameViewType::MainGame);
    EXPECT_FALSE(game->IsJiLi());
    RunFor(1);
    EXPECT_NEAR(Scale(field), 1, 1e-4);
    EXPECT_NEAR(shan->transform().localPosition().y, -6.33f, 1e-4);
    EXPECT_FALSE(base->activeSelf());
    // The return may not simply switch every shape on: cells 0 and 1 come back, while cell 2 must
    // stay off because its type is empty.
    EXPECT_TRUE(cells[0]->collisionCircle()->enabled());
    EXPECT_TRUE(cells[1]->collisionCircle()->enabled());
    EXPECT_FALSE(cells[2]->collisionCircle()->enabled()) << "an empty cell has nothing to hit";
    for (ObstacleController* c : cells) EXPECT_NEAR(Scale(&c->gameObject()), 1, 1e-4);
    EXPECT_FALSE(ball->GetComponent<platform::Rigidbody2D>()->isKinematic());
    EXPECT_TRUE(ball->GetComponent<platform::CircleCollider2D>()->enabled());
    EXPECT_NEAR(Scale(ball), 1, 1e-4);
  }
}

TEST_F(ViewSwitchTest, EnteringTheCurrentSideViewAgainDoesNothing) {
  Build();
  Wake();
  int cancels = 0;
  GameManager::viewParts().cancelSlotMachine = [&cancels] { ++cancels; };
  for (const SideView& side : SideViews()) {
    SCOPED_TRACE(side.name);
    side.enter(*game);
    // The baselines are taken after the first entry, so that entry's own count and cancel are
    // included and only the repeat could change them.
    const int enters = PDM::CarzyBallEnterAll();
    const GameViewType previous = game->pGameViewType;
    const int before = cancels;
    // The first entry's tweens must end before the field is scattered, or they would overwrite the
    // 0.5 scale set below.
    RunFor(1);
    // Scatter the suspended board so a second run of the leave steps would show.
    field->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    base->SetActive(false);
    // If the leave steps ran again, the field would move from 0.5 to about 0.696 and the base
    // would turn active; both are checked after another second.
    side.enter(*game);
    EXPECT_EQ(cancels, before);
    EXPECT_EQ(PDM::CarzyBallEnterAll(), enters);
    EXPECT_EQ(game->pGameViewType, previous);
    RunFor(1);
    EXPECT_NEAR(Scale(field), 0.5f, 1e-4);
    EXPECT_FALSE(base->activeSelf());
    game->InMainGame();
    RunFor(1);
  }
  // The lottery was entered twice in the loop, but the repeat was ignored and the other three
  // views add nothing, so the total is 1.
  EXPECT_EQ(PDM::CarzyBallEnterAll(), 1) << "one counted entry of the lottery";
  EXPECT_TRUE(PDM::EnteredBlColorBallGame());
}

TEST_F(ViewSwitchTest, ReturningWhileTheBoardIsCurrentOnlyClearsTheBigMoneyFlag) {
  Build();
  Wake();
  int shows = 0;
  GameManager::viewParts().showMainView = [&shows] { ++shows; };
  // Keeps the running timer's handle; a restart would replace it, which the comparison after the
  // call would show.
  const platform::RoutineHandle timer = game->zivUvurTimer;
  ASSERT_TRUE(timer);
  // A field left half way shows any tween the return would start.
  field->transform().setLocalScale({0.8f, 0.8f, 0.8f});
  base->SetActive(true);
  // The shape, the isJili flag and the base are all set opposite to what a real return leaves
  // behind, so any restoring step would show as a change.
  cells[0]->collisionCircle()->setEnabled(false);
  game->isJili = true;
  BigMoneyMgr::inBigMoneyUI = true;

  game->InMainGame();
  EXPECT_FALSE(BigMoneyMgr::inBigMoneyUI);
  RunFor(1);
  EXPECT_TRUE(game->isJili);
  EXPECT_EQ(shows, 0);
  EXPECT_EQ(game->zivUvurTimer, timer);
  EXPECT_NEAR(Scale(field), 0.8f, 1e-4);
  EXPECT_TRUE(base->activeSelf());
  EXPECT_FALSE(cells[0]->collisionCircle()->enabled());
}

TEST_F(ViewSwitchTest, TheRedeemPageRemembersTheViewItWasEnteredFrom) {
  Build();
  Wake();
  // Each case makes an optional first move, then the move under test, and names the value
  // pGameViewType must hold afterwards.
  struct Case {
    const char* name;
    std::function<void(GameManager&)> first;  // empty: from the board
    std::function<void(GameManager&)> then;
    GameViewType previous;
  };
  const std::vector<Case> cases{
      {"board to redeem", {}, [](GameManager& g) { g.InRedeemUI("t"); }, GameViewType::MainGame},
      {"capsules to redeem", [](GameManager& g) { g.EnterNiuDan(); },
       [](GameManager& g) { g.InRedeemUI("t"); }, GameViewType::NiuDan},
      {"fruits to redeem", [](GameManager& g) { g.EnterFrust(); }, [](GameManager& g) { g.InRedeemUI("t"); },
       GameViewType::Fruit},
      {"lottery to redeem", [](GameManager& g) { g.InBlColorBallGame("t"); },
       [](GameManager& g) { g.InRedeemUI("t"); }, GameViewType::BlColorBallGame},
      {"board to capsules", {}, [](GameManager& g) { g.EnterNiuDan(); }, GameViewType::MainGame},
      // The lottery does not record where it came from.
      {"redeem to lottery", [](GameManager& g) { g.InRedeemUI("t"); },
       [](GameManager& g) { g.InBlColorBallGame("t"); }, GameViewType::MainGame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases share one game, so both the current view and the remembered one are put back to the
    // board; a value left by the previous case could otherwise satisfy the next.
    game->InMainGame();
    game->pGameViewType = GameViewType::MainGame;
    // An empty std::function throws when called, so cases that start from the board skip this
    // step.
    if (c.first) c.first(*game);
    c.then(*game);
    // In the last case the redeem page stores MainGame on entry. The lottery then leaves that
    // alone; had it recorded its origin, the value would be RedeemUI.
    EXPECT_EQ(game->pGameViewType, c.previous);
    EXPECT_TRUE(game->IsJiLi());
  }
}

TEST_F(ViewSwitchTest, TheScratchCardOpensOverTheBoardAndLeavesTheViewAlone) {
  Build();
  Wake();
  int opened = 0;
  GameManager::viewParts().showScratchCard = [&opened] { ++opened; };
  game->InScratchCardUI("ScrapingCard");
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(game->currentGameViewType, GameViewType::MainGame);
  EXPECT_FALSE(game->IsJiLi());
  // Gives a wrongly started hide tween time to show before the cell and the field are checked.
  RunFor(1);
  EXPECT_TRUE(cells[0]->collisionCircle()->enabled());
  EXPECT_NEAR(Scale(field), 1, 1e-4);

  // Without the scratch cards nothing happens at all.
  GameManager::viewParts().showScratchCard = nullptr;
  game->InScratchCardUI("ScrapingCard");
  EXPECT_EQ(game->currentGameViewType, GameViewType::MainGame);
}

TEST_F(ViewSwitchTest, ThePlayTimeTimersFollowTheView) {
  Build();
  Wake();
  // Frames have already run in Wake, so the board's total is compared with this starting value
  // rather than with zero.
  const int board0 = PDM::CumulativeZivuvurDuration();
  // Stopping half a second after a tick keeps the count clear of the boundary: 3.5 s holds three
  // whole seconds.
  RunFor(3.5, kDt);
  EXPECT_EQ(PDM::CumulativeZivuvurDuration(), board0 + 3);
  EXPECT_EQ(PDM::CumulativePowerballDuration(), 0);

  // Each switch starts its timer afresh, so the checks below come half a second after a tick.
  game->InBlColorBallGame("t");
  RunFor(4.5, kDt);
  EXPECT_EQ(PDM::CumulativeZivuvurDuration(), board0 + 3) << "the board's timer stops in the lottery";
  EXPECT_EQ(PDM::CumulativePowerballDuration(), 4);

  // Passing to the redeem page keeps the lottery's timer; the return to the board ends it.
  game->InRedeemUI("t");
  // The lottery timer has now run 4.5 + 1 = 5.5 s without a restart, so its total goes from 4 to
  // 5.
  RunFor(1, kDt);
  EXPECT_EQ(PDM::CumulativePowerballDuration(), 5);
  game->InMainGame();
  // The board's timer starts again from zero here, so 2.5 s adds two ticks: 3 + 2 = 5.
  RunFor(2.5, kDt);
  EXPECT_EQ(PDM::CumulativePowerballDuration(), 5);
  EXPECT_EQ(PDM::CumulativeZivuvurDuration(), board0 + 5);

  // The other side views leave the board's timer running.
  game->EnterFrust();
  // This timer is not restarted by the fruits: it goes from 2.5 s to 4.5 s and passes its third
  // and fourth ticks, hence 5 + 2 = 7.
  RunFor(2, kDt);
  EXPECT_EQ(PDM::CumulativeZivuvurDuration(), board0 + 7);
  EXPECT_EQ(PDM::CumulativePowerballDuration(), 5);
  EXPECT_FALSE(game->powerBallTimer);
}

TEST_F(ViewSwitchTest, ASideViewWithoutAScreenIsRefusedAndTheBoardStays) {
  Build();
  Wake();
  plonq::test::LogCapture log;
  // Takes away the screens that the constructor registered, so each entry below has nothing to
  // show.
  GameManager::viewParts().screenInScene.clear();
  int cancels = 0;
  GameManager::viewParts().cancelSlotMachine = [&cancels] { ++cancels; };
  for (const SideView& side : SideViews()) {
    SCOPED_TRACE(side.name);
    // The second attempt proves that a repeated refusal changes nothing and logs nothing more.
    for (int attempt = 0; attempt < 2; ++attempt) {
      side.enter(*game);
      EXPECT_EQ(game->currentGameViewType, GameViewType::MainGame);
      EXPECT_FALSE(game->IsJiLi());
    }
    RunFor(1);
    EXPECT_NEAR(Scale(field), 1, 1e-4);
    EXPECT_FALSE(base->activeSelf());
    EXPECT_TRUE(cells[0]->collisionCircle()->enabled());
    EXPECT_NEAR(Scale(&cells[0]->gameObject()), 1, 1e-4);
    EXPECT_FALSE(ball->GetComponent<platform::Rigidbody2D>()->isKinematic());
    // The log count builds up over the loop. The row's index comes from its address in the
    // contiguous list, so the first view expects 1 and the fourth expects 4.
    EXPECT_EQ(log.Count("has no screen in the scene"), 1 + static_cast<int>(&side - SideViews().data()))
        << "logged once a view";
  }
  // The refusal comes before the leave steps, so the slot machine hook was never reached.
  EXPECT_EQ(cancels, 0);
  EXPECT_EQ(PDM::CarzyBallEnterAll(), 0) << "a refused lottery entry is not counted";
  EXPECT_FALSE(PDM::EnteredBlColorBallGame());

  // The lottery's screen arriving through its view entry is enough; nothing else changes.
  bool shown = false;
  // screenInScene is still empty at this point; the hook alone makes the lottery count as present.
  GameManager::viewParts().showLotteryView = [&shown](bool) { shown = true; };
  game->InBlColorBallGame("test", false);
  EXPECT_TRUE(shown);
  EXPECT_EQ(game->currentGameViewType, GameViewType::BlColorBallGame);
  EXPECT_TRUE(game->IsJiLi());
}

TEST_F(ViewSwitchTest, CellsChangedBehindASideViewStayHiddenUntilTheReturn) {
  Build();
  Wake();
  game->EnterFrust();
  RunFor(1);
  // A refill of an empty cell, a light coin (whose shape comes on after a second) and a bulk change
  // land while the board is suspended.
  cells[2]->setObstacleType(ObstacleType::coin);
  cells[1]->setObstacleType(ObstacleType::lightCoin);
  cells[0]->setObstacleType(ObstacleType::rainBow);
  // Two seconds go past the light coin's one-second delay, so its shape would come on here if the
  // delayed step ignored the suspension.
  RunFor(2);
  for (ObstacleController* c : cells) {
    EXPECT_NEAR(Scale(&c->gameObject()), 0, 1e-4);
    EXPECT_FALSE(c->collisionCircle()->enabled());
  }
  EXPECT_EQ(cells[2]->obstacleType(), ObstacleType::coin) << "the type itself changes";

  // Cell 2 was empty when the side view opened and is a coin now. Its shape must come on, so the
  // return has to go by the present type and not by the state at entry.
  game->InMainGame();
  RunFor(1);
  for (ObstacleController* c : cells) {
    EXPECT_NEAR(Scale(&c->gameObject()), 1, 1e-4);
    EXPECT_TRUE(c->collisionCircle()->enabled());
  }
  // On the board, changes show at once again.
  cells[2]->setObstacleType(ObstacleType::money);
  // No frame runs between the change and this check, so the cell must be updated within the call
  // itself.
  EXPECT_NEAR(Scale(&cells[2]->gameObject()), 1, 1e-4);
  EXPECT_TRUE(cells[2]->collisionCircle()->enabled());
}

TEST_F(ViewSwitchTest, NoBallIsDroppedOrSpentBehindASideView) {
  Build();
  Wake();
  platform::GameObject* go = nullptr;
  {
    platform::Scene::BuildScope build(scene());
    go = scene().CreateObject("MainGameUI");
  }
  MainGameUI* ui = go->AddComponent<MainGameUI>();
  PDM::MainGameGuideProgress(1);
  PDM::Ball(10);
  Steps(1);
  // Counts the ball dropped by Wake, so the checks look for a change and not for an empty pool.
  const size_t inPlay = Active(*balls).size();
  for (const SideView& side : SideViews()) {
    SCOPED_TRACE(side.name);
    side.enter(*game);
    // A refused drop must leave three things alone: the ball balance, the drop counter and the
    // balls in play.
    ui->DropBall();
    EXPECT_EQ(PDM::Ball(), 10);
    EXPECT_EQ(PDM::DropBallCount(), 0);
    EXPECT_EQ(Active(*balls).size(), inPlay);
    game->InMainGame();
  }
  // The same call on the board does spend a ball, 10 to 9, which shows that the side view caused
  // the refusals above.
  ui->DropBall();
  EXPECT_EQ(PDM::Ball(), 9);
  EXPECT_EQ(PDM::DropBallCount(), 1);
}

TEST_F(ViewSwitchTest, ViewPartsOfLaterScreensAreCalledInTheirSteps) {
  Build();
  Wake();
  std::vector<std::string> calls;
  auto& parts = GameManager::viewParts();
  // The hooks write to one shared list, so the comparisons check their order as well as whether
  // they ran.
  parts.cancelSlotMachine = [&] { calls.push_back("cancel"); };
  parts.showLotteryView = [&](bool autoRun) { calls.push_back(autoRun ? "lottery auto" : "lottery"); };
  parts.hideLotteryView = [&] { calls.push_back("lottery hide"); };
  parts.hideMainView = [&] { calls.push_back("main hide"); };
  parts.showMainView = [&] { calls.push_back("main show"); };
  GameObject* fx = nullptr;
  {
    platform::Scene::BuildScope build(scene());
    fx = scene().CreateObject("allToMoneyFx");
  }
  parts.allToMoneyFx = [fx] { return fx; };

  game->InBlColorBallGame("t", true);
  // Compared before any frame runs: the hooks are called inside the entry itself, the lottery
  // being shown before the main view is hidden.
  EXPECT_EQ(calls, (std::vector<std::string>{"cancel", "lottery auto", "main hide"}));
  RunFor(0.5);
  // The effect object shrinks to 0 with the board but returns to 1.7, not to 1 like the cells.
  EXPECT_NEAR(Scale(fx), 0, 1e-4);
  calls.clear();
  game->InMainGame();
  EXPECT_EQ(calls, (std::vector<std::string>{"lottery hide", "main show"}));
  RunFor(0.5);
  EXPECT_NEAR(Scale(fx), 1.7f, 1e-4);
  calls.clear();
  // Leaving the fruits hides no lottery.
  game->EnterFrust();
  game->InMainGame();
  EXPECT_EQ(calls, (std::vector<std::string>{"cancel", "main hide", "main show"}));
}

}  // namespace
}  // namespace Plonq::test
