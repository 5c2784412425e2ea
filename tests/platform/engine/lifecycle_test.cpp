#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tests/support/LogCapture.h"

using namespace platform;

namespace {

std::vector<std::string> g_log;

class Probe : public Behaviour {
 public:
  explicit Probe(std::string n) : n_(std::move(n)) {}
  void Awake() override { g_log.push_back(n_ + ".Awake"); }
  void OnEnable() override { g_log.push_back(n_ + ".OnEnable"); }
  void Start() override { g_log.push_back(n_ + ".Start"); }
  void Update() override { g_log.push_back(n_ + ".Update"); }
  void OnDisable() override { g_log.push_back(n_ + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(n_ + ".OnDestroy"); }

 private:
  std::string n_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  Engine engine;
  Scene& scene = engine.scene();
};

TEST_F(LifecycleTest, BuiltSceneWakesEverythingBeforeAnyStartAndStartsBeforeFirstUpdate) {
  {
    Scene::BuildScope build(scene);
    scene.CreateObject("a")->AddComponent<Probe>("a");
    scene.CreateObject("b")->AddComponent<Probe>("b");
    EXPECT_TRUE(g_log.empty()) << "wakes wait for the end of the build";
  }
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  g_log.clear();
  engine.Step(1.0 / 60);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
  g_log.clear();
  engine.Step(1.0 / 60);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Update", "b.Update"})) << "start runs once";
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationOnly) {
  GameObject* go = scene.CreateObject("late");
  go->SetActive(false);
  go->AddComponent<Probe>("p");
  engine.Step(1.0 / 60);
  EXPECT_TRUE(g_log.empty());
  go->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable"}));
}

// Objects made asleep wake when they become active, in a build or out of one, and one destroyed
// while asleep is not looked at again (the wake walks read only the objects made asleep).
TEST_F(LifecycleTest, ObjectsMadeAsleepWakeWhenActiveAndGoWhenDestroyed) {
  GameObject* shelf = scene.CreateObject("shelf");
  shelf->SetActive(false);
  GameObject* kept = scene.CreateObject("kept", &shelf->transform());
  GameObject* gone = scene.CreateObject("gone", &shelf->transform());
  GameObject* built = nullptr;
  {
    Scene::BuildScope build(scene);
    built = scene.CreateObject("built");
    EXPECT_FALSE(built->awake());
  }
  EXPECT_TRUE(built->awake());
  EXPECT_FALSE(kept->awake());
  scene.Destroy(gone);
  engine.Step(1.0 / 60);
  {
    // Made asleep and woken again with the shelf, inside one build.
    Scene::BuildScope build(scene);
    scene.CreateObject("more", &shelf->transform());
    shelf->SetActive(true);
    EXPECT_FALSE(kept->awake());
  }
  EXPECT_TRUE(shelf->awake());
  EXPECT_TRUE(kept->awake());
  EXPECT_TRUE(scene.Find("more")->awake());
  engine.Step(1.0 / 60);
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenAndKeepsTheirOwnFlag) {
  GameObject* parent = scene.CreateObject("parent");
  GameObject* child = scene.CreateObject("child", &parent->transform());
  child->AddComponent<Probe>("c");
  engine.Step(1.0 / 60);
  g_log.clear();
  parent->SetActive(false);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable"}));
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  engine.Step(1.0 / 60);
  EXPECT_EQ(g_log.size(), 1u) << "no Update while the parent is inactive";
  parent->SetActive(true);
  EXPECT_EQ(g_log.back(), "c.OnEnable");
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwokenButNotStartedUntilEnabled) {
  GameObject* go = scene.CreateObject("x");
  auto* p = go->AddComponent<Probe>("p");
  p->setEnabled(false);  // already awake: added outside a build
  engine.Step(1.0 / 60);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable"}));
  g_log.clear();
  {
    Scene::BuildScope build(scene);
    auto* q = scene.CreateObject("y")->AddComponent<Probe>("q");
    q->setEnabled(false);
  }
  engine.Step(1.0 / 60);
  EXPECT_EQ(g_log, (std::vector<std::string>{"q.Awake"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsGoNull) {
  GameObject* parent = scene.CreateObject("parent");
  GameObject* child = scene.CreateObject("child", &parent->transform());
  child->AddComponent<Probe>("c");
  parent->AddComponent<Probe>("p");
  engine.Step(1.0 / 60);
  Ref<GameObject> ref(child);
  g_log.clear();
  scene.Destroy(parent);
  EXPECT_TRUE(g_log.empty());
  EXPECT_TRUE(ref) << "still there until the frame ends";
  engine.Step(1.0 / 60);
  // Updates of this frame skip the doomed objects; disable and destroy come at its end.
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable", "p.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(scene.objectCount(), 0u);
  EXPECT_EQ(scene.Find("child"), nullptr);
}

// A behaviour whose per-frame calls log and then run a one-off action; `late` adds a LateUpdate.
class Stepper : public Behaviour {
 public:
  Stepper(std::string n, bool late) : n_(std::move(n)), late_(late) {}
  std::function<void()> onUpdate;
  void Update() override {
    g_log.push_back(n_ + ".Update");
    if (auto fn = std::exchange(onUpdate, nullptr)) fn();
  }
  void LateUpdate() override {
    if (late_) g_log.push_back(n_ + ".Late");
  }

 private:
  std::string n_;
  bool late_;
};

// Quiet: no per-frame call of its own, so the passes drop it after one look.
class Quiet : public Behaviour {
 public:
  void Start() override { g_log.push_back("quiet.Start"); }
};

// Each pass visits its callers in attach order, and what a behaviour does to itself or to others in
// its own Update (disable, destroy, add) shows as it did when every behaviour was walked.
TEST_F(LifecycleTest, PerFrameCallsKeepAttachOrderAndFollowChangesMadeDuringThePass) {
  auto* a = scene.CreateObject("a")->AddComponent<Stepper>("a", false);
  scene.CreateObject("q")->AddComponent<Quiet>();
  auto* b = scene.CreateObject("b")->AddComponent<Stepper>("b", true);
  GameObject* cObj = scene.CreateObject("c");
  auto* c = cObj->AddComponent<Stepper>("c", true);
  engine.Step(1.0 / 60);
  EXPECT_EQ(g_log, (std::vector<std::string>{"quiet.Start", "a.Update", "b.Update", "c.Update", "b.Late",
                                             "c.Late"}));

  // a disables itself; b destroys c (later in the list) and adds d, which waits for the next frame.
  a->onUpdate = [a] { a->setEnabled(false); };
  b->onUpdate = [this, cObj] {
    scene.Destroy(cObj);
    scene.CreateObject("d")->AddComponent<Stepper>("d", true);
  };
  g_log.clear();
  engine.Step(1.0 / 60);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Update", "b.Update", "b.Late"}));
  (void)c;

  // Enabled again by another behaviour's Update, a is called from the next frame on, in its place.
  b->onUpdate = [a] { a->setEnabled(true); };
  g_log.clear();
  engine.Step(1.0 / 60);
  EXPECT_EQ(g_log, (std::vector<std::string>{"b.Update", "d.Update", "b.Late", "d.Late"}));
  g_log.clear();
  engine.Step(1.0 / 60);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Update", "b.Update", "d.Update", "b.Late", "d.Late"}));
}

// The passes list only enabled behaviours; one enabled during a pass joins it in its attach place,
// so it is called in that pass when the pass has not reached it yet, as when every behaviour was
// walked, and one that was asleep (its object inactive) picks up where it was.
TEST_F(LifecycleTest, BehavioursEnabledDuringAPassAreCalledWhenThePassHasNotReachedThem) {
  auto* a = scene.CreateObject("a")->AddComponent<Stepper>("a", false);
  GameObject* bObj = scene.CreateObject("b");
  auto* b = bObj->AddComponent<Stepper>("b", false);
  auto* c = scene.CreateObject("c")->AddComponent<Stepper>("c", false);
  engine.Step(1.0 / 60);
  b->setEnabled(false);
  bObj->SetActive(false);
  c->setEnabled(false);
  g_log.clear();
  engine.Step(1.0 / 60);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Update"}));

  // a brings back c, then b's object, then b, all later in attach order: both run in this very
  // pass, in their order.
  a->onUpdate = [b, bObj, c] {
    c->setEnabled(true);
    bObj->SetActive(true);
    b->setEnabled(true);
  };
  g_log.clear();
  engine.Step(1.0 / 60);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Update", "b.Update", "c.Update"}));

  // b puts its own object to sleep and c wakes it again: b has been passed, so it runs once, and
  // from the next frame on as before.
  b->onUpdate = [bObj] { bObj->SetActive(false); };
  c->onUpdate = [bObj] { bObj->SetActive(true); };
  g_log.clear();
  engine.Step(1.0 / 60);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Update", "b.Update", "c.Update"}));
  g_log.clear();
  engine.Step(1.0 / 60);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Update", "b.Update", "c.Update"}));
}

// Behaviours that leave the lists while a pass runs, before and after the place it has reached, in
// every mix: none is called while disabled, and each, enabled again, is called once a pass in its place.
TEST_F(LifecycleTest, BehavioursLeavingDuringAPassComeBackOnceInTheirPlace) {
  auto* a = scene.CreateObject("a")->AddComponent<Stepper>("a", false);
  auto* b = scene.CreateObject("b")->AddComponent<Stepper>("b", false);
  auto* c = scene.CreateObject("c")->AddComponent<Stepper>("c", false);
  auto* d = scene.CreateObject("d")->AddComponent<Stepper>("d", false);
  engine.Step(1.0 / 60);
  const std::vector<std::string> all = {"a.Update", "b.Update", "c.Update", "d.Update"};
  struct Case {
    const char* name;
    std::vector<Stepper*> off;  // disabled by c's Update (a and b passed, c itself, d still to come)
    std::vector<std::string> thatFrame;
  };
  const std::vector<Case> cases = {
      {"one passed", {a}, all},
      {"one passed, one to come", {a, d}, {"a.Update", "b.Update", "c.Update"}},
      {"itself and one passed", {b, c}, all},
      {"two passed, itself and one to come", {a, b, c, d}, {"a.Update", "b.Update", "c.Update"}},
      {"one to come", {d}, {"a.Update", "b.Update", "c.Update"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c->onUpdate = [&k] {
      for (Stepper* s : k.off) s->setEnabled(false);
    };
    g_log.clear();
    engine.Step(1.0 / 60);
    EXPECT_EQ(g_log, k.thatFrame);
    std::vector<std::string> rest;
    for (const std::string& n : all)
      if (std::none_of(k.off.begin(), k.off.end(),
                       [&](Stepper* s) { return n[0] == s->gameObject().name()[0]; }))
        rest.push_back(n);
    for (int i = 0; i < 2; ++i) {
      g_log.clear();
      engine.Step(1.0 / 60);
      EXPECT_EQ(g_log, rest);
    }
    for (Stepper* s : k.off) s->setEnabled(true);
    for (int i = 0; i < 2; ++i) {
      g_log.clear();
      engine.Step(1.0 / 60);
      EXPECT_EQ(g_log, all);
    }
  }
}

// However an object comes to be doomed, none of its behaviours (nor those below it, nor one added
// after the destroy was asked for) takes another per-frame call, in that frame or before it goes.
TEST_F(LifecycleTest, EveryBehaviourOfADoomedObjectStopsAtOnce) {
  struct Row {
    const char* what;
    bool duringThePass;  // asked by an earlier behaviour's Update, else between frames
    bool destroyParent;  // the parent is destroyed, else the object itself
    bool addAfterwards;  // a behaviour is added to the object once its destroy was asked for
  };
  const Row rows[] = {
      {"the object, between frames", false, false, false},
      {"the object, during the pass", true, false, false},
      {"its parent, between frames", false, true, false},
      {"its parent, during the pass", true, true, false},
      {"the object, then a behaviour added", false, false, true},
      {"its parent during the pass, then a behaviour added", true, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    g_log.clear();
    auto* first = scene.CreateObject("first")->AddComponent<Stepper>("first", false);
    GameObject* parent = scene.CreateObject("parent");
    GameObject* obj = scene.CreateObject("obj", &parent->transform());
    obj->AddComponent<Stepper>("obj", true);
    obj->AddComponent<Stepper>("obj2", true);
    engine.Step(1.0 / 60);
    auto doom = [&] {
      scene.Destroy(row.destroyParent ? parent : obj);
      if (row.addAfterwards) obj->AddComponent<Stepper>("late", true);
    };
    if (row.duringThePass)
      first->onUpdate = doom;
    else
      doom();
    g_log.clear();
    engine.Step(1.0 / 60);
    engine.Step(1.0 / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"first.Update", "first.Update"}));
    scene.DestroyImmediate(&first->gameObject());
  }
}

// An object keeps which of its components are behaviours, by place in its list. After each change of
// the list below, a deactivation and an activation still reach every live behaviour, in order.
class Plain : public Component {};

TEST_F(LifecycleTest, ActivationReachesEveryBehaviourThroughChangesOfTheComponentList) {
  struct Row {
    const char* what;
    int plainsBefore;  // plain components ahead of the first probe
    bool stripFirst;   // the first component destroyed and swept before the walk
    bool addLater;     // a plain component and a probe added after the first walk
  };
  const Row rows[] = {
      {"probes only", 0, false, false},
      {"plain components between", 2, false, false},
      {"the first component swept", 2, true, false},
      {"a probe swept from the front", 0, true, false},
      {"more added after a walk", 1, false, true},
      {"past the kept bits", 70, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    GameObject* go = scene.CreateObject("holder");
    std::vector<std::string> want;
    auto probe = [&](const std::string& name) {
      go->AddComponent<Probe>(name);
      want.push_back(name);
    };
    for (int i = 0; i < row.plainsBefore; ++i) go->AddComponent<Plain>();
    probe("a");
    go->AddComponent<Plain>();
    probe("b");
    engine.Step(1.0 / 60);
    go->SetActive(false);
    go->SetActive(true);
    if (row.stripFirst) {
      Component* first = go->components().front().get();
      if (first->AsBehaviour()) want.erase(want.begin());
      scene.Destroy(first);
      engine.Step(1.0 / 60);
    }
    if (row.addLater) {
      go->AddComponent<Plain>();
      probe("c");
    }
    g_log.clear();
    go->SetActive(false);
    go->SetActive(true);
    std::vector<std::string> got;
    for (const std::string& line : g_log)
      if (line.ends_with(".OnDisable") || line.ends_with(".OnEnable")) got.push_back(line);
    std::vector<std::string> expected;
    for (const std::string& n : want) expected.push_back(n + ".OnDisable");
    for (const std::string& n : want) expected.push_back(n + ".OnEnable");
    EXPECT_EQ(got, expected);
    scene.DestroyImmediate(go);
  }
}

class Thrower : public Behaviour {
 public:
  void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, AThrowingHookIsLoggedAndTheOthersStillRun) {
  scene.CreateObject("t")->AddComponent<Thrower>();
  scene.CreateObject("p")->AddComponent<Probe>("p");
  plonq::test::LogCapture log{Log::Level::Error};
  const std::vector<std::string>& errors = log.texts();
  engine.Step(1.0 / 60);
  log.Stop();
  EXPECT_EQ(g_log.back(), "p.Update");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(LifecycleTest, TemplatesInstantiateAwakeCopies) {
  scene.RegisterTemplate("probe", [](Scene& s, Transform* parent) {
    GameObject* go = s.CreateObject("copy", parent);
    go->AddComponent<Probe>("copy");
    return go;
  });
  GameObject* a = scene.Instantiate("probe");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(g_log, (std::vector<std::string>{"copy.Awake", "copy.OnEnable"}));
  EXPECT_EQ(scene.Instantiate("missing"), nullptr);
}

}  // namespace
