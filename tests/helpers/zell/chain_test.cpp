/*
 * Tests how tween chains are built on a node, run, looped, looked up and stopped. Tweener builders
 * append steps to the node's open chain, Sequence closes it, and the next builder opens a new one;
 * closed chains of one node play side by side. The node lists its chains, finished ones included,
 * until they are stopped or the node is destroyed. Tests build chains first, then let time run
 * with Run or Step and compare positions, opacity or logs at worked-out moments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/zell/Node.h"
#include "helpers/zell/nodes/Node_Color.h"
#include "helpers/zell/nodes/Node_Position.h"
#include "helpers/zell/tweeners/Tweener_Color.h"
#include "helpers/zell/tweeners/Tweener_Delay.h"
#include "helpers/zell/tweeners/Tweener_FadeMove.h"
#include "helpers/zell/tweeners/Tweener_Misc.h"
#include "helpers/zell/tweeners/Tweener_Move.h"
#include "helpers/zell/tweeners/Tweener_Rotate.h"
#include "helpers/zell/tweeners/Tweener_Scale.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "zell_fixture.h"

namespace {

using platform::Ease;
using platform::GameObject;
using platform::SequenceRef;
using platform::Vec2;
using platform::Vec3;
using namespace Zell;
using zelltest::CountingNode;
using zelltest::ZellTest;

using ChainTest = ZellTest;

// The pop text of the game: chain A fades in, holds, fades out and reports;
// chain B waits 0.1 s and rises 100 units in 0.7 s. Built statement by
// statement, A then B.
TEST_F(ChainTest, SpawnedChainsRunSideBySide) {
  auto* n = WorldNode();
  // Starts transparent, so that the first fade of chain A has the full way from 0 to 1 to go.
  Node_Color::SetFade(n, 0);
  bool done = false;
  Tweener_Color::Fade(n, 0.3, 1).SetEase(Ease::Linear);
  Tweener_Delay::Delay(n, 0.3);
  Tweener_Color::Fade(n, 0.3, 0).SetEase(Ease::Linear);
  Tweener_Misc::Finish(n, [&] { done = true; });
  // Closes chain A. Without this call the delay and move below would be appended to A and run
  // after it.
  n->Sequence();
  Tweener_Delay::Delay(n, 0.1);
  Tweener_Move::MoveBy(n, 0.7, 0, 100, 0).SetEase(Ease::Linear);
  n->Sequence();
  n->Spawn();

  ASSERT_EQ(n->GetTweens().size(), 2u);
  EXPECT_FALSE(n->chainOpen());

  Run(0.05);
  EXPECT_NEAR(Node_Color::GetFade(n), 0.05f / 0.3f, 1e-3) << "chain A started at once";
  EXPECT_FLOAT_EQ(Node_Position::GetPositionY(n), 0) << "chain B still waits";
  Run(0.40);  // t = 0.45: A holds, B halfway
  EXPECT_FLOAT_EQ(Node_Color::GetFade(n), 1);
  // B started moving at 0.1 s, so at 0.45 s it has done 0.35 of 0.7 s, half of the 100 units.
  EXPECT_NEAR(Node_Position::GetPositionY(n), 50, 0.01);
  Run(0.35);  // t = 0.8: B has ended, A is still fading out
  EXPECT_NEAR(Node_Position::GetPositionY(n), 100, 0.01);
  // The fade out began at 0.6 s, after 0.3 s of fading in and 0.3 s of holding. At 0.8 s two
  // thirds of it are done and 1/3 of the opacity is left.
  EXPECT_NEAR(Node_Color::GetFade(n), 1.0f / 3, 1e-3);
  EXPECT_FALSE(done);
  Run(0.1);  // t = 0.9: both done; in series they would take 1.7 s
  EXPECT_TRUE(done);
  EXPECT_NEAR(Node_Color::GetFade(n), 0, 1e-4);
  EXPECT_EQ(n->GetTweens().size(), 2u) << "finished chains stay listed";
}

TEST_F(ChainTest, BuildersAppendInCallOrderAndAChainClosesOnlyOnSequence) {
  auto* n = WorldNode();
  std::vector<std::string> log;
  Tweener_Misc::Finish(n, [&] { log.push_back("a"); });
  Tweener_Delay::Delay(n, 0.2);
  Tweener_Misc::Finish(n, [&] { log.push_back("b"); });
  Tweener_Delay::Delay(n, 0.1);
  Tweener_Misc::Finish(n, [&] { log.push_back("c"); });
  EXPECT_TRUE(n->chainOpen());
  n->Sequence();
  // Sequence has closed the first chain, so this callback gets a chain of its own and runs at
  // once, without waiting for the delays above.
  Tweener_Misc::Finish(n, [&] { log.push_back("other chain"); });
  n->Sequence();
  ASSERT_EQ(n->GetTweens().size(), 2u);

  Run(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "other chain"}));
  // Now at 0.25 s: "b" was due at 0.2 s, and "c" follows at 0.2 + 0.1 = 0.3 s.
  Run(0.15);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "other chain", "b"}));
  Run(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "other chain", "b", "c"}));
}

TEST_F(ChainTest, ABuilderAfterTheChainStartedIsRefusedAndNeverPlaysAlone) {
  auto* n = WorldNode();
  Tweener_Scale::Scale(n, 0.2, 2);
  engine.Step(kDt);  // the open chain has started
  // A started chain takes no more steps, even though Sequence has not closed it yet. The move is
  // refused and logged; the scale already in the chain plays to its end.
  Tweener_Move::MoveBy(n, 0.1, 50, 0, 0);
  n->Sequence();
  Run(0.5);
  EXPECT_FLOAT_EQ(n->transform().localScale().x, 2);
  EXPECT_FLOAT_EQ(n->transform().localPosition().x, 0) << "the refused move must not run on its own";
  EXPECT_GE(Logged("started"), 1);
}

// StopTweens over one button animation and two plain chains.
struct StopCase {
  const char* name;
  // Passed to StopTweens: true stops the button animation as well.
  bool reset;
  // Chains still listed out of the three the test builds.
  size_t listedAfter;
  bool buttonAlive;
};

class StopTweensTest : public ZellTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTweensTest, ResetDecidesWhetherTheButtonAnimationSurvives) {
  const StopCase& c = GetParam();
  auto* n = WorldNode();
  std::vector<SequenceRef> plain;
  SequenceRef button;
  for (int i = 0; i < 3; ++i) {
    // Five seconds, so that no chain ends by itself before it is stopped.
    Tweener_Scale::Scale(n, 5, 2 + i);
    // Only the middle chain gets the name that StopTweens treats specially.
    if (i == 1) Tweener_Misc::Name(n, Tweener::kButtonAnimation);
    (i == 1 ? button : plain.emplace_back()) = n->GetSequence();
    n->Sequence();
  }
  engine.Step(kDt);
  n->StopTweens(c.reset);
  EXPECT_EQ(n->GetTweens().size(), c.listedAfter);
  EXPECT_EQ(button.isPlaying(), c.buttonAlive);
  for (auto& s : plain) EXPECT_FALSE(s.IsActive());
}

INSTANTIATE_TEST_SUITE_P(Cases, StopTweensTest,
                         ::testing::Values(StopCase{"keep", false, 1, true},
                                           StopCase{"reset", true, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChainTest, StopTweenAndGetTweenGoByName) {
  auto* n = WorldNode();
  auto chain = [&](const std::string& name, double time) {
    Tweener_Delay::Delay(n, time);
    Tweener_Misc::Name(n, name);
    // Taken while the chain is still open, so that it refers to this chain and not to a later one.
    SequenceRef s = n->GetSequence();
    n->Sequence();
    return s;
  };
  SequenceRef old = chain("pulse", 5);
  SequenceRef other = chain("spin", 5);
  SequenceRef newer = chain("pulse", 5);
  SequenceRef brief = chain("blink", 0.1);
  engine.Step(kDt);

  // Two chains named "pulse" are playing; the one built last must be returned.
  EXPECT_EQ(n->GetTween("pulse").lock(), newer.lock()) << "the newest playing one";
  Run(0.2);
  EXPECT_FALSE(n->GetTween("blink")) << "a finished chain is not returned";
  EXPECT_EQ(n->GetTweens().size(), 4u) << "but stays listed";

  // Stopping by name hits every chain of that name: both "pulse" chains go, not just the newest.
  // With "blink" gone too, one of four is left.
  n->StopTween("pulse");
  n->StopTween("blink");
  EXPECT_FALSE(old.IsActive());
  EXPECT_FALSE(newer.IsActive());
  EXPECT_TRUE(other.isPlaying());
  ASSERT_EQ(n->GetTweens().size(), 1u) << "the finished chain is unlisted by name too";
  EXPECT_EQ(n->GetTweens()[0].name, "spin");
  EXPECT_FALSE(n->GetTween("Pulse")) << "names compare exactly";
}

TEST_F(ChainTest, FadeTakesTheGroupFirstAndSkipsNodesWithoutOpacity) {
  // Has both an image and a canvas group, so the test can tell which of them the fade picks.
  auto* both = UiNode("both", {0, 0}, {100, 100}, [](GameObject& go) {
    go.AddComponent<platform::Image>();
    go.AddComponent<platform::CanvasGroup>();
  });
  Tweener_Color::Fade(both, 0.1, 0.25);
  both->Sequence();

  auto* bare = Build("bare", [](GameObject&) {});
  bool reached = false;
  // The builder returns an empty reference and appends nothing, so the callback added next must
  // still be reached.
  EXPECT_FALSE(Tweener_Color::Fade(bare, 0.1, 0).lock()) << "nothing to fade: no tween";
  Tweener_Misc::Finish(bare, [&] { reached = true; });
  bare->Sequence();

  Run(0.2);
  EXPECT_FLOAT_EQ(both->GetComponents().opacityGroup->alpha(), 0.25f);
  EXPECT_FLOAT_EQ(both->GetComponents().imageRenderer->color().a, 1) << "only the group fades";
  EXPECT_TRUE(reached) << "the chain goes on without the fade";
}

TEST_F(ChainTest, DelayWithEqualBoundsPausesExactlyThatLong) {
  auto* n = WorldNode();
  bool after = false;
  // This form takes a lower and an upper bound; equal bounds must give exactly 1 s, which the
  // checks at 0.95 and 1.0 s enclose.
  Tweener_Delay::Delay(n, 1, 1);
  Tweener_Misc::Finish(n, [&] { after = true; });
  n->Sequence();
  Run(0.95);
  EXPECT_FALSE(after);
  Run(0.05);
  EXPECT_TRUE(after);
}

TEST_F(ChainTest, EndlessLoopsRepeatTheWholeChainAndNeverEnd) {
  auto* n = WorldNode();
  int laps = 0, steps = 0;
  bool ended = false;
  // End and Loops are set before any step is appended, yet they apply to the chain as a whole. End
  // reports the end of all loops, so with endless ones it never runs.
  Tweener_Misc::End(n, [&] { ended = true; });
  Tweener_Misc::Loops(n);
  Tweener_Scale::Scale(n, 0.1, 2).SetEase(Ease::Linear);
  Tweener_Misc::Finish(n, [&] { ++laps; });
  Tweener_Misc::Complete(n, [&] { ++steps; });
  n->Sequence();
  // 0.45 s is four full laps of 0.1 s and half of a fifth, where the scale is halfway from 1 to 2.
  Run(0.45);
  EXPECT_EQ(laps, 4);
  EXPECT_EQ(steps, 4) << "the step callback runs at the end of every loop";
  EXPECT_NEAR(n->transform().localScale().x, 1.5f, 1e-3) << "each loop restarts from the start scale";
  Run(10);
  EXPECT_FALSE(ended);
}

// Move goes to the anchored position of a UI node and to the local position of any other.
TEST_F(ChainTest, MoveTargetsTheNodePosition) {
  auto* ui = UiNode("ui", {10, 20}, {50, 50}, [](GameObject&) {});
  GameObject* holder = scene().CreateObject("holder");
  // Moved away from the origin so that local and world position differ: (30, -40) in the holder is
  // (130, 60) in the world.
  holder->transform().setPosition({100, 100, 0});
  auto* world = WorldNode("world", &holder->transform());
  for (Node* n : {static_cast<Node*>(ui), static_cast<Node*>(world)}) {
    Tweener_Move::Move(n, 0.2, 30, -40, 2);
    n->Sequence();
  }
  Run(0.3);
  EXPECT_EQ(ui->GetComponents().uiRect->anchoredPosition(), (Vec2{30, -40}));
  // The anchored position has no z, so z goes to the local position.
  EXPECT_FLOAT_EQ(ui->transform().localPosition().z, 2);
  EXPECT_EQ(world->transform().localPosition(), (Vec3{30, -40, 2}));
  EXPECT_EQ(world->transform().position(), (Vec3{130, 60, 2}));
}

// The chains overlap in time and each adds its own change, so none overwrites another: x is 5 +
// 10, y is 5 - 20, and the turn is 720 - 90 = 630 degrees.
TEST_F(ChainTest, RelativeMovesAndTurnsAddUp) {
  auto* n = WorldNode();
  n->transform().setLocalPosition({5, 5, 0});
  Tweener_Move::MoveBy(n, 0.2, 10, 0);
  n->Sequence();
  Tweener_Move::MoveBy(n, 0.2, 0, -20);
  n->Sequence();
  Tweener_Rotate::RotateBy(n, 0.2, 720);
  n->Sequence();
  Tweener_Rotate::RotateBy(n, 0.2, -90);
  n->Sequence();
  Run(0.3);
  EXPECT_EQ(n->transform().localPosition(), (Vec3{15, -15, 0}));
  EXPECT_FLOAT_EQ(n->transform().localRotation(), 630) << "relative turns go past 360";
}

TEST_F(ChainTest, RotateTakesTheShortWay) {
  auto* n = WorldNode();
  n->transform().setLocalRotation(350);
  Tweener_Rotate::Rotate(n, 0.2, 10).SetEase(Ease::Linear);
  n->Sequence();
  Run(0.1);
  // From 350 to 10 the short way is 20 degrees forward, so halfway is 360. Going back would cover
  // 340 degrees.
  EXPECT_NEAR(n->transform().localRotation(), 360, 1e-3);
  Run(0.1);
  // The turn may end at 370 or at 10, which are the same angle, so the difference is compared and
  // not the raw value.
  EXPECT_NEAR(platform::mathf::DeltaAngle(n->transform().localRotation(), 10), 0, 1e-3);
}

TEST_F(ChainTest, FadeInMoveArrivesOpaqueAndCallsBackOnce) {
  auto* n =
      UiNode("toast", {0, 0}, {200, 80}, [](GameObject& go) { go.AddComponent<platform::CanvasGroup>(); });
  int calls = 0;
  Tweener_FadeMove::FadeInMove(n, {0, -100, 0}, {0, 50, 0}, 0.5f, 0.2f, [&] { ++calls; });
  // The start state applies at once, before any frame has run, so the node does not show in its
  // old place during the delay.
  EXPECT_FLOAT_EQ(Node_Color::GetFade(n), 0);
  EXPECT_EQ(Node_Position::GetPosition(n), (Vec3{0, -100, 0}));
  EXPECT_EQ(n->GetTweens().size(), 2u);
  Run(0.15);
  EXPECT_EQ(Node_Position::GetPosition(n), (Vec3{0, -100, 0})) << "nothing moves during the delay";
  // Now at 0.75 s, past the delay of 0.2 s and the 0.5 s of moving. The end of 50 is a target
  // position: added to the start at -100 it would have given -50.
  Run(0.6);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(Node_Position::GetPositionY(n), 50, 1e-3);
  EXPECT_NEAR(n->GetComponents().opacityGroup->alpha(), 1, 1e-4);
}

TEST_F(ChainTest, FadeOutMoveDestroysTheNodeAtTheEnd) {
  auto* n =
      UiNode("toast", {0, 0}, {200, 80}, [](GameObject& go) { go.AddComponent<platform::CanvasGroup>(); });
  // The delay of 0.1 s and the 0.4 s of movement end at 0.5 s, between the two checks at 0.3 and
  // 0.6 s.
  Tweener_FadeMove::FadeOutMove(n, 0, 60, 0.4f, 0.1f);
  Run(0.3);
  EXPECT_TRUE(n->states.create);
  Run(0.3);
  // Destroyed here means that the node is no longer created and its object is inactive. The object
  // itself still exists, which is why its position can be read below.
  EXPECT_FALSE(n->states.create);
  EXPECT_EQ(n->removes, 1);
  EXPECT_FALSE(n->gameObject().activeSelf());
  EXPECT_NEAR(Node_Position::GetPositionY(n), 60, 1e-3);
  EXPECT_TRUE(n->GetTweens().empty());
}

}  // namespace
