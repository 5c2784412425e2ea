/*
 * Checks that transforms report the right world pose, order and active state however the hierarchy
 * is changed. World values, version and active state are kept between changes, so the later tests
 * compare what is kept with an answer worked out afresh by walking the parents. They share one
 * hierarchy, a chain of four with a separate root beside it, and follow one pattern: read so that
 * values are kept, make a change, then compare every transform. The last tests look at the calls a
 * change sends out, to transform listeners and to enable and disable handlers, which may
 * themselves move objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"

using namespace platform;

namespace {

// The tolerance is absolute because turning by 45 or 90 degrees in floats leaves small residues
// where the exact answer is a whole number.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(TransformTest, WorldPoseComposesTranslationRotationAndScale) {
  Engine engine;
  GameObject* p = engine.scene().CreateObject("p");
  GameObject* c = engine.scene().CreateObject("c", &p->transform());
  p->transform().setLocalPosition({10, 0, 1});
  p->transform().setLocalRotation(90);
  p->transform().setLocalScale({2, 2, 1});
  c->transform().setLocalPosition({1, 0, 2});
  // The child's (1, 0) is scaled to (2, 0), turned to (0, 2) and moved to (10, 2). The z values
  // only add: 2 + 1 = 3.
  ExpectNear(c->transform().position(), {10, 2, 3});
  EXPECT_NEAR(c->transform().rotation(), 90, 1e-4);
  ExpectNear(c->transform().lossyScale(), {2, 2, 1});
  ExpectNear(c->transform().InverseTransformPoint({10, 2, 3}), {0, 0, 0});
}

TEST(TransformTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
  Engine engine;
  GameObject* a = engine.scene().CreateObject("a");
  GameObject* b = engine.scene().CreateObject("b");
  GameObject* x = engine.scene().CreateObject("x");
  b->transform().setLocalPosition({5, 5, 0});
  b->transform().setLocalRotation(45);
  x->transform().setLocalPosition({1, 2, 0});
  x->transform().SetParent(&b->transform());
  // Keeping the world pose is the default, so x's local rotation has to become -45 to cancel the
  // new parent's 45.
  ExpectNear(x->transform().position(), {1, 2, 0});
  EXPECT_NEAR(x->transform().rotation(), 0, 1e-4);
  x->transform().SetParent(&a->transform(), false);
  // The parent a was never moved, so under it local and world positions are the same numbers.
  ExpectNear(x->transform().position(), x->transform().localPosition());
  // A cycle is refused.
  a->transform().SetParent(&x->transform());
  // x is already a child of a, so putting a under x would close a loop and a walk up the parents
  // would never end. The call leaves a as a root.
  EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST(TransformTest, SiblingOrderAndPathFind) {
  Engine engine;
  GameObject* root = engine.scene().CreateObject("root");
  GameObject* a = engine.scene().CreateObject("a", &root->transform());
  GameObject* b = engine.scene().CreateObject("b", &root->transform());
  engine.scene().CreateObject("leaf", &b->transform());
  EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
  b->transform().SetAsFirstSibling();
  EXPECT_EQ(root->transform().GetChild(0), &b->transform());
  EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
  // A transform's path starts with its children, while the scene's path below starts with the name
  // of a root.
  ASSERT_NE(root->transform().Find("b/leaf"), nullptr);
  EXPECT_EQ(root->transform().Find("b/none"), nullptr);
  EXPECT_EQ(engine.scene().Find("root/b/leaf")->name(), "leaf");
}

TEST(TransformTest, ReparentUnderInactiveParentDisables) {
  Engine engine;
  GameObject* off = engine.scene().CreateObject("off");
  off->SetActive(false);
  GameObject* x = engine.scene().CreateObject("x");
  EXPECT_TRUE(x->activeInHierarchy());
  x->transform().SetParent(&off->transform());
  // The combined state has to follow the new parents although nothing called SetActive on x.
  EXPECT_FALSE(x->activeInHierarchy());
}

// World values are kept between changes. Each write below must reach every transform it moves: the
// kept values equal those folded afresh from the local values, root to leaf.
struct Chain {
  // Members initialise in the order they are declared, and that order matters here: Make needs the
  // engine, and each transform needs its parent already made.
  Engine engine;
  Transform* root = Make("root", nullptr, {1, 2, 0.5f}, 30, {2, 1, 1});
  Transform* mid = Make("mid", root, {3, -1, 1}, -50, {0.5f, 1.5f, 1});
  Transform* leaf = Make("leaf", mid, {-2, 4, 2}, 10, {1, 2, 1});
  Transform* tip = Make("tip", leaf, {0.5f, 0.25f, 0}, 75, {1, 1, 1});
  Transform* other = Make("other", nullptr, {-4, 7, 3}, 120, {3, 3, 1});

  Transform* Make(const char* name, Transform* parent, Vec3 p, float r, Vec3 s) {
    Transform& t = engine.scene().CreateObject(name, parent)->transform();
    t.setLocalPosition(p);
    t.setLocalRotation(r);
    t.setLocalScale(s);
    return &t;
  }
  // Gives every transform something kept before a change is made. Without these reads, a write
  // that failed to reach a descendant could go unseen, because the first read would work the value
  // out afresh anyway.
  void ReadAll() {
    for (Transform* t : {root, mid, leaf, tip, other}) {
      (void)t->position();
      (void)t->localToWorld();
      (void)t->rotation();
    }
  }
};

struct Folded {
  Affine2 world;
  Vec3 position;
  float rotation;
};

// Recurses to the root and combines on the way back, relying on local values alone. Heights and
// angles are plain sums: in the untouched chain the tip's rotation is 30 - 50 + 10 + 75 = 65 and
// its z is 0.5 + 1 + 2 + 0 = 3.5.
Folded Fold(const Transform& t) {
  auto local = [](const Transform& x) {
    return Affine2::TRS(x.localPosition().xy(), x.localRotation(), x.localScale().xy());
  };
  if (!t.parent())
    return {local(t), {t.localPosition().xy(), t.localPosition().z + 0.0f}, t.localRotation() + 0.0f};
  Folded up = Fold(*t.parent());
  // The parent's matrix stands on the left so that the local one is applied first. The position
  // goes through the parent's matrix only, since a transform's own turn and scale do not move its
  // origin.
  return {up.world * local(t),
          {up.world.Apply(t.localPosition().xy()), t.localPosition().z + up.position.z},
          t.localRotation() + up.rotation};
}

void ExpectKeptEqualsFolded(const Transform& t, const std::string& what) {
  SCOPED_TRACE(what + ", " + t.gameObject().name());
  const Folded f = Fold(t);
  const Affine2 w = t.localToWorld();
  for (auto [kept, fresh] : {std::pair{w.a, f.world.a},
                             {w.b, f.world.b},
                             {w.c, f.world.c},
                             {w.d, f.world.d},
                             {w.tx, f.world.tx},
                             {w.ty, f.world.ty}})
    EXPECT_FLOAT_EQ(kept, fresh);
  const Vec3 p = t.position();
  EXPECT_FLOAT_EQ(p.x, f.position.x);
  EXPECT_FLOAT_EQ(p.y, f.position.y);
  EXPECT_FLOAT_EQ(p.z, f.position.z);
  // Angles are compared as unwrapped sums: with the middle turned to 95 the tip must read 30 + 95
  // + 10 + 75 = 210, not -150.
  EXPECT_FLOAT_EQ(t.rotation(), f.rotation);
}

TEST(TransformTest, KeptWorldValuesFollowEveryWriteThatMovesThem) {
  const std::vector<std::pair<std::string, std::function<void(Chain&)>>> writes = {
      {"own local position",
       [](Chain& c) {
         c.leaf->setLocalPosition({7, 8, 9});
       }},
      {"own local rotation", [](Chain& c) { c.leaf->setLocalRotation(-33); }},
      {"own local scale",
       [](Chain& c) {
         c.leaf->setLocalScale({0.25f, 4, 1});
       }},
      {"own world position",
       [](Chain& c) {
         // The expected pose is folded from local values, so this row passes only if the world
         // position is also stored back as a local one.
         c.leaf->setPosition({-6, 2, 1});
       }},
      {"own world rotation", [](Chain& c) { c.leaf->setRotation(200); }},
      {"parent's position",
       [](Chain& c) {
         c.mid->setLocalPosition({0, 9, 0});
       }},
      {"parent's rotation", [](Chain& c) { c.mid->setLocalRotation(95); }},
      {"parent's scale",
       [](Chain& c) {
         c.mid->setLocalScale({3, 0.5f, 1});
       }},
      {"grandparent's rotation", [](Chain& c) { c.root->setLocalRotation(-140); }},
      {"new parent, world pose kept", [](Chain& c) { c.leaf->SetParent(c.other, true); }},
      {"new parent, local pose kept", [](Chain& c) { c.leaf->SetParent(c.other, false); }},
      {"made a root", [](Chain& c) { c.leaf->SetParent(nullptr, false); }},
      {"parent moved under another", [](Chain& c) { c.mid->SetParent(c.other, false); }},
      {"grandparent, then parent after only the parent was read",
       [](Chain& c) {
         // Moving the root puts everything below it out of date, and the read then asks for the
         // middle alone. The turn that follows must still reach the leaf and the tip, which nobody
         // has read since the first change.
         c.root->setLocalPosition({5, 5, 5});
         (void)c.mid->position();
         c.mid->setLocalRotation(12);
       }},
      {"two changes before a read", [](Chain& c) {
         // The root moves while the middle is already out of date, and the single read afterwards
         // must show both changes.
         c.mid->setLocalScale({2, 2, 1});
         c.root->setLocalPosition({-1, -1, 0});
       }}};
  for (const auto& [what, write] : writes) {
    Chain c;
    c.ReadAll();
    write(c);
    // All five are compared, so a write that spoils a transform it should not touch fails as well.
    for (const Transform* t : {c.root, c.mid, c.leaf, c.tip, c.other}) ExpectKeptEqualsFolded(*t, what);
  }
}

// The version and the active state are kept too. After each change below, every transform's version
// moves exactly when it or an ancestor changed, and the kept active state equals a walk up the
// parents. Reads between the changes leave some kept values fresh and others stale.
bool WalkedActive(const Transform& t) {
  // The walk starts at t itself, so its own flag counts along with those of its ancestors.
  for (const Transform* x = &t; x; x = x->parent())
    if (!x->gameObject().activeSelf()) return false;
  return true;
}

TEST(TransformTest, KeptVersionAndActiveStateFollowEveryChange) {
  struct Row {
    std::string what;
    std::function<void(Chain&)> change;
    // The version follows writes, not values. Making the leaf a root with its world pose kept
    // still moves it, and so does sending the middle to the last place when it is the root's only
    // child. Activation alone leaves it as it was, hence the empty lists below.
    std::vector<std::string> moved;  // the transforms whose version must change
  };
  const std::vector<Row> rows = {
      {"own position",
       [](Chain& c) {
         c.leaf->setLocalPosition({7, 8, 9});
       },
       {"leaf", "tip"}},
      {"parent's scale",
       [](Chain& c) {
         c.mid->setLocalScale({3, 0.5f, 1});
       },
       {"mid", "leaf", "tip"}},
      {"root's rotation after a read of the middle only",
       [](Chain& c) {
         c.root->setLocalRotation(-140);
         (void)c.mid->version();
         // The leaf is written while the root's turn has been read only as far as the middle; the
         // tip must still differ from its version before both changes.
         c.leaf->setLocalScale({2, 2, 1});
       },
       {"root", "mid", "leaf", "tip"}},
      {"a read of the tip, then its grandparent moves",
       [](Chain& c) {
         (void)c.tip->version();
         c.mid->setLocalPosition({0, 1, 0});
       },
       {"mid", "leaf", "tip"}},
      {"new parent", [](Chain& c) { c.leaf->SetParent(c.other, false); }, {"leaf", "tip"}},
      {"made a root", [](Chain& c) { c.leaf->SetParent(nullptr, true); }, {"leaf", "tip"}},
      {"parent moved under another",
       [](Chain& c) { c.mid->SetParent(c.other, true); },
       {"mid", "leaf", "tip"}},
      {"sibling order", [](Chain& c) { c.mid->SetAsLastSibling(); }, {"mid", "leaf", "tip"}},
      {"the middle deactivated", [](Chain& c) { c.mid->gameObject().SetActive(false); }, {}},
      {"the root off, the middle off, the root on",
       [](Chain& c) {
         c.root->gameObject().SetActive(false);
         c.mid->gameObject().SetActive(false);
         // Only the root comes back. The middle's own flag is still off, so the middle, leaf and
         // tip must stay inactive.
         c.root->gameObject().SetActive(true);
       },
       {}},
      {"moved under an inactive parent",
       [](Chain& c) {
         c.other->gameObject().SetActive(false);
         // The leaf's own flag stays on, yet it and the tip must read inactive under the new
         // parent.
         c.leaf->SetParent(c.other, false);
       },
       {"leaf", "tip"}},
      {"taken from under an inactive parent",
       [](Chain& c) {
         c.mid->gameObject().SetActive(false);
         // The opposite move: the leaf was inactive only through the middle, so under an active
         // root it reads active again.
         c.leaf->SetParent(c.other, true);
       },
       {"leaf", "tip"}},
      {"an inactive branch made a root",
       [](Chain& c) {
         c.root->gameObject().SetActive(false);
         c.leaf->SetParent(nullptr, false);
       },
       {"leaf", "tip"}},
      {"deactivated, then moved under an active parent",
       [](Chain& c) {
         c.leaf->gameObject().SetActive(false);
         // Here the leaf's own flag is off, so an active parent must not bring it or the tip back.
         c.leaf->SetParent(c.other, false);
       },
       {"leaf", "tip"}},
      {"a child made under an inactive parent",
       [](Chain& c) {
         c.leaf->gameObject().SetActive(false);
         Transform* late = c.Make("late", c.leaf, {}, 0, {1, 1, 1});
         // The new object is not in the list compared after the change, so it is checked here. Its
         // first state has to come from its parents and not start out as active.
         EXPECT_EQ(late->gameObject().activeInHierarchy(), WalkedActive(*late));
         EXPECT_FALSE(late->gameObject().activeInHierarchy());
       },
       {}},
      {"an inactive parent's branch destroyed",
       [](Chain& c) {
         c.root->gameObject().SetActive(false);
         c.engine.scene().DestroyImmediate(&c.leaf->gameObject());
       },
       {"leaf", "tip"}},
  };
  // A listener that has read the version is told of every change that moves it.
  struct Told final : TransformListener {
    int count = 0;
    void TransformChanged(Transform&) override { ++count; }
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Chain c;
    c.ReadAll();
    const std::vector<Transform*> all = {c.root, c.mid, c.leaf, c.tip, c.other};
    // Sized once and never grown, because the transforms keep pointers to the elements.
    std::vector<Told> told(all.size());
    std::vector<uint64_t> before;
    for (size_t i = 0; i < all.size(); ++i) {
      all[i]->setListener(&told[i]);
      // This read does two jobs: it is the baseline for the comparison, and it is what entitles
      // the listener to hear of the next change.
      before.push_back(all[i]->version());
    }
    row.change(c);
    for (size_t i = 0; i < all.size(); ++i) {
      const Transform& t = *all[i];
      const std::string& name = t.gameObject().name();
      const bool mustMove = std::find(row.moved.begin(), row.moved.end(), name) != row.moved.end();
      EXPECT_EQ(t.version() != before[i], mustMove) << name;
      if (mustMove) {
        // At least one call, not exactly one, since a row may make several changes that reach the
        // same transform.
        EXPECT_GE(told[i].count, 1) << name;
      }
      EXPECT_EQ(t.gameObject().activeInHierarchy(), WalkedActive(t)) << name;
    }
    // The listeners are declared after the chain and so die before it; cleared here, they cannot
    // be called while the engine is torn down.
    for (Transform* t : all) t->setListener(nullptr);
  }
}

// A listener that read the version hears of the next change, whether the transform is a root or
// not and whatever else was read in between.
TEST(TransformTest, AListenerHearsEveryChangeMadeAfterItReadTheVersion) {
  struct Told final : TransformListener {
    int count = 0;
    void TransformChanged(Transform&) override { ++count; }
  };
  struct Row {
    const char* what;
    std::function<Transform*(Chain&)> watched;
    std::function<void(Chain&)> change;
  };
  const std::vector<Row> rows = {
      {"a root moved", [](Chain& c) { return c.root; },
       [](Chain& c) {
         // Every round writes the same position again, and the version must still move, so setting
         // an equal value counts as a change.
         c.root->setLocalPosition({9, 9, 0});
       }},
      {"a root turned", [](Chain& c) { return c.other; }, [](Chain& c) { c.other->setLocalRotation(5); }},
      {"a leaf scaled", [](Chain& c) { return c.tip; },
       [](Chain& c) {
         c.tip->setLocalScale({2, 2, 1});
       }},
      {"a leaf's grandparent moved", [](Chain& c) { return c.tip; },
       [](Chain& c) {
         c.mid->setLocalPosition({0, 3, 0});
       }},
      {"a leaf made a root and back", [](Chain& c) { return c.tip; },
       [](Chain& c) { c.tip->SetParent(c.tip->parent() ? nullptr : c.leaf, true); }},
      {"a root put under another and back", [](Chain& c) { return c.other; },
       [](Chain& c) { c.other->SetParent(c.other->parent() ? nullptr : c.leaf, false); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Chain c;
    Transform* t = row.watched(c);
    Told told;
    t->setListener(&told);
    // Several rounds show that hearing one change does not use the listener up. In the rows that
    // switch parents, rounds 1 and 3 go one way and round 2 goes back.
    for (int round = 1; round <= 3; ++round) {
      (void)t->version();  // nothing else is read: no pose, no world matrix
      const uint64_t before = t->version();
      row.change(c);
      EXPECT_NE(t->version(), before) << "round " << round;
      EXPECT_GE(told.count, round) << "round " << round;
      // Drops extra calls so they cannot count towards a later round: if round 1 made three calls
      // the count returns to 1, and round 2 still needs a new one to reach 2.
      told.count = round;
    }
    t->setListener(nullptr);
  }
}

// Handlers see the hierarchy as it now is: during the disable calls of a deactivation (children in
// order, each before its parent) every object below reads inactive, during the enable calls of an activation
// every one reads active, and one that moves another object mid-walk finds that object's state already
// updated.
TEST(TransformTest, HandlersReadTheNewActiveStateDuringTheWalk) {
  // The handlers may be empty, during setup and again at teardown, and calling an empty
  // std::function throws, so each is tested first.
  struct Reader : Behaviour {
    std::function<void()> onEnable, onDisable;
    void OnEnable() override {
      if (onEnable) onEnable();
    }
    void OnDisable() override {
      if (onDisable) onDisable();
    }
  };
  Engine engine;
  Scene& scene = engine.scene();
  GameObject* root = scene.CreateObject("root");
  GameObject* a = scene.CreateObject("a", &root->transform());
  GameObject* b = scene.CreateObject("b", &root->transform());
  GameObject* leaf = scene.CreateObject("leaf", &b->transform());
  GameObject* away = scene.CreateObject("away");
  away->SetActive(false);
  std::vector<std::string> seen;
  // Records all five objects on every call, so one entry shows the whole hierarchy as that handler
  // saw it, and checks each state against the walk up the parents at that moment.
  auto note = [&](const char* who) {
    for (GameObject* g : {root, a, b, leaf, away}) {
      EXPECT_EQ(g->activeInHierarchy(), WalkedActive(g->transform())) << who << " reading " << g->name();
      seen.push_back(std::string(who) + ":" + g->name() + "=" + (g->activeInHierarchy() ? "1" : "0"));
    }
  };
  Reader* ra = a->AddComponent<Reader>();
  Reader* rl = leaf->AddComponent<Reader>();
  engine.Step(1.0 / 60);
  // Set only after the first frame, so the enable calls made during setup leave nothing in the
  // record.
  ra->onDisable = [&] { note("a.off"); };
  rl->onDisable = [&] { note("leaf.off"); };
  // On the way back up, the first handler moves the leaf away, under an inactive object.
  ra->onEnable = [&] {
    note("a.on");
    // The activation of the root is still under way and has not yet reached the leaf, which now
    // sits under an inactive object.
    leaf->transform().SetParent(&away->transform(), false);
    note("a.on, leaf moved");
  };
  rl->onEnable = [&] { note("leaf.on"); };
  root->SetActive(false);
  root->SetActive(true);
  // There is no leaf.on entry: the leaf was moved away before its turn, so its enable handler must
  // not run. Nor is there a second leaf.off, since it had not been enabled again.
  const std::vector<std::string> want = {"a.off:root=0",
                                         "a.off:a=0",
                                         "a.off:b=0",
                                         "a.off:leaf=0",
                                         "a.off:away=0",
                                         "leaf.off:root=0",
                                         "leaf.off:a=0",
                                         "leaf.off:b=0",
                                         "leaf.off:leaf=0",
                                         "leaf.off:away=0",
                                         "a.on:root=1",
                                         "a.on:a=1",
                                         "a.on:b=1",
                                         "a.on:leaf=1",
                                         "a.on:away=0",
                                         "a.on, leaf moved:root=1",
                                         "a.on, leaf moved:a=1",
                                         "a.on, leaf moved:b=1",
                                         "a.on, leaf moved:leaf=0",
                                         "a.on, leaf moved:away=0"};
  EXPECT_EQ(seen, want);
  // The scene's teardown disables them again, after `seen` has gone.
  ra->onDisable = rl->onDisable = nullptr;
}

}  // namespace
