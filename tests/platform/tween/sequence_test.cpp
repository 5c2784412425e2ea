/*
 * Checks how a sequence lays tweens, intervals and callbacks on one timeline and plays them in
 * time order. Noted makes child tweens that write their start and end to a log, and Build combines
 * four of them with two callbacks. The tests step the engine or complete the sequence at once,
 * then compare the log or the sampled values. A child stops running by itself once it is added, so
 * the sequence alone decides when it moves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tween_fixture.h"

using namespace platform;
using tweentest::TweenTest;

namespace {

constexpr double kQuarter = 0.25;

// A linear 0 -> 1 tween of `value` that notes its start and end in `log`.
TweenRef Noted(float& value, float duration, const std::string& name, std::vector<std::string>& log) {
  // The name is copied into the callbacks because a literal such as "A" becomes a temporary string
  // that is gone before they run. The value and the log are held by reference and must outlive the
  // tween.
  return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, duration)
      .SetEase(Ease::Linear)
      .OnStart([&log, name] { log.push_back(name + ".start"); })
      .OnComplete([&log, name] { log.push_back(name + ".end"); });
}

class SequenceTest : public TweenTest {
 protected:
  // A(0..1) then B(1..2) joined by C(1..1.5); D inserted at 0.25 for 0.5 s;
  // callbacks at 0.5 and at the end.
  SequenceRef Build() {
    auto s = Tweens::Sequence();
    // Join shares the start of B, the last appended item, and Insert uses an absolute time, so
    // neither C nor D adds length: 1 + 1 = 2 s. The half-way callback is added after the end one
    // but still fires first.
    s.Append(Noted(a, 1, "A", log))
        .Append(Noted(b, 1, "B", log))
        .Join(Noted(c, 0.5f, "C", log))
        .Insert(0.25f, Noted(d, 0.5f, "D", log))
        .AppendCallback([this] { log.push_back("cb.end"); })
        .InsertCallback(0.5f, [this] { log.push_back("cb.half"); })
        .OnComplete([this] { log.push_back("seq.end"); });
    return s;
  }
  float a = 0, b = 0, c = 0, d = 0;
  std::vector<std::string> log;
};

// Events at the same time have a fixed order too: at 1 s A ends before B and C start, and B starts
// before C because it was added first. At 2 s the last child ends, then the callback runs, then
// the sequence completes.
const std::vector<std::string> kTimelineOrder = {"A.start", "D.start", "cb.half", "D.end",
                                                 "A.end",   "B.start", "C.start", "C.end",
                                                 "B.end",   "cb.end",  "seq.end"};

TEST_F(SequenceTest, EventsFollowTheTimelineWhetherSteppedOrCompletedAtOnce) {
  auto s = Build();
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
  Steps(10, kQuarter);
  EXPECT_EQ(log, kTimelineOrder);
  EXPECT_FALSE(s.IsActive());

  log.clear();
  // Without this reset the values left by the first run would already add up to 4, and the last
  // check would pass even if Complete wrote nothing.
  a = b = c = d = 0;
  Build().Complete();
  EXPECT_EQ(log, kTimelineOrder);
  EXPECT_EQ(a + b + c + d, 4.0f);
}

TEST_F(SequenceTest, ItemsMoveOnlyInsideTheirSlots) {
  Build();
  Steps(2, kQuarter);  // 0.5 s
  EXPECT_NEAR(a, 0.5f, 1e-5);
  EXPECT_NEAR(d, 0.5f, 1e-5);
  EXPECT_EQ(b, 0.0f);
  Steps(3, kQuarter);  // 1.25 s
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(d, 1.0f);
  EXPECT_NEAR(b, 0.25f, 1e-5);
  EXPECT_NEAR(c, 0.5f, 1e-5);
}

TEST_F(SequenceTest, AFinishedItemIsNotWrittenAgainByLaterSteps) {
  int writes = 0;
  float v = 0;
  auto s = Tweens::Sequence();
  s.Append(Tweens::To([&v] { return v; }, [&v, &writes](float x) { v = x; ++writes; }, 1.0f, 0.5f)
               .SetEase(Ease::Linear))
      .AppendInterval(2.0f);
  Steps(4, kQuarter);  // 1 s: the item ended at 0.5 s
  EXPECT_EQ(v, 1.0f);
  const int atEnd = writes;
  v = 7;  // someone else takes the value over while the sequence still runs
  Steps(4, kQuarter);
  EXPECT_EQ(writes, atEnd);
  EXPECT_EQ(v, 7.0f);
  EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, AddedTweensAreDrivenByTheSequenceOnly) {
  auto s = Build();
  EXPECT_EQ(Tweens::ActiveCount(), 1u);
  Steps(1, kQuarter);
  s.Pause();
  // One second of paused frames would be enough to finish A if it still ran by itself.
  Steps(4, kQuarter);
  EXPECT_NEAR(a, 0.25f, 1e-5);  // held with the sequence
  s.Play();
  Steps(1, kQuarter);
  EXPECT_NEAR(a, 0.5f, 1e-5);
}

TEST_F(SequenceTest, IntervalsAndPrependShiftTheTimeline) {
  auto s = Tweens::Sequence();
  // Each prepend pushes back everything already placed: A starts at 0.5 s, moves to 0.75 s, then
  // to 1.0 s, while B takes 0 to 0.25 s. The total is 0.25 + 0.25 + 0.5 + 0.5 = 1.5 s.
  s.AppendInterval(0.5f)
      .Append(Noted(a, 0.5f, "A", log))
      .PrependInterval(0.25f)
      .Prepend(Noted(b, 0.25f, "B", log));
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  Steps(1, kQuarter);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(a, 0.0f);
  Steps(3, kQuarter);  // 1.0: A's slot is 1.0..1.5
  EXPECT_EQ(a, 0.0f);
  Steps(1, kQuarter);
  EXPECT_NEAR(a, 0.5f, 1e-5);
}

TEST_F(SequenceTest, ChildStartValuesAreTakenWhenThePlayheadReachesThem) {
  float x = 0;
  auto step = [&](float to) {
    return Tweens::To([&x] { return x; }, [&x](float v) { x = v; }, to, 1.0f).SetEase(Ease::Linear);
  };
  // Both tweens are created while x is 0. Had the second kept that as its start, it would show 1.5
  // halfway to 3 instead of 2.
  Tweens::Sequence().Append(step(1)).Append(step(3));
  Steps(4, kQuarter);
  EXPECT_EQ(x, 1.0f);
  Steps(2, kQuarter);
  EXPECT_NEAR(x, 2.0f, 1e-5);  // the second leg starts from 1, not from 0
  Steps(2, kQuarter);
  EXPECT_EQ(x, 3.0f);
}

TEST_F(SequenceTest, RestartLoopsRewindChildrenAndYoyoPlaysThemBackwards) {
  float x = 0, y = 0;
  int xEnds = 0, loopsDone = 0;
  auto s = Tweens::Sequence();
  s.Append(Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f)
               .SetEase(Ease::Linear)
               .OnComplete([&] { ++xEnds; }))
      .SetLoops(2)
      .OnStepComplete([&] { ++loopsDone; });
  auto yo = Tweens::Sequence();
  yo.Append(Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  // Both sequences are a quarter into loop 2: x was rewound to 0 and has climbed to 0.25, while y
  // has come back from 1 to 0.75.
  Steps(5, kQuarter);  // 1.25 s
  EXPECT_NEAR(x, 0.25f, 1e-5);
  EXPECT_NEAR(y, 0.75f, 1e-5);
  EXPECT_EQ(xEnds, 1);
  Steps(3, kQuarter);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(xEnds, 2);
  EXPECT_EQ(loopsDone, 2);
}

TEST_F(SequenceTest, NestedSequencesRunInsideTheirParentSlot) {
  auto inner = Tweens::Sequence();
  inner.Append(Noted(a, 0.5f, "A", log)).AppendCallback([this] { log.push_back("inner.cb"); });
  auto outer = Tweens::Sequence();
  outer.AppendInterval(0.5f).Append(inner).Append(Noted(b, 0.5f, "B", log)).OnComplete([this] {
    log.push_back("outer.end");
  });
  // Adding inner to outer takes it off the top level along with its own child, so one active tween
  // remains.
  EXPECT_EQ(Tweens::ActiveCount(), 1u);
  Steps(6, kQuarter);
  EXPECT_EQ((std::vector<std::string>{"A.start", "A.end", "inner.cb", "B.start", "B.end", "outer.end"}), log);
}

TEST_F(SequenceTest, CallbacksAtTheStartAndOnAnEmptySequenceFire) {
  int first = 0, only = 0;
  Tweens::Sequence().PrependCallback([&] { ++first; }).Append(Noted(a, 1, "A", log));
  // A sequence with only a callback has zero length, yet its first step must still run that
  // callback, and only once.
  Tweens::Sequence().AppendCallback([&] { ++only; });
  Steps(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(only, 1);
  Steps(100);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(only, 1);
}

TEST_F(SequenceTest, ChangesAfterTheStartAndInvalidChildrenAreRefused) {
  auto s = Tweens::Sequence();
  auto t = Noted(a, 1, "A", log);
  s.Append(t);
  s.Append(t);  // already inside
  auto other = Tweens::Sequence();
  other.Append(s);
  s.Append(other);  // would contain itself
  Steps(1);
  s.Append(Noted(b, 1, "B", log));  // after the start
  // One message for each refusal: the repeated t, the cycle through other, and B added too late.
  EXPECT_EQ(logged.size(), 3u);
  Steps(120);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);  // a refused tween still plays on its own
}

TEST_F(SequenceTest, DelayedCallFiresOnceAfterItsTime) {
  int calls = 0;
  Tweens::DelayedCall(0.5f, [&] { ++calls; });
  // The call has to land in frame 30 or 31; the test leaves open which.
  Steps(29);
  EXPECT_EQ(calls, 0);
  Steps(2);
  EXPECT_EQ(calls, 1);
  Steps(60);
  EXPECT_EQ(calls, 1);
}

}  // namespace
