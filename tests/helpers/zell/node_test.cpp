/*
 * Checks how a node is shown, hidden and destroyed, and what happens to its running animation
 * chains on the way. The counting node records how often its start, create and remove hooks run,
 * which separates a real change of state from a repeated call. A chain with the button animation's
 * name survives when the node is merely disabled, but not when the node itself is destroyed, so
 * the tests start both named and unnamed chains. The order of steps matters: waking runs OnStart,
 * and the start step of the next frame then decides whether a scene node stays visible.
 */
#include "helpers/zell/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "helpers/zell/tweeners/Tweener_Misc.h"
#include "helpers/zell/tweeners/Tweener_Scale.h"
#include "platform/render/SpriteRenderer.h"
#include "zell_fixture.h"

namespace {

using platform::GameObject;
using zelltest::CountingNode;
using zelltest::ZellTest;

using NodeTest = ZellTest;

// A chain of one slow scale, optionally named.
platform::SequenceRef SlowScale(Zell::Node* n, std::string_view name = "") {
  // Ten seconds is far longer than these tests run, so a chain that has ended was stopped and did
  // not simply finish. The name and the handle are dealt with before Sequence() closes the chain
  // being built and starts it.
  Zell::Tweener_Scale::Scale(n, 10, 2);
  if (!name.empty()) Zell::Tweener_Misc::Name(n, name);
  platform::SequenceRef seq = n->GetSequence();
  n->Sequence();
  return seq;
}

TEST_F(NodeTest, CreateAndDestroyRunTheirHooksOncePerRealChange) {
  auto* n = WorldNode("n", nullptr, /*create=*/false);
  EXPECT_EQ(n->starts, 1) << "the wake step runs OnStart with the components cached";
  EXPECT_EQ(n->creates, 0);

  EXPECT_EQ(n->Create(), n);
  EXPECT_EQ(n->Create(), n);
  EXPECT_EQ(n->creates, 1);
  EXPECT_TRUE(n->states.create);
  EXPECT_TRUE(n->gameObject().activeSelf());

  // The button animation survives a disable but not a full destroy, which
  // also resets the node's chains.
  platform::SequenceRef kept = SlowScale(n, Zell::Tweener::kButtonAnimation);
  n->Destroy();
  EXPECT_FALSE(n->states.create);
  EXPECT_FALSE(n->gameObject().activeSelf());
  EXPECT_EQ(n->removes, 1);
  EXPECT_FALSE(kept.IsActive());
  EXPECT_TRUE(n->GetTweens().empty());

  // The node is already hidden, so the remove hook must not run a second time.
  n->Destroy();
  EXPECT_EQ(n->removes, 1) << "a full destroy of a hidden node does nothing";
  EXPECT_EQ(n->starts, 1);
}

// The start step settles the first state of a scene node.
struct StartCase {
  const char* name;
  bool autocreate;
  bool createdWhileWaking;
  bool activeAfter;
  int creates;
};

class NodeStartTest : public ZellTest, public ::testing::WithParamInterface<StartCase> {};

// A node left alone is hidden by its first frame. One that was created early, or that creates
// itself, stays visible, and with both the create hook still runs only once.
TEST_P(NodeStartTest, StartStepShowsOrHidesTheNode) {
  const StartCase& c = GetParam();
  auto* n = Build(
      "scene node", [](GameObject&) {}, nullptr, /*create=*/false);
  n->autocreate = c.autocreate;
  // This comes before the first step, so the start step meets a node that is already created and
  // must not hide it.
  if (c.createdWhileWaking) n->Create();
  engine.Step(kDt);
  EXPECT_EQ(n->gameObject().activeSelf(), c.activeAfter);
  EXPECT_EQ(n->states.create, c.activeAfter);
  EXPECT_EQ(n->creates, c.creates);
  EXPECT_EQ(n->removes, 0) << "the start step hides without the end hook";
}

INSTANTIATE_TEST_SUITE_P(Cases, NodeStartTest,
                         ::testing::Values(StartCase{"plain", false, false, false, 0},
                                           StartCase{"autocreate", true, false, true, 1},
                                           StartCase{"createdEarly", false, true, true, 1},
                                           StartCase{"createdEarlyAndAuto", true, true, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, DeactivationFromOutsideStopsChainsButKeepsTheNodeCreated) {
  GameObject* parent = scene().CreateObject("parent");
  auto* n = WorldNode("child", &parent->transform());
  platform::SequenceRef plain = SlowScale(n);
  platform::SequenceRef button = SlowScale(n, Zell::Tweener::kButtonAnimation);
  engine.Step(kDt);
  ASSERT_TRUE(plain.isPlaying());

  // Hiding the parent also disables the child, without going through the child's own Destroy. The
  // child therefore still counts as created and its remove hook stays silent.
  parent->SetActive(false);
  EXPECT_FALSE(plain.IsActive());
  EXPECT_TRUE(button.IsActive()) << "the button animation is spared by the disable step";
  ASSERT_EQ(n->GetTweens().size(), 1u);
  EXPECT_EQ(n->GetTweens()[0].name, Zell::Tweener::kButtonAnimation);
  EXPECT_TRUE(n->states.create);
  EXPECT_EQ(n->removes, 0);
}

TEST_F(NodeTest, DestroyingTheObjectEndsItsChainsWithoutCallingBack) {
  auto* n = WorldNode();
  int calls = 0;
  Zell::Tweener_Misc::Loops(n);
  Zell::Tweener_Scale::Scale(n, 0.1, 2);
  Zell::Tweener_Misc::Finish(n, [&] { ++calls; });
  // The name matters here: a chain so named is spared when the node is disabled, so only the
  // handling of the object's destruction can stop it.
  Zell::Tweener_Misc::Name(n, Zell::Tweener::kButtonAnimation);
  n->Sequence();
  // A looping chain of 0.1 seconds completes at least twice in 0.25 seconds, which proves that the
  // callback works before the object goes.
  Run(0.25);
  EXPECT_GE(calls, 2);
  scene().Destroy(&n->gameObject());
  engine.Step(kDt);  // the object goes at the end of this frame
  // The count is read after the step, since the chain may still call back during the frame in
  // which the object is destroyed.
  const int before = calls;
  Run(0.5);
  EXPECT_EQ(calls, before) << "a chain must not outlive its node";
}

}  // namespace
