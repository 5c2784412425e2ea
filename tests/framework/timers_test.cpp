/*
 * Runs timer callbacks on an engine stepped by hand and checks which ones fired, in what order and
 * with what arguments. The fixture writes the settings, starts Vanta and checks that a timer
 * manager exists; a test then registers entries and calls Steps(count, seconds) to move time.
 * Callbacks mostly append to a shared list, and entryCount tells whether finished entries were
 * dropped. A delay fires when the gathered time is greater than it, not equal, so step lengths are
 * picked to land on one side of that limit.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TempWorld.h"
#include "framework/core/Vanta.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/tasks/Tasks.h"
#include "tests/support/EngineFixture.h"

namespace fwtimers {
using Corlane::Vanta;
using Corlane::Timers::Timer;

class NamedTimers : public plonq::test::EngineFixture {
 protected:
  void SetUp() override {
    // The settings must be on disk before Initialize, since they name the timer manager that the
    // assertion below expects. If that assertion fails, gtest skips the test body but still runs
    // TearDown.
    world.WriteVantaSettings("Corlane.Res.AAResManager", R"(["Corlane.Timers.TimerManager"])");
    Vanta::Initialize();
    ASSERT_NE(Vanta::TimerMgr(), nullptr);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    Vanta::Shutdown();
  }

  fwtest::TempWorld world;
  // Callbacks reach this list through the fixture, so an entry still waiting when a test body ends
  // does not point at a dead local.
  std::vector<std::string> fired;
};

TEST_F(NamedTimers, ADelayFiresOnTheStepThatStrictlyPassesIt) {
  Vanta::Delay(0.5f, [&] { fired.push_back("a"); });
  Steps(2, 0.25);  // 0.5 s reached, not passed
  EXPECT_TRUE(fired.empty());
  // The third step brings 0.75 s, past the 0.5 s delay; the three after it show that a delay fires
  // once.
  Steps(1, 0.25);
  EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
  Steps(3, 0.25);
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_EQ(Vanta::GetTimer()->entryCount(), 0u);
  EXPECT_FALSE(Vanta::GetTimer()->timing());  // nothing steps while there is nothing to step
}

TEST_F(NamedTimers, AZeroDelayFiresOnTheNextStepAndSameFrameDelaysKeepTheirOrder) {
  Vanta::Delay(0.0f, [&] { fired.push_back("zero"); });
  Vanta::Delay(1.0f, [&] { fired.push_back("one"); });
  Vanta::Delay(1.0f, [&] { fired.push_back("two"); });
  // 0.1 s is past a delay of 0 but short of 1.0. The next step makes 1.1 s, so both longer delays
  // fall due in one frame and must run in the order they were added.
  Steps(1, 0.1);
  EXPECT_EQ(fired, (std::vector<std::string>{"zero"}));
  Steps(1, 1.0);
  EXPECT_EQ(fired, (std::vector<std::string>{"zero", "one", "two"}));
}

TEST_F(NamedTimers, ADelayAddedByACallbackRunsOnTheNextFrame) {
  Vanta::Delay(0.0f, [&] {
    fired.push_back("a");
    // Added while the timer is running its callbacks. Had the new entry joined the running frame,
    // "b" would already appear after the first step.
    Vanta::Delay(0.0f, [&] { fired.push_back("b"); });
  });
  Steps(1, 0.1);
  EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
  Steps(1, 0.1);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
}

TEST_F(NamedTimers, ADelayMadeDuringAFrameWaitsForTheNextOne) {
  // Made between the update calls of a frame, as game code does, on a timer that is already stepping.
  Vanta::GetTimer();
  auto* host = engine.scene().CreateObject("caller");
  struct Caller : platform::Behaviour {
    std::vector<std::string>* fired = nullptr;
    bool done = false;
    void Update() override {
      // Later frames add nothing, so the one "later" comes from the delay made in the first frame.
      if (done) return;
      done = true;
      Vanta::Delay(0.0f, [f = fired] { f->push_back("later"); });
    }
  };
  host->AddComponent<Caller>()->fired = &fired;
  Steps(1, 0.1);
  EXPECT_TRUE(fired.empty());
  Steps(1, 0.1);
  EXPECT_EQ(fired, (std::vector<std::string>{"later"}));
}

TEST_F(NamedTimers, AThrowingCallbackDoesNotStopTheOthers) {
  // Both delays pass in the same 0.2 s step, and the thrower was added first, so its exception
  // comes before the second callback has had its turn.
  Vanta::Delay(0.1f, [&] {
    fired.push_back("thrower");
    throw std::runtime_error("bad callback");
  });
  Vanta::Delay(0.1f, [&] { fired.push_back("after"); });
  Steps(1, 0.2);
  EXPECT_EQ(fired, (std::vector<std::string>{"thrower", "after"}));
  Steps(3, 0.2);
  EXPECT_EQ(fired.size(), 2u);  // the thrower fired once and is gone
  EXPECT_EQ(Vanta::GetTimer()->entryCount(), 0u);
}

TEST_F(NamedTimers, TimeScaleZeroDoesNotHoldThem) {
  platform::Time::setTimeScale(0);
  Vanta::Delay(1.0f, [&] { fired.push_back("a"); });
  // Eleven steps make 1.1 s of unscaled time, clearly past the delay; scaled by zero, the gathered
  // time would stay at 0.
  Steps(11, 0.1);
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(NamedTimers, TimeInTheBackgroundArrivesAsOneStep) {
  // Starts at -1 so that a first call with 0 can be told from no call at all.
  int intervals = -1;
  Vanta::Delay(30.0f, [&] { fired.push_back("late"); });
  Vanta::Interval(1.0f, [&](int n) { intervals = n; });
  Steps(1, 0.5);
  EXPECT_EQ(intervals, 0);  // an interval without a delay fires at once with 0
  Steps(1, 40.0);           // the app comes back after 40 s
  EXPECT_EQ(fired, (std::vector<std::string>{"late"}));
  EXPECT_EQ(intervals, 40);  // 40.5 s gathered: every interval that fits, rounded
}

TEST_F(NamedTimers, IntervalsCountTheirFiringsAndCatchUp) {
  std::vector<int> calls;
  // The limit of 3 includes the first call with 0. With 0.5 s kept from the first frame, the next
  // step makes 1.05 s and gives 1, leaving 0.05; two steps later 1.10 s gives the last 1. The four
  // long steps then find no entry.
  Vanta::Interval(
      1.0f, [&](int n) { calls.push_back(n); }, 3);
  Steps(1, 0.5);
  Steps(2, 0.55);  // 1.1 s since the first firing
  Steps(2, 0.5);
  Steps(4, 1.0);
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(Vanta::GetTimer()->entryCount(), 0u);

  calls.clear();
  Vanta::Interval(1.0f, [&](int n) { calls.push_back(n); });
  Steps(1, 0.5);   // cb(0), 0.5 s kept
  Steps(1, 4.9);   // 5.4 s: five intervals, 0.4 s kept
  Steps(1, 0.65);  // 1.05 s
  EXPECT_EQ(calls, (std::vector<int>{0, 5, 1}));
}

TEST_F(NamedTimers, PerFrameEntriesSpendTheirDelaySilently) {
  std::vector<float> calls;
  // Two steps gather 0.5 s, which passes the 0.3 s delay and leaves 0.2 s. That remainder joins
  // the next step as 0.2 + 0.25 = 0.45. Spending the delay took one of the three counts, so two
  // calls are left and the last two steps are silent.
  Vanta::IntervalFrame(
      0.3f, [&](float dt) { calls.push_back(dt); }, 3);
  Steps(2, 0.25);  // the delay passes on the second step, using one count
  EXPECT_TRUE(calls.empty());
  Steps(4, 0.25);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FLOAT_EQ(calls[0], 0.45f);  // what was left after the delay, plus this step
  EXPECT_FLOAT_EQ(calls[1], 0.25f);
}

TEST_F(NamedTimers, ADisposedEntryNeverFires) {
  auto entry = Vanta::Delay(0.1f, [&] { fired.push_back("a"); });
  ASSERT_NE(entry, nullptr);
  // Disposed before the first step. The 0.2 s step would have fired it, and after that step the
  // entry is no longer counted either.
  entry->Dispose();
  Steps(1, 0.2);
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(Vanta::GetTimer()->entryCount(), 0u);
}

TEST_F(NamedTimers, AnEntryWhoseOwnerWasDestroyedIsDropped) {
  auto* owner = engine.scene().CreateObject("owner");
  auto* keeper = engine.scene().CreateObject("keeper");
  Vanta::Delay(owner, 0.5f, [&] { fired.push_back("owner"); });
  Vanta::Delay(keeper, 0.5f, [&] { fired.push_back("keeper"); });
  Steps(1, 0.25);
  // Destroyed after one step, when both entries have 0.25 s behind them. The keeper has the same
  // delay and still fires, so the drop concerns one entry and not the whole timer.
  engine.scene().Destroy(owner);
  Steps(2, 0.25);
  EXPECT_EQ(fired, (std::vector<std::string>{"keeper"}));
  EXPECT_EQ(Vanta::GetTimer()->entryCount(), 0u);
}

TEST_F(NamedTimers, AnInactiveTimerDoesNotCountTheTimeItWasOff) {
  Vanta::Delay(1.0f, [&] { fired.push_back("a"); });
  Timer* timer = Vanta::GetTimer();
  timer->SetIsActive(false);
  // Three seconds pass while the timer is off, three times the delay; if they counted, the
  // callback would fire on the first step after it is switched on.
  Steps(3, 1.0);
  timer->SetIsActive(true);
  Steps(2, 0.5);  // 1.0 s since it came back: reached, not passed
  EXPECT_TRUE(fired.empty());
  Steps(1, 0.1);
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(NamedTimers, NamesAreSeparateComponentsOnTheHostObject) {
  Timer* a = Vanta::GetTimer();
  Timer* b = Vanta::GetTimer("ui");
  EXPECT_NE(a, b);
  EXPECT_EQ(Vanta::GetTimer("ui"), b);
  EXPECT_EQ(b->timerName, "ui");
  auto* host = Vanta::TimerMgr()->hostObject();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->name(), "Vanta.TimerManager");
  EXPECT_EQ(host->GetComponents<Timer>().size(), 2u);

  // A forgotten name keeps stepping its old component; the next use makes a new one.
  Vanta::Delay(
      0.1f, [&] { fired.push_back("old"); }, "ui");
  Vanta::TimerMgr()->RemoveTime("ui");
  // The entry added under "ui" still sits on the old component, so the step below fires it
  // although the name now leads to another timer.
  Timer* fresh = Vanta::GetTimer("ui");
  EXPECT_NE(fresh, b);
  Steps(1, 0.2);
  EXPECT_EQ(fired, (std::vector<std::string>{"old"}));
}

TEST_F(NamedTimers, AFreshStartUpInTheSameSceneHasOneHost) {
  // Still waiting when Vanta shuts down. The engine and its scene live on, so a host or an entry
  // left over from the first run would show up in the checks below.
  Vanta::Delay(0.1f, [&] { fired.push_back("old run"); });
  Vanta::Shutdown();
  Vanta::Initialize();
  Vanta::Delay(0.1f, [&] { fired.push_back("new run"); });
  Steps(2, 0.1);
  int hosts = 0;
  for (auto* root : engine.scene().roots()) hosts += root->gameObject().name() == "Vanta.TimerManager";
  EXPECT_EQ(hosts, 1);
  EXPECT_EQ(fired, (std::vector<std::string>{"new run"}));
}

TEST_F(NamedTimers, ADelayTaskEndsInTheFrameItsDelayPasses) {
  // The list comes in as a parameter because a coroutine copies its parameters into its own frame,
  // while captures stay in the lambda object and die with it.
  auto wait = [](std::vector<std::string>* out) -> platform::Task<void> {
    co_await Vanta::DelayTask(0.5f);
    out->push_back("done");
  };
  platform::Tasks::Run(nullptr, wait(&fired));
  Steps(2, 0.25);
  EXPECT_TRUE(fired.empty());
  Steps(1, 0.25);
  EXPECT_EQ(fired, (std::vector<std::string>{"done"}));
}

}  // namespace fwtimers
