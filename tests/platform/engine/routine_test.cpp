#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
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

}  // namespace
