/*
 * Covers the path from drawable objects to a sorted draw list. Drawables enter the static
 * DrawRegistry, Collect asks them to append DrawCmd entries to a DrawList, and the list comes out
 * in drawing order. FakeDrawable supplies fixed commands and a hook that can change the registry
 * in the middle of a collection, while the later tests use real components inside an Engine.
 * Because the registry is shared by the whole process, drawables have to be out of it by the end
 * of a test, or they would turn up in the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"

namespace platform {
namespace {

// Emits fixed commands; registered for its lifetime.
class FakeDrawable : public Drawable {
 public:
  // Construction order is registration order, which the sorting tests use as the tie-breaker.
  explicit FakeDrawable(std::vector<DrawCmd> cmds = {}) : cmds_(std::move(cmds)) { DrawRegistry::Add(this); }
  ~FakeDrawable() override { DrawRegistry::Remove(this); }
  // The hook runs before this object's own commands are added, so it can remove or re-add
  // drawables that the running collection has not reached yet.
  void CollectDraws(DrawList& out) override {
    ++calls;
    if (onCollect) onCollect();
    for (auto& c : cmds_) out.Add(c);
  }
  int calls = 0;
  std::function<void()> onCollect;

 private:
  std::vector<DrawCmd> cmds_;
};

DrawCmd World(const char* id, int layer, int order, float z) {
  DrawCmd c;
  c.space = DrawSpace::World;
  c.look = id;
  c.sortingLayer = layer;
  c.sortingOrder = order;
  c.z = z;
  return c;
}

DrawCmd Screen(const char* id, int order) {
  DrawCmd c;
  c.space = DrawSpace::Screen;
  c.look = id;
  c.sortingOrder = order;
  return c;
}

// Keeps the list's order, so comparing the result with a vector checks the sequence as well as the
// content.
std::vector<std::string> Ids(const DrawList& list) {
  std::vector<std::string> ids;
  for (auto& c : list.commands()) ids.push_back(c.look);
  return ids;
}

TEST(DrawRegistry, CollectSortsWorldThenScreen) {
  // Submission order across two drawables: a's commands, then b's.
  FakeDrawable a({Screen("ui_top", 10), World("w_layer1", 1, 0, 0), World("w_near", 0, 0, -1),
                  World("w_far", 0, 0, 5), Screen("ui_a", 0)});
  FakeDrawable b({World("w_order2", 0, 2, 0), World("w_same1", 0, 0, 0), World("w_same2", 0, 0, 0),
                  Screen("ui_b", 0), Screen("ui_neg", -3), World("w_layerneg", -1, 9, 0)});
  DrawList list;
  DrawRegistry::Collect(list);
  // World: layer, then order, then larger z (farther) first, then submission.
  // Screen: order, then submission.
  std::vector<std::string> want = {"w_layerneg", "w_far",  "w_same1", "w_same2", "w_near", "w_order2",
                                   "w_layer1",   "ui_neg", "ui_a",    "ui_b",    "ui_top"};
  // The layer outranks the order: w_layerneg has order 9 and still comes first, for its layer of
  // -1. Within layer 0 and order 0, z runs 5, 0, 0, -1, and w_order2 follows whatever its z. Ties
  // keep submission order across drawables, so ui_a from a precedes ui_b from b.
  EXPECT_EQ(Ids(list), want);
}

TEST(DrawRegistry, RegistrationIsIdempotentAndRemovalSafe) {
  FakeDrawable a({World("x", 0, 0, 0)});
  // The constructor has already added it. A second entry would show up below as two calls and two
  // commands.
  DrawRegistry::Add(&a);
  DrawRegistry::Add(nullptr);
  FakeDrawable* never = nullptr;
  DrawRegistry::Remove(never);
  DrawList list;
  DrawRegistry::Collect(list);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(list.commands().size(), 1u);
}

TEST(DrawRegistry, DrawableRemovedDuringCollectIsSkipped) {
  // Held by a raw pointer because the hook deletes it halfway through; a local object would be
  // destroyed a second time at the end of the scope.
  auto* victim = new FakeDrawable({World("victim", 0, 0, 0)});
  FakeDrawable killer({World("killer", 0, 0, 0)});
  // Move the victim behind the killer, so it is collected after the killer ran.
  DrawRegistry::Remove(victim);
  DrawRegistry::Add(victim);
  killer.onCollect = [&] {
    delete victim;  // removes itself from the registry
    victim = nullptr;
  };
  DrawList list;
  // The victim is freed while this call is walking the registry. Collect has to notice the
  // removal, or it would make a virtual call on a deleted object.
  DrawRegistry::Collect(list);
  EXPECT_EQ(Ids(list), std::vector<std::string>{"killer"});
  // The next frame is unaffected.
  killer.onCollect = nullptr;
  list.Clear();
  DrawRegistry::Collect(list);
  EXPECT_EQ(Ids(list), std::vector<std::string>{"killer"});
}

TEST(DrawRegistry, ComingAndGoingKeepsTheOthersInRegistrationOrder) {
  // Whatever the mix of adds and removes (pooled sprites come and go by the hundred), the registry
  // collects as a plain list would that appends on add and erases on remove.
  constexpr size_t kCount = 300;
  std::vector<std::string> names;
  // When these are destroyed at the end, some have already been taken out by the loop, so Remove
  // must also accept a drawable that is not registered.
  std::vector<std::unique_ptr<FakeDrawable>> all;
  std::vector<Drawable*> model;
  for (size_t i = 0; i < kCount; ++i) {
    names.push_back("d" + std::to_string(i));
    all.push_back(std::make_unique<FakeDrawable>(std::vector<DrawCmd>{World(names[i].c_str(), 0, 0, 0)}));
    model.push_back(all[i].get());
  }
  // Turns the model's pointers back into names by a linear search for each one. That is slow for
  // 300 objects, which is why the loop below compares only now and then.
  auto expected = [&] {
    std::vector<std::string> ids;
    for (Drawable* d : model)
      for (size_t i = 0; i < kCount; ++i)
        if (all[i].get() == d) ids.push_back(names[i]);
    return ids;
  };
  uint32_t seed = 7;
  for (int op = 0; op < 3000; ++op) {
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same sequence on
    // every run, so a failure can be repeated.
    seed = seed * 1664525u + 1013904223u;
    // The lowest bits of this kind of generator repeat after very short periods, so they are
    // shifted away before the remainder is taken.
    Drawable* d = all[(seed >> 8) % kCount].get();
    // Each round toggles one drawable: present means remove, absent means add. A returning
    // drawable goes to the end of the model, not back to its old place.
    if (auto at = std::find(model.begin(), model.end(), d); at != model.end()) {
      model.erase(at);
      DrawRegistry::Remove(d);
    } else {
      model.push_back(d);
      DrawRegistry::Add(d);
    }
    if (op % 97 == 0) {
      DrawList list;
      DrawRegistry::Collect(list);
      ASSERT_EQ(Ids(list), expected()) << "after " << op << " changes";
    }
  }
  // Compares the raw list too, so removals may leave no empty slots behind once the loop is done.
  EXPECT_EQ(DrawRegistry::all(), model);

  // Taken out and put back by one collected before it, it sits out that collection and comes last.
  ASSERT_GE(model.size(), 3u);
  auto* first = static_cast<FakeDrawable*>(model[0]);
  Drawable* moved = model[1];
  first->onCollect = [&] {
    DrawRegistry::Remove(moved);
    DrawRegistry::Add(moved);
  };
  // Taken out of the model now and pushed back only after the first comparison, because that
  // collection must leave it out even though it is registered again by then.
  model.erase(model.begin() + 1);
  DrawList list;
  DrawRegistry::Collect(list);
  EXPECT_EQ(Ids(list), expected());
  // Left in place, the hook would take moved out again during the second collection and it would
  // be missing there as well.
  first->onCollect = nullptr;
  model.push_back(moved);
  list.Clear();
  DrawRegistry::Collect(list);
  EXPECT_EQ(Ids(list), expected());
}

// Compares addresses and never dereferences d, so it can also be asked about a component that has
// just been destroyed.
bool Registered(Drawable* d) {
  for (Drawable* x : DrawRegistry::all())
    if (x == d) return true;
  return false;
}

TEST(SpriteRenderer, RegistersOnlyWhileActiveAndEnabled) {
  Engine engine;
  GameObject* parent = engine.scene().CreateObject("parent");
  GameObject* go = engine.scene().CreateObject("sprite", &parent->transform());
  auto* sr = go->AddComponent<SpriteRenderer>("ball_white");
  EXPECT_TRUE(Registered(sr));
  sr->setEnabled(false);
  EXPECT_FALSE(Registered(sr));
  sr->setEnabled(true);
  EXPECT_TRUE(Registered(sr));
  // The component's own enabled flag stays true here; an inactive ancestor alone is enough to
  // unregister it.
  parent->SetActive(false);
  EXPECT_FALSE(Registered(sr));
  parent->SetActive(true);
  EXPECT_TRUE(Registered(sr));
  engine.scene().DestroyImmediate(go);
  EXPECT_FALSE(Registered(sr));
  // Also fails if a drawable from an earlier test was left behind.
  EXPECT_TRUE(DrawRegistry::all().empty());
}

TEST(SpriteRenderer, EmitsItsWorldPose) {
  Engine engine;
  GameObject* parent = engine.scene().CreateObject("parent");
  parent->transform().setLocalScale({2, 3, 1});
  parent->transform().setLocalRotation(90);
  GameObject* go = engine.scene().CreateObject("sprite", &parent->transform());
  go->transform().setLocalPosition({1, 0, 4});
  go->transform().setLocalScale({-1, 1, 1});
  auto* sr = go->AddComponent<SpriteRenderer>("peg");
  sr->setSize({0.5f, 0.25f});
  sr->setColor({1, 0, 0, 0.5f});
  sr->setSortingLayer(2);
  sr->setSortingOrder(7);
  sr->setFillMethod(FillMethod::Vertical);
  sr->setFillAmount(1.5f);  // clamped

  DrawList list;
  // Called directly rather than through Collect, so the list holds this sprite's output alone.
  sr->CollectDraws(list);
  ASSERT_EQ(list.commands().size(), 1u);
  const DrawCmd& c = list.commands()[0];
  EXPECT_EQ(c.space, DrawSpace::World);
  EXPECT_EQ(c.look, "peg");
  EXPECT_NEAR(c.center.x, 0, 1e-4);  // (1, 0) scaled by 2 then turned 90 degrees
  EXPECT_NEAR(c.center.y, 2, 1e-4);
  EXPECT_FLOAT_EQ(c.z, 4);
  EXPECT_NEAR(c.rotation, 90, 1e-4);
  // Size times own scale times parent scale: 0.5 * -1 * 2 = -1 across, and 0.25 * 1 * 3 = 0.75 up.
  // The sign is kept so that the drawing side can mirror the picture.
  EXPECT_FLOAT_EQ(c.size.x, -1.0f);  // mirrored by the negative scale
  EXPECT_FLOAT_EQ(c.size.y, 0.75f);
  EXPECT_EQ(c.sortingLayer, 2);
  EXPECT_EQ(c.sortingOrder, 7);
  EXPECT_EQ(c.color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(c.fill, FillMethod::Vertical);
  EXPECT_FLOAT_EQ(c.fillAmount, 1.0f);

  // The bounds stay positive although the emitted width is -1.
  Rect b = sr->bounds();  // turned 90 degrees: width and height swap
  EXPECT_NEAR(b.width, 0.75f, 1e-4);
  EXPECT_NEAR(b.height, 1.0f, 1e-4);
}

TEST(WorldText, EmitsTextInWorldUnitsScaled) {
  Engine engine;
  GameObject* go = engine.scene().CreateObject("label");
  go->transform().setPosition({3, -1, 0});
  go->transform().setLocalScale({2, 2, 1});
  auto* t = go->AddComponent<WorldText>("+5");
  t->setFontSize(0.4f);
  t->setAlign(TextAnchor::LowerLeft);
  EXPECT_TRUE(Registered(t));

  DrawList list;
  DrawRegistry::Collect(list);
  ASSERT_EQ(list.commands().size(), 1u);
  const DrawCmd& c = list.commands()[0];
  EXPECT_EQ(c.text, "+5");
  // The font size follows the object's scale: 0.4 * 2.
  EXPECT_FLOAT_EQ(c.fontSize, 0.8f);
  EXPECT_EQ(c.align, TextAnchor::LowerLeft);
  EXPECT_FALSE(c.wrap);  // no box
  EXPECT_EQ(c.center, (Vec2{3, -1}));

  t->setText("");
  list.Clear();
  DrawRegistry::Collect(list);
  EXPECT_TRUE(list.commands().empty());
}

}  // namespace
}  // namespace platform
