/*
 * Registers timers, steps the engine and counts how often the actions ran. The actions capture
 * counters of the test by reference, so the counters must outlive the timers. Many tests use steps
 * of 0.25 s or 0.125 s, which floating point holds exactly, so a timer falls due on a known step.
 * The last tests hand over a task instead of an action and use its coroutine frame to see whether
 * it started and when it was freed.
 */
#include "platform/timer/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/tasks/Tasks.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

class TimerTest : public plonq::test::EngineFixture {
 protected:
  GameObject* owner = engine.scene().CreateObject("owner");
};

TEST_F(TimerTest, FiresOnceAfterItsTime) {
  int calls = 0;
  auto t = Timer::Register(1.0f, [&] { ++calls; });
  EXPECT_FALSE(t->isDone());
  Steps(59);
  EXPECT_EQ(calls, 0);
  // 59 of 60 steps have passed, so one step is left. The tolerance covers the rounding of the
  // added steps.
  EXPECT_NEAR(t->GetTimeRemaining(), 1.0f / 60, 1e-4);
  Steps(1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(t->isDone());
  EXPECT_TRUE(t->isCompleted());
  Steps(120);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, LoopedTimerFiresEachPeriodUntilCancelled) {
  int calls = 0;
  // After the action come the owner, the real-time switch and the loop switch. With a null owner
  // the timer is tied to no object.
  auto t = Timer::Register(
      0.25f, [&] { ++calls; }, nullptr, false, true);
  // Each step is exactly one period long, so four steps give four calls.
  Steps(4, 0.25);
  EXPECT_EQ(calls, 4);
  t->Cancel();
  Steps(4, 0.25);
  EXPECT_EQ(calls, 4);
  EXPECT_TRUE(t->isCancelled());
}

TEST_F(TimerTest, OwnerDestroyedBeforeTheTimeMeansNeverCalled) {
  struct Case {
    const char* name;
    bool immediate;
  } cases[] = {{"deferred", false}, {"immediate", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = engine.scene().CreateObject("o");
    int calls = 0;
    auto t = Timer::Register(
        0.1f, [&] { ++calls; }, o);
    // About 0.05 s, half of the delay, so the timer is still pending when its owner goes.
    Steps(3);
    if (c.immediate)
      engine.scene().DestroyImmediate(o);
    else
      engine.scene().Destroy(o);
    Steps(30);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(t->isDone());
    EXPECT_TRUE(t->isOwnerDestroyed());
  }
}

// The caller still gets a timer to query, but it is cancelled from the start, and the refusal is
// logged once.
TEST_F(TimerTest, RegisteringOnADeadOwnerOrWithoutAnEngineGivesACancelledTimer) {
  GameObject* o = engine.scene().CreateObject("o");
  engine.scene().DestroyImmediate(o);
  int calls = 0;
  auto dead = Timer::Register(
      0, [&] { ++calls; }, o);
  EXPECT_TRUE(dead->isCancelled());
  Steps(2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(logged.size(), 1u);
}

TEST(TimerWithoutEngine, IsCancelledAndLogged) {
  // There is no fixture here, so the test captures the log itself. It stops capturing before the
  // checks and reads the texts through the reference taken earlier.
  plonq::test::LogCapture log;
  const std::vector<std::string>& logged = log.texts();
  auto t = Timer::Register(1, [] {});
  log.Stop();
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->isDone());
  EXPECT_EQ(logged.size(), 1u);
}

TEST_F(TimerTest, TimeScaleZeroHoldsGameTimersButNotRealTimeOnes) {
  int game = 0, real = 0;
  Timer::Register(0.5f, [&] { ++game; });
  Timer::Register(
      0.5f, [&] { ++real; }, nullptr, true);
  // Set after both timers were registered, so the scale counts as time passes and not at
  // registration.
  Time::setTimeScale(0);
  Steps(40);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  Time::setTimeScale(1);
  // The game timer gained nothing while the clock stood still and needs its full 0.5 s now; 31
  // steps make about 0.517 s.
  Steps(31);
  EXPECT_EQ(game, 1);
}

TEST_F(TimerTest, TimerRegisteredInsideAnActionRunsOnALaterStep) {
  std::vector<int64_t> frames;
  Timer::Register(0, [&] {
    frames.push_back(Time::frameCount());
    Timer::Register(0, [&] { frames.push_back(Time::frameCount()); });
  });
  Steps(3);
  // The inner timer has no delay at all, yet it waits for frame 2. Otherwise an action that
  // registers itself again could keep one step running without end.
  EXPECT_EQ(frames, (std::vector<int64_t>{1, 2}));
}

TEST_F(TimerTest, TimeCountsFromTheFrameAfterRegistration) {
  class Registrar : public Behaviour {
   public:
    std::vector<int64_t>* fired = nullptr;
    void Start() override {
      // Registered during frame 1's update: frame 1's time does not count.
      Timer::Register(2.0f / 60, [this] { fired->push_back(Time::frameCount()); });
    }
  };
  std::vector<int64_t> fired;
  // Assigned before the first step. The pointer is read only when the timer fires, in frame 3,
  // after frames 2 and 3 have each added 1/60 s.
  owner->AddComponent<Registrar>()->fired = &fired;
  Steps(5);
  EXPECT_EQ(fired, std::vector<int64_t>{3});
}

TEST_F(TimerTest, PauseHoldsTheRemainingTime) {
  int calls = 0;
  auto t = Timer::Register(0.5f, [&] { ++calls; });
  Steps(1, 0.25);
  t->Pause();
  Steps(4, 0.25);
  EXPECT_EQ(calls, 0);
  // The four paused steps add a full second that must not count, so one more step of 0.25 s
  // completes the 0.5 s.
  EXPECT_FLOAT_EQ(t->GetTimeElapsed(), 0.25f);
  t->Resume();
  Steps(1, 0.25);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, ActionMayCancelOtherTimersAndItself) {
  int a = 0, b = 0;
  // Declared before the action that captures them by reference. The action first runs in a step,
  // when both handles have been assigned.
  TimerHandle tb;
  TimerHandle ta = Timer::Register(
      0.25f,
      [&] {
        ++a;
        tb->Cancel();
        ta->Cancel();
      },
      nullptr, false, true);
  tb = Timer::Register(0.25f, [&] { ++b; });
  Steps(3, 0.25);
  EXPECT_EQ(a, 1);
  // Both timers are due in the same step, and the first one cancels the second before its turn.
  // The first loops, so without its own cancel it would count 3.
  EXPECT_EQ(b, 0);
}

TEST_F(TimerTest, CancelAllOfAnOwner) {
  GameObject* other = engine.scene().CreateObject("other");
  int mine = 0, theirs = 0;
  Timer::Register(
      0.1f, [&] { ++mine; }, owner);
  Timer::Register(
      0.1f, [&] { ++mine; }, owner);
  Timer::Register(
      0.1f, [&] { ++theirs; }, other);
  Timer::CancelAllOf(owner);
  Steps(10);
  EXPECT_EQ(mine, 0);
  EXPECT_EQ(theirs, 1);
}

TEST_F(TimerTest, ThrowingActionIsLoggedAndOthersStillRun) {
  int calls = 0;
  // Due in the same step as the next timer and registered before it, so a throw that ended the
  // step would show as a missing call.
  Timer::Register(0, [] { throw std::runtime_error("oops"); });
  Timer::Register(0, [&] { ++calls; });
  EXPECT_NO_THROW(Steps(1));
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("oops"), std::string::npos);
}

struct FrameGuard {
  std::shared_ptr<bool> flag;
  // Writes without a null check, so the coroutine below needs a real pointer.
  ~FrameGuard() { *flag = true; }
};

Task<void> Later(std::vector<int64_t>& at, std::shared_ptr<bool> gone) {
  FrameGuard g{std::move(gone)};
  at.push_back(Time::frameCount());
  co_await Tasks::NextFrame();
  at.push_back(Time::frameCount());
}

TEST_F(TimerTest, ScheduleStartsAnActionOrATaskOnTheOwnerAfterTheDelay) {
  std::vector<int64_t> at;
  auto gone = std::make_shared<bool>(false);
  int actions = 0;
  // The coroutine frame is made here, but its body waits for the delay. With steps of 0.125 s it
  // starts in frame 2, and its own wait ends in frame 3.
  Timer::Schedule(owner, 0.25f, Later(at, gone));
  Timer::Schedule(owner, 0.25f, [&] { ++actions; });
  Steps(1, 0.125);
  EXPECT_TRUE(at.empty());
  Steps(3, 0.125);
  EXPECT_EQ(at, (std::vector<int64_t>{2, 3}));
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(*gone);
}

TEST_F(TimerTest, ScheduledTaskOfADestroyedOwnerNeverStartsAndItsFrameGoes) {
  GameObject* o = engine.scene().CreateObject("o");
  std::vector<int64_t> at;
  auto gone = std::make_shared<bool>(false);
  Timer::Schedule(o, 0.5f, Later(at, gone));
  EXPECT_EQ(gone.use_count(), 2);  // one copy in the unstarted frame
  Steps(2);
  engine.scene().Destroy(o);
  Steps(60);
  EXPECT_TRUE(at.empty());
  // The body never ran, so no guard was built and the flag can't tell. The pointer held as a
  // parameter of the frame is the evidence: its count falls from 2 to 1 when the frame is
  // destroyed.
  EXPECT_EQ(gone.use_count(), 1);  // the frame was destroyed
}

}  // namespace
