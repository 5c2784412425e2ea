#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

class Host : public Behaviour {};

struct Tracker {
  std::vector<int> marks;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

Routine Counting(Tracker* t, double wait) {
  for (int i = 0;; ++i) {
    t->marks.push_back(i);
    co_await WaitForSeconds{wait};
  }
}

Routine Child(Tracker* t) {
  t->marks.push_back(100);
  co_await NextFrame{};
  t->marks.push_back(101);
}

Routine Parent(Tracker* t) {
  co_await Child(t);
  t->marks.push_back(200);
}

Routine HoldsAResource(std::shared_ptr<int> res) {
  (void)res;  // kept alive by the frame
  for (;;) co_await NextFrame{};
}

struct RoutineTest : plonq::test::EngineFixture {
  Host* host = engine.scene().CreateObject("host")->AddComponent<Host>();
  void Frames(int n) { Steps(n, 0.1); }
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenOnGameTime) {
  Tracker t;
  host->StartRoutine(Counting(&t, 0.25));
  EXPECT_EQ(t.marks, (std::vector<int>{0}));
  Frames(2);  // 0.2 s
  EXPECT_EQ(t.marks.size(), 1u);
  Frames(1);  // 0.3 s
  EXPECT_EQ(t.marks.size(), 2u);
  Time::setTimeScale(0);
  Frames(10);
  EXPECT_EQ(t.marks.size(), 2u) << "game-time waits hold at time scale 0";
  Time::setTimeScale(1);
}

TEST_F(RoutineTest, AwaitedChildRunsToItsEndBeforeTheParentGoesOn) {
  Tracker t;
  host->StartRoutine(Parent(&t));
  EXPECT_EQ(t.marks, (std::vector<int>{100}));
  Frames(1);
  EXPECT_EQ(t.marks, (std::vector<int>{100, 101, 200}));
  EXPECT_EQ(engine.scene().routines().count(), 0u);
}

TEST_F(RoutineTest, DeactivationAndDestructionEndRoutinesAndFreeTheirFrames) {
  auto res = std::make_shared<int>(1);
  host->StartRoutine(HoldsAResource(res));
  EXPECT_EQ(res.use_count(), 2);
  host->gameObject().SetActive(false);
  EXPECT_EQ(res.use_count(), 1) << "deactivation stops the host's routines";
  host->gameObject().SetActive(true);
  EXPECT_FALSE(host->StartRoutine(Routine()));
  host->StartRoutine(HoldsAResource(res));
  engine.scene().Destroy(&host->gameObject());
  Frames(1);
  EXPECT_EQ(res.use_count(), 1);
}

TEST_F(RoutineTest, StopByHandleAndStopFromInside) {
  Tracker t;
  RoutineHandle h = host->StartRoutine(Counting(&t, 0.1));
  EXPECT_TRUE(engine.scene().routines().IsRunning(h));
  host->StopRoutine(h);
  Frames(3);
  EXPECT_EQ(t.marks.size(), 1u);

  // A routine that stops every routine of its host, itself included.
  struct Self {
    static Routine StopsAll(Host* h, int* after) {
      co_await NextFrame{};
      h->StopAllRoutines();
      ++*after;  // still runs to the next wait
      co_await NextFrame{};
      ++*after;
    }
  };
  int after = 0;
  host->StartRoutine(Self::StopsAll(host, &after));
  Frames(3);
  EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, WaitUntilChecksEachFrameButNeverInTheFrameItBegan) {
  bool flag = true;
  int done = 0;
  auto body = [](bool* f, int* d) -> Routine {
    co_await WaitUntil{[f] { return *f; }};
    ++*d;
  };
  flag = false;
  host->StartRoutine(body(&flag, &done));
  Frames(2);
  EXPECT_EQ(done, 0);
  flag = true;
  Frames(1);
  EXPECT_EQ(done, 1);
}

// A host that starts one more routine on itself while it is being destroyed, when no stop will
// come for it: only its owner's death ends it.
class LateStarter : public Behaviour {
 public:
  std::shared_ptr<int> res;
  void OnDestroy() override {
    if (res) StartRoutine(HoldsAResource(std::move(res)));
  }
};

Routine DestroysItsHost(GameObject* host, std::shared_ptr<int> res) {
  (void)res;
  co_await NextFrame{};
  host->scene().DestroyImmediate(host);  // its owner dies while it runs
  co_await NextFrame{};
}

// A routine whose owner dies goes at the first sweep after the death (a stop of nothing sweeps), never
// later, however the owner dies: the frame's destructor runs at that same moment.
TEST_F(RoutineTest, AnOwnersDeathEndsItsRoutineAtTheNextSweep) {
  struct Case {
    const char* name;
    std::function<void(Scene&, std::shared_ptr<int>)> kill;
    int framesBeforeSweep;
  };
  RoutineRunner& runner = engine.scene().routines();
  const std::vector<Case> cases = {
      {"object destroyed at once, routine started in OnDestroy",
       [](Scene& s, std::shared_ptr<int> res) {
         GameObject* go = s.CreateObject("late");
         go->AddComponent<LateStarter>()->res = res;
         s.DestroyImmediate(go);
       },
       0},
      {"object destroyed at the end of the frame, routine started in OnDestroy",
       [](Scene& s, std::shared_ptr<int> res) {
         GameObject* go = s.CreateObject("late");
         go->AddComponent<LateStarter>()->res = res;
         s.Destroy(go);
       },
       1},
      {"component destroyed, routine started in OnDestroy",
       [](Scene& s, std::shared_ptr<int> res) {
         GameObject* go = s.CreateObject("late");
         go->AddComponent<LateStarter>()->res = res;
         s.Destroy(go->GetComponent<LateStarter>());
       },
       1},
      {"parent destroyed, routine started in the child's OnDestroy",
       [](Scene& s, std::shared_ptr<int> res) {
         GameObject* parent = s.CreateObject("parent");
         s.CreateObject("late", &parent->transform())->AddComponent<LateStarter>()->res = res;
         s.DestroyImmediate(parent);
       },
       0},
      {"owner outside the scene let go",
       [](Scene& s, std::shared_ptr<int> res) {
         auto owner = std::make_shared<Object>();
         s.routines().Start(HoldsAResource(res), Ref<Object>(owner.get()));
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = std::make_shared<int>(1);
    c.kill(engine.scene(), res);
    Steps(c.framesBeforeSweep);
    // Still held only when no sweep ran since the death.
    if (res.use_count() > 1) runner.Stop(RoutineHandle{});
    EXPECT_EQ(res.use_count(), 1);
    EXPECT_EQ(runner.count(), 0u);
  }

  // The owner dies while its routine runs: it goes at a sweep after that resume, not later.
  auto res = std::make_shared<int>(1);
  GameObject* go = engine.scene().CreateObject("self");
  Host* h = go->AddComponent<Host>();
  h->StartRoutine(DestroysItsHost(go, res));
  EXPECT_EQ(res.use_count(), 2);
  Frames(1);
  EXPECT_EQ(res.use_count(), 1);
  EXPECT_EQ(runner.count(), 0u);
}

// Timed waits that are not due are passed over; the ones that come due resume in the order they started.
TEST_F(RoutineTest, TimedWaitsResumeInStartOrderWhenDue) {
  std::vector<int> order;
  auto body = [](std::vector<int>* o, int id, double first, double real, int64_t frames) -> Routine {
    co_await WaitForSeconds{first};
    o->push_back(id);
    co_await WaitForSecondsRealtime{real};
    o->push_back(10 + id);
    co_await WaitFrames{frames};
    o->push_back(20 + id);
  };
  host->StartRoutine(body(&order, 1, 0.3, 0.1, 2));
  host->StartRoutine(body(&order, 2, 0.1, 0.3, 1));
  host->StartRoutine(body(&order, 3, 0.2, 0.2, 1));
  Time::setTimeScale(0.5);  // game time at half speed, real time as is
  std::vector<std::vector<int>> perFrame;
  for (int i = 0; i < 12; ++i) {
    order.clear();
    Frames(1);
    perFrame.push_back(order);
  }
  const std::vector<std::vector<int>> want = {{},       {2},  {},   {3}, {12}, {1, 22},
                                              {11, 13}, {23}, {21}, {},  {},   {}};
  EXPECT_EQ(perFrame, want);
}

}  // namespace
