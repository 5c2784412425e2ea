/*
 * Checks a pool that hands out copies of a template and takes them back for reuse. The pool keeps
 * one list in which the nodes handed out come first, up to index, and the waiting ones follow.
 * Create moves index forward and makes a new copy only when no node is waiting, while destroying a
 * node swaps it behind the nodes still in use and moves index back. Each node stores its own list
 * position, so every swap has to update the list and both nodes together, and the tests compare
 * the two after each kind of change.
 */
#include "helpers/zell/Pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/zell/Node.h"
#include "helpers/zell/nodes/Node_Pause.h"
#include "helpers/zell/tweeners/Tweener_Move.h"
#include "platform/render/SpriteRenderer.h"
#include "zell_fixture.h"

namespace {

using platform::GameObject;
using namespace Zell;
using zelltest::CountingNode;
using zelltest::ZellTest;

class PoolTest : public ZellTest {
 protected:
  void SetUp() override {
    ZellTest::SetUp();
    // The template adds a renderer and a counting node, so the hooks of each copy can be counted.
    // It has to be registered before the first Create, which looks it up by the name in reference.
    scene().RegisterTemplate("Tip", [](platform::Scene& s, platform::Transform* parent) {
      GameObject* go = s.CreateObject("Tip", parent);
      go->AddComponent<platform::SpriteRenderer>("white");
      go->AddComponent<CountingNode>();
      return go;
    });
    pool = scene().CreateObject("TipPool")->AddComponent<Pool>();
    pool->reference = "Tip";
  }
  // The cast holds because the template above puts a CountingNode on each copy. A null result
  // passes through as null.
  CountingNode* Take() { return static_cast<CountingNode*>(pool->Create()); }
  // The node at each list position, as handed out or waiting.
  std::vector<Node*> Order() {
    std::vector<Node*> out;
    for (auto& r : pool->GetElements()) out.push_back(r.get());
    return out;
  }
  // Every node sits at its own poolIndex and the prefix up to index is created.
  void ExpectConsistent() {
    // An index of 1 with a capacity of 3 means that positions 0 and 1 are created and 2 is
    // waiting; -1 means that none is handed out. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    const auto& els = pool->GetElements();
    ASSERT_EQ(static_cast<int>(els.size()), pool->parameters().capacity);
    for (int i = 0; i < static_cast<int>(els.size()); ++i) {
      Node* n = els[static_cast<size_t>(i)].get();
      ASSERT_NE(n, nullptr);
      EXPECT_EQ(n->poolIndex, i);
      EXPECT_EQ(n->states.create, i <= pool->parameters().index) << "position " << i;
      EXPECT_TRUE(n->states.pool);
    }
    EXPECT_EQ(pool->Count(), pool->parameters().index + 1);
  }

  Pool* pool = nullptr;
};

TEST_F(PoolTest, FirstCreateMakesOneCreatedCopy) {
  const size_t objects = scene().objectCount();
  CountingNode* n = Take();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(scene().objectCount(), objects + 1);
  EXPECT_EQ(n->poolIndex, 0);
  EXPECT_EQ(pool->Count(), 1);
  EXPECT_EQ(n->pool.get(), pool);
  EXPECT_EQ(n->creates, 1);
  EXPECT_EQ(n->starts, 1) << "woken before OnCreate";
  EXPECT_EQ(n->transform().parent(), nullptr) << "copies live at the scene root";
  engine.Step(kDt);
  EXPECT_TRUE(n->gameObject().activeSelf()) << "the start step keeps a handed-out copy shown";
  ExpectConsistent();
}

TEST_F(PoolTest, DestroyedNodeSwapsOutOfTheHandedOutPartAndIsReusedFirst) {
  CountingNode* a = Take();
  CountingNode* b = Take();
  CountingNode* c = Take();
  const size_t objects = scene().objectCount();

  // The list is a, b, c with index 2. Node a at position 0 trades places with c at position 2,
  // then index drops to 1, which gives c, b, a with a as the first waiting node.
  a->Destroy();
  EXPECT_EQ(Order(), (std::vector<Node*>{c, b, a}));
  EXPECT_EQ(c->poolIndex, 0);
  EXPECT_EQ(a->poolIndex, 2);
  EXPECT_EQ(pool->parameters().index, 1);
  EXPECT_EQ(pool->Count(), 2);
  // Without an argument Element returns the last node handed out, which is b at index 1.
  EXPECT_EQ(pool->Element(), b);
  ExpectConsistent();

  EXPECT_EQ(Take(), a) << "the node just given back is the next one out";
  EXPECT_EQ(a->creates, 2);
  EXPECT_EQ(scene().objectCount(), objects) << "no new copy";
  ExpectConsistent();

  // Giving back the last one handed out swaps it with itself.
  a->Destroy();
  // Node a was last and stays at position 2, leaving index at 1. Node c at position 0 then trades
  // places with b at position 1, which gives b, c, a with only b handed out.
  c->Destroy();
  EXPECT_EQ(Order(), (std::vector<Node*>{b, c, a}));
  ExpectConsistent();
}

// All nodes go back at once, so no swaps are needed: the order stays and index falls to -1. The
// next Create starts again at position 0 and returns a.
TEST_F(PoolTest, RecycleAllHidesInPlaceWithoutEndHooks) {
  CountingNode* a = Take();
  CountingNode* b = Take();
  CountingNode* c = Take();
  Tweener_Move::MoveBy(b, 5, 100, 0);
  b->Sequence();
  pool->RecycleAll();
  EXPECT_EQ(Order(), (std::vector<Node*>{a, b, c}));
  EXPECT_EQ(pool->parameters().index, -1);
  EXPECT_EQ(pool->Count(), 0);
  for (CountingNode* n : {a, b, c}) {
    EXPECT_FALSE(n->gameObject().activeSelf());
    EXPECT_EQ(n->removes, 0);
  }
  EXPECT_TRUE(b->GetTweens().empty()) << "hiding still stops the chains";
  ExpectConsistent();
  EXPECT_EQ(Take(), a);
  ExpectConsistent();
}

TEST_F(PoolTest, ClearDestroysEverythingAndStartsAfresh) {
  CountingNode* a = Take();
  // One node stays in use and one waits, so Clear has to deal with both parts of the list.
  Take()->Destroy();
  // This reference does not keep the node alive; it turns false once the object is destroyed,
  // which is how the test sees it go.
  platform::Ref<Node> first(a);
  pool->Clear();
  EXPECT_EQ(pool->parameters().capacity, 0);
  EXPECT_EQ(pool->parameters().index, -1);
  EXPECT_TRUE(pool->GetElements().empty());
  engine.Step(kDt);
  EXPECT_FALSE(first) << "the old copies are gone at the end of the frame";

  CountingNode* fresh = Take();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->poolIndex, 0);
  EXPECT_EQ(pool->Count(), 1);
  ExpectConsistent();
}

TEST_F(PoolTest, PauseAndResumeReachOnlyCreatedNodes) {
  CountingNode* moving = Take();
  CountingNode* hidden = Take();
  // Node hidden sits at position 1, behind index 0, so a pause that walked the whole list would
  // mark it by mistake.
  hidden->Destroy();
  Tweener_Move::MoveBy(moving, 1, 100, 0);
  moving->Sequence();
  pool->Pause();
  EXPECT_TRUE(moving->pause.state);
  EXPECT_FALSE(hidden->pause.state);
  Run(0.5);
  // The pool was paused before the first frame of the move, so the position must be exactly the
  // starting one.
  EXPECT_FLOAT_EQ(moving->transform().localPosition().x, 0);
  pool->Resume();
  Run(0.5);
  EXPECT_GT(moving->transform().localPosition().x, 0);
}

TEST_F(PoolTest, BadTemplatesAndLostNodesDoNotBreakThePool) {
  Pool* broken = scene().CreateObject("BrokenPool")->AddComponent<Pool>();
  broken->reference = "NoSuchTemplate";
  // A failed Create must leave index at -1. If it moved forward anyway, the pool would count a
  // node that does not exist.
  EXPECT_EQ(broken->Create(), nullptr);
  EXPECT_EQ(broken->Count(), 0);
  EXPECT_EQ(broken->parameters().index, -1);
  EXPECT_EQ(broken->Element(3), nullptr);
  EXPECT_GE(Logged("NoSuchTemplate"), 1);

  // A pooled object destroyed behind the pool's back is rebuilt when its turn comes.
  CountingNode* a = Take();
  a->Destroy();
  // The slot stays in the list with a dead reference. The next Create reaches position 0, finds
  // nothing there and builds a new copy in the same slot, so the capacity does not grow.
  scene().DestroyImmediate(&a->gameObject());
  CountingNode* again = Take();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->states.create);
  EXPECT_EQ(again->poolIndex, 0);
  ExpectConsistent();

  // Taking back a position that is not handed out changes nothing.
  pool->Destroy(5);
  EXPECT_EQ(pool->Count(), 1);
  ExpectConsistent();
}

}  // namespace
