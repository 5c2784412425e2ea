/*
 * Runs coroutine tasks on an engine that is stepped by hand and checks what has happened after a
 * known number of frames. The coroutines defined between the tests write into locals of the test
 * through references, so those locals have to outlive the task. Most tests start a coroutine with
 * Tasks::Run, which runs it to its first wait at once, and then let Steps carry it on. Guards
 * inside the coroutine frames show when a frame is destroyed, which is how cancellation is told
 * apart from a task that is merely waiting.
 */
#include "platform/tasks/Tasks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/tasks/CancellationTokenSource.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

class Host : public Behaviour {};

// Flips a flag when the coroutine frame holding it is destroyed.
struct FrameGuard {
  // Shared with the test, so the flag can be read after the frame is gone. Null means that nobody
  // tracks this frame.
  std::shared_ptr<bool> destroyed;
  ~FrameGuard() {
    if (destroyed) *destroyed = true;
  }
};

class TaskTest : public plonq::test::EngineFixture {
 protected:
  int64_t frame() const { return Time::frameCount(); }

  // The base class is built first, so the engine already exists here. The order of these two
  // members matters, because the second initializer uses the first.
  GameObject* go = engine.scene().CreateObject("host");
  Host* host = go->AddComponent<Host>();
};

Task<void> Marks(std::vector<std::string>& out, std::shared_ptr<bool> frameGone, int64_t ms, DelayType type) {
  // The guard is built by the body, not by the call. It flips the flag when the frame's locals go,
  // whether the body ran to its end or was cancelled at the wait.
  FrameGuard guard{std::move(frameGone)};
  out.push_back("before");
  co_await Tasks::Delay(ms, type);
  out.push_back("after");
}

TEST_F(TaskTest, DelaysFollowGameOrRealTime) {
  struct Case {
    const char* name;
    DelayType type;
    float timeScale;
    bool resumes;
  } cases[] = {
      {"game", DelayType::GameTime, 1, true},
      {"game, paused clock", DelayType::GameTime, 0, false},
      {"real, paused clock", DelayType::Realtime, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set for each row, or the zero of one row would carry over to the next.
    Time::setTimeScale(c.timeScale);
    std::vector<std::string> marks;
    auto gone = std::make_shared<bool>(false);
    auto handle = Tasks::Run(host, Marks(marks, gone, 500, c.type));
    EXPECT_EQ(marks, std::vector<std::string>{"before"});  // runs to its first wait at once
    // 29 steps of 1/60 s make about 0.483 s, short of the 500 ms. Two more make about 0.517 s,
    // which leaves room for rounding at exactly 0.5 s.
    Steps(29);
    EXPECT_EQ(marks.size(), 1u);
    Steps(2);
    EXPECT_EQ(marks.size(), c.resumes ? 2u : 1u);
    EXPECT_EQ(*gone, c.resumes);
    EXPECT_EQ(handle.IsRunning(), !c.resumes);
    // In the rows that resumed, this cancels a task that has already ended and must do no harm. In
    // the paused row it is what ends the wait and frees the frame.
    handle.Cancel();
    Steps(1);
    EXPECT_TRUE(*gone);
  }
}

Task<void> CountFrames(std::vector<int64_t>& at) {
  at.push_back(Time::frameCount());
  co_await Tasks::NextFrame();
  at.push_back(Time::frameCount());
  co_await Tasks::Frames(3);
  at.push_back(Time::frameCount());
  co_await Tasks::Frames(0);  // no wait
  at.push_back(Time::frameCount());
}

TEST_F(TaskTest, NextFrameAndFrameCounts) {
  Steps(1);
  std::vector<int64_t> at;
  Tasks::Run(host, CountFrames(at));
  Steps(10);
  // The task starts in frame 1 and records it at once. One frame later is 2, three more give 5,
  // and the zero wait records 5 again.
  EXPECT_EQ(at, (std::vector<int64_t>{1, 2, 5, 5}));
}

Task<void> WaitFor(bool& flag, int& resumedAt) {
  // The predicate holds a reference, so it sees the write that the test makes between two steps.
  co_await Tasks::WaitUntil([&flag] { return flag; });
  resumedAt = static_cast<int>(Time::frameCount());
}

TEST_F(TaskTest, WaitUntilChecksEachFrame) {
  bool flag = false;
  // No frame has this number, so it stands for "not resumed yet".
  int at = -1;
  Tasks::Run(host, WaitFor(flag, at));
  Steps(5);
  EXPECT_EQ(at, -1);
  flag = true;
  Steps(1);
  // The flag was false in frames 1 to 5 and is set before the sixth step, whose check is the first
  // to see it.
  EXPECT_EQ(at, 6);
}

// Each call costs one frame, because the value is returned only after the wait.
Task<int> Twice(int v) {
  co_await Tasks::NextFrame();
  co_return v * 2;
}
Task<std::string> Describe() {
  int a = co_await Twice(2);
  int b = co_await Twice(a);
  co_return std::to_string(a) + "," + std::to_string(b);
}
Task<void> Store(std::string& out) { out = co_await Describe(); }

// Three tasks are nested here. Frame 1 ends the first Twice with 4 and starts the second within
// the same step; frame 2 ends that one with 8. Handing values up the chain must add no frames, or
// two steps would not be enough.
TEST_F(TaskTest, AwaitingATaskGivesItsValue) {
  std::string out;
  Tasks::Run(host, Store(out));
  Steps(1);
  EXPECT_EQ(out, "");
  Steps(1);
  EXPECT_EQ(out, "4,8");
}

// Records its value when the delay ends, so the shared vector shows the order of finishing, while
// the returned value shows how the combinator orders its results.
Task<int> After(int ms, int value, std::vector<int>& finished, std::shared_ptr<bool> gone = nullptr) {
  FrameGuard guard{std::move(gone)};
  co_await Tasks::Delay(ms);
  finished.push_back(value);
  co_return value;
}

Task<void> All(std::vector<int>& values, std::vector<int>& finished, int64_t& doneAt) {
  values = co_await Tasks::WhenAll(After(300, 1, finished), After(100, 2, finished), After(200, 3, finished));
  doneAt = Time::frameCount();
}

TEST_F(TaskTest, WhenAllRunsSideBySideAndKeepsTheOrder) {
  std::vector<int> values, finished;
  int64_t doneAt = -1;
  Tasks::Run(host, All(values, finished, doneAt));
  // About 0.217 s, so the 100 ms and 200 ms branches have ended and the 300 ms one has not.
  Steps(13);  // just past 0.2 s
  EXPECT_EQ(finished, (std::vector<int>{2, 3}));
  // The result is assigned only when the whole await ends, so nothing partial shows up here.
  EXPECT_TRUE(values.empty());
  Steps(7);
  EXPECT_EQ(finished, (std::vector<int>{2, 3, 1}));
  // Results follow the order of the arguments, not the order of finishing 2, 3, 1.
  EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
  EXPECT_LE(doneAt, 20);
}

Task<void> Race(WhenAnyResult<int>& result, std::vector<int>& finished, std::shared_ptr<bool> loserGone) {
  std::vector<Task<int>> tasks;
  // The slower task goes first, so a winning index of 1 can't be mistaken for a default of zero.
  tasks.push_back(After(300, 1, finished, loserGone));
  tasks.push_back(After(100, 2, finished));
  result = co_await Tasks::WhenAny(std::move(tasks));
}

TEST_F(TaskTest, WhenAnyGivesTheFirstAndCancelsTheRest) {
  WhenAnyResult<int> result;
  std::vector<int> finished;
  auto loserGone = std::make_shared<bool>(false);
  Tasks::Run(host, Race(result, finished, loserGone));
  // About 0.133 s: past the winner's 100 ms and well before the loser's 300 ms. The loser's frame
  // must be gone already, without waiting for its own delay to run out.
  Steps(8);
  EXPECT_EQ(result.index, 1);
  EXPECT_EQ(result.value, 2);
  EXPECT_TRUE(*loserGone);
  // Carries the clock to about 0.633 s, when the loser would have added its value if it were still
  // alive.
  Steps(30);
  EXPECT_EQ(finished, std::vector<int>{2});  // the slower one never resumed
}

Task<void> VoidAfter(int ms, int& hits) {
  co_await Tasks::Delay(ms);
  ++hits;
}
Task<void> VoidRace(int& index, int& hits) {
  // Void tasks have no value to give, so the result is just the index. The 50 ms task at index 1
  // wins and counts one hit; the other two are cancelled before they count.
  index = co_await Tasks::WhenAny(VoidAfter(200, hits), VoidAfter(50, hits), VoidAfter(100, hits));
  co_await Tasks::WhenAll(VoidAfter(50, hits), VoidAfter(50, hits));
  // An empty list has to complete. If it waited, the line below would not run and the index would
  // stay 1 instead of 11.
  co_await Tasks::WhenAll(std::vector<Task<void>>{});
  index += 10;
}

TEST_F(TaskTest, VoidWhenAnyAndWhenAll) {
  int index = -1, hits = 0;
  Tasks::Run(host, VoidRace(index, hits));
  Steps(30);
  EXPECT_EQ(index, 11);
  // One hit from the race and two from the pair that followed it.
  EXPECT_EQ(hits, 3);
}

// Has no exit of its own, so its guard can fire only when the frame is destroyed from outside.
Task<void> Forever(int& resumes, std::shared_ptr<bool> gone) {
  FrameGuard guard{std::move(gone)};
  for (;;) {
    co_await Tasks::NextFrame();
    ++resumes;
  }
}

Task<void> ForeverInBranches(int& resumes, std::shared_ptr<bool> gone) {
  // Only the first branch carries the flag, which shows that cancelling the parent also destroys
  // the frames nested below it.
  co_await Tasks::WhenAll(Forever(resumes, gone), Forever(resumes, nullptr));
}

TEST_F(TaskTest, OwnerDestructionCancelsTheTaskAndItsBranches) {
  struct Case {
    const char* name;
    bool branches, immediate;
  } cases[] = {{"plain, deferred", false, false},
               {"branches, deferred", true, false},
               {"plain, immediate", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* owner = engine.scene().CreateObject("owner");
    int resumes = 0;
    auto gone = std::make_shared<bool>(false);
    TaskHandle h = c.branches ? Tasks::Run(owner, ForeverInBranches(resumes, gone))
                              : Tasks::Run(owner, Forever(resumes, gone));
    Steps(3);
    EXPECT_TRUE(h.IsRunning());
    EXPECT_GT(resumes, 0);
    if (c.immediate)
      engine.scene().DestroyImmediate(owner);
    else
      engine.scene().Destroy(owner);
    // A deferred destroy needs a step to take effect. The count is read after that step, so a
    // resume during it would not fail the test.
    Steps(1);
    EXPECT_FALSE(h.IsRunning());
    int at = resumes;
    Steps(5);
    EXPECT_EQ(resumes, at);
    EXPECT_TRUE(*gone);
  }
}

// The counter rises only after a first wait, so the steps at the end are needed to show that
// nothing was left scheduled.
TEST_F(TaskTest, RunOnADeadOwnerOrWithACancelledTokenRunsNothing) {
  int resumes = 0;
  GameObject* owner = engine.scene().CreateObject("owner");
  engine.scene().DestroyImmediate(owner);
  EXPECT_FALSE(Tasks::Run(owner, Forever(resumes, nullptr)).IsRunning());
  CancellationTokenSource cts;
  cts.Cancel();
  EXPECT_FALSE(Tasks::Run(host, Forever(resumes, nullptr), cts.Token()).IsRunning());
  Steps(3);
  EXPECT_EQ(resumes, 0);
}

Task<void> AwaitReply(std::function<void(std::string)>& pending, std::string& got, std::shared_ptr<bool> gone,
                      CancellationToken token) {
  FrameGuard guard{std::move(gone)};
  // The start function only stores the callback, so the task stays suspended until the test calls
  // it.
  got = co_await Tasks::AwaitCallback<std::string>(
      [&pending](std::function<void(std::string)> done) { pending = std::move(done); }, token);
}

TEST_F(TaskTest, AwaitCallbackResumesWithTheValueNextStep) {
  std::function<void(std::string)> pending;
  std::string got;
  Tasks::Run(host, AwaitReply(pending, got, nullptr, {}));
  // The body has already run to its wait, so the callback is there without a step. Calling an
  // empty std::function would throw, hence the assert.
  ASSERT_TRUE(pending);
  Steps(3);
  EXPECT_EQ(got, "");
  pending("hello");
  pending("again");  // a second delivery is ignored
  // Delivery only marks the wait as ready; the coroutine itself goes on in the next step.
  EXPECT_EQ(got, "");
  Steps(1);
  EXPECT_EQ(got, "hello");
}

// Each row ends the task in a different way while the test still holds the callback. Calling it
// then must not resume a destroyed frame, and since the string is still alive, a stray write would
// be seen.
TEST_F(TaskTest, CallbackArrivingAfterCancellationDoesNothing) {
  struct Case {
    const char* name;
    int how;  // 0 token, 1 owner destroyed, 2 handle
  } cases[] = {{"token", 0}, {"owner", 1}, {"handle", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* owner = engine.scene().CreateObject("owner");
    CancellationTokenSource cts;
    std::function<void(std::string)> pending;
    std::string got;
    auto gone = std::make_shared<bool>(false);
    auto handle = Tasks::Run(owner, AwaitReply(pending, got, gone, cts.Token()));
    Steps(2);
    if (c.how == 0) cts.Cancel();
    if (c.how == 1) engine.scene().Destroy(owner);
    if (c.how == 2) handle.Cancel();
    // Enough for the deferred destroy of the owner row to take effect.
    Steps(2);
    EXPECT_TRUE(*gone);
    pending("late");
    Steps(2);
    EXPECT_EQ(got, "");
  }
}

// Uses no fixture, because the engine has to be destroyed in the middle of the test. The locals
// that the coroutines refer to are declared outside the inner block and so outlive it.
TEST(TaskEngineGone, PendingWorkEndsWithTheEngineAndLateCallbacksDoNothing) {
  std::function<void(std::string)> pending;
  std::string got;
  int resumes = 0;
  auto gone = std::make_shared<bool>(false);
  {
    Engine engine;
    GameObject* go = engine.scene().CreateObject("host");
    Tasks::Run(go, AwaitReply(pending, got, nullptr, {}));
    Tasks::Run(go, ForeverInBranches(resumes, gone));
    engine.Step(1.0 / 60);
  }
  EXPECT_TRUE(*gone);
  pending("late");
  EXPECT_EQ(got, "");
}

// Both callbacks are called inside the start function, before it returns. The second await checks
// the form that carries no value.
Task<void> SyncReply(std::string& got) {
  got = co_await Tasks::AwaitCallback<std::string>([](auto done) { done("now"); });
  co_await Tasks::AwaitCallback<void>([](std::function<void()> done) { done(); });
  got += "!";
}

TEST_F(TaskTest, CallbackDeliveredAtOnceGoesOnWithoutWaiting) {
  std::string got;
  Tasks::Run(host, SyncReply(got));
  // No step is taken before this check, so neither await may have suspended.
  EXPECT_EQ(got, "now!");
}

Task<void> TwoWaits(CancellationToken token, int& stage, std::shared_ptr<bool> gone) {
  FrameGuard guard{std::move(gone)};
  co_await Tasks::Delay(100, DelayType::GameTime, token);
  stage = 1;
  co_await Tasks::Delay(100);  // not tied to the token
  stage = 2;
}

TEST_F(TaskTest, TokenCancelsTheWaitItWasGivenOnly) {
  {
    CancellationTokenSource cts;
    int stage = 0;
    auto gone = std::make_shared<bool>(false);
    Tasks::Run(host, TwoWaits(cts.Token(), stage, gone));
    Steps(2);
    cts.Cancel();
    EXPECT_TRUE(*gone);  // cancelled outside a step: the frame goes at once
    // About a third of a second, longer than both waits together, so a surviving task would have
    // reached stage 2.
    Steps(20);
    EXPECT_EQ(stage, 0);
  }
  {
    CancellationTokenSource cts;
    int stage = 0;
    Tasks::Run(host, TwoWaits(cts.Token(), stage, nullptr));
    // About 0.133 s: the first wait is over and the second is pending. Eight more steps reach
    // about 0.267 s, past the end of the second.
    Steps(8);
    EXPECT_EQ(stage, 1);
    cts.Cancel();  // the second wait does not listen to it
    Steps(8);
    EXPECT_EQ(stage, 2);
  }
}

TEST_F(TaskTest, TokenGivenToRunCancelsAnyWait) {
  CancellationTokenSource cts;
  int resumes = 0;
  auto gone = std::make_shared<bool>(false);
  // The waits inside the coroutine take no token; this one belongs to the task as a whole.
  auto h = Tasks::Run(host, Forever(resumes, gone), cts.Token());
  Steps(3);
  EXPECT_TRUE(h.IsRunning());
  cts.Cancel();
  // Read right after the cancel with no step between, so not even one more resume is allowed.
  int at = resumes;
  Steps(3);
  EXPECT_EQ(resumes, at);
  EXPECT_TRUE(*gone);
  EXPECT_FALSE(h.IsRunning());
}

// The source is taken by value, yet cancelling this copy has to reach the token that the test took
// from its own. Copies therefore share one state.
Task<void> Branch(CancellationTokenSource cts, int& resumes) {
  co_await Tasks::NextFrame();
  cts.Cancel();  // from inside one branch: the whole task ends
  co_await Tasks::NextFrame();
  ++resumes;
}
Task<void> Sibling(int& resumes) {
  for (;;) {
    co_await Tasks::NextFrame();
    ++resumes;
  }
}
Task<void> Tree(CancellationTokenSource cts, int& resumes, bool& after) {
  co_await Tasks::WhenAll(Branch(cts, resumes), Sibling(resumes));
  after = true;
}

TEST_F(TaskTest, CancellingFromInsideABranchEndsTheWholeTaskAtOnce) {
  CancellationTokenSource cts;
  int resumes = 0;
  bool after = false;
  Tasks::Run(host, Tree(cts, resumes, after), cts.Token());
  Steps(1);
  int at = resumes;  // the sibling may have run before the cancel in that frame, never after
  Steps(5);
  EXPECT_EQ(resumes, at);
  // The one possible count is the sibling's in frame 1. The branch that cancels must not get past
  // its second wait.
  EXPECT_LE(resumes, 1);
  EXPECT_FALSE(after);
}

// Throws after a wait, so the exception leaves a frame that the loop has resumed, not the call
// that started the task.
Task<int> Fails() {
  co_await Tasks::NextFrame();
  throw std::runtime_error("bad data");
}
Task<void> Catches(std::string& caught) {
  try {
    co_await Fails();
  } catch (const std::exception& e) {
    caught = e.what();
  }
}
Task<void> DoesNotCatch(bool& after) {
  co_await Fails();
  after = true;
}

// Both tasks fail in the same way, but only the uncaught failure may be logged, hence a single
// entry. Neither exception may escape from the engine's step.
TEST_F(TaskTest, ExceptionsReachTheAwaiterAndAreLoggedAtTheTop) {
  std::string caught;
  bool after = false;
  Tasks::Run(host, Catches(caught));
  Tasks::Run(host, DoesNotCatch(after));
  EXPECT_NO_THROW(Steps(3));
  EXPECT_EQ(caught, "bad data");
  EXPECT_FALSE(after);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("bad data"), std::string::npos);
}

Task<int> Slow(int v) {
  co_await Tasks::Delay(50);
  co_return v;
}
Task<void> FailsInABranch(std::vector<int>& out, bool& after) {
  std::vector<Task<int>> tasks;
  tasks.push_back(Slow(1));
  // Fails in the first frame while its neighbour still has most of its 50 ms to go. The failure
  // must be logged once, and the code after the await must not run.
  tasks.push_back(Fails());
  out = co_await Tasks::WhenAll(std::move(tasks));
  after = true;
}

TEST_F(TaskTest, ExceptionInAWhenAllBranchIsRaisedOnceAllEnded) {
  std::vector<int> out;
  bool after = false;
  Tasks::Run(host, FailsInABranch(out, after));
  Steps(10);
  EXPECT_FALSE(after);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("bad data"), std::string::npos);
}

class Runner : public Behaviour {};

// A routine is started by a component instead of Tasks::Run, and awaiting a task has to work there
// too.
Routine PlainRoutine(std::string& out) { out = co_await Describe(); }

TEST_F(TaskTest, TasksCanBeAwaitedFromAPlainRoutine) {
  std::string out;
  auto* r = go->AddComponent<Runner>();
  r->StartRoutine(PlainRoutine(out));
  Steps(3);
  EXPECT_EQ(out, "4,8");
}

TEST_F(TaskTest, WaitsOutsideTheLoopAreLoggedAndGoOn) {
  // Awaited without a runner (driven by hand), a wait does not suspend.
  auto t = Twice(21);
  // One resume by hand takes the task from its start to its end, since the wait inside finds no
  // loop to suspend on. That single wait accounts for the single log entry.
  t.handle().resume();
  EXPECT_TRUE(t.done());
  EXPECT_EQ(logged.size(), 1u);
}

}  // namespace
