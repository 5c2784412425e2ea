/*
 * Runs a one-second linear tween from 0 to 1 under different loop types and counts, and checks the
 * value together with how often its step, complete and kill callbacks fire. Looping builds the
 * tween around a float and a Counts that the test body owns. Each test then advances time in
 * quarter-second frames, so four frames make one loop, or ends the tween by hand.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tween_fixture.h"

using namespace platform;
using tweentest::TweenTest;

namespace {

// Quarter-second frames are exact in binary, so loop ends land on frames.
constexpr double kQuarter = 0.25;

struct Counts {
  int steps = 0, completes = 0, kills = 0;
};

// Both x and c are captured by reference, so they must outlive the tween.
TweenRef Looping(float& x, int loops, LoopType type, Counts& c) {
  return Tweens::To([&x] { return x; }, [&x](float v) { x = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetLoops(loops, type)
      .OnStepComplete([&c] { ++c.steps; })
      .OnComplete([&c] { ++c.completes; })
      .OnKill([&c] { ++c.kills; });
}

TEST_F(TweenTest, LoopTypesShapeTheValueOverTime) {
  struct Case {
    LoopType type;
    int loops;
    float at1_5, atEnd;
  } cases[] = {
      {LoopType::Restart, 2, 0.5f, 1.0f},
      {LoopType::Yoyo, 2, 0.5f, 0.0f},
      {LoopType::Yoyo, 3, 0.5f, 1.0f},
      {LoopType::Incremental, 3, 1.5f, 3.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    float x = 0;
    Counts n;
    Looping(x, c.loops, c.type, n);
    Steps(5, kQuarter);  // 1.25 s
    if (c.type == LoopType::Yoyo) {
      EXPECT_NEAR(x, 0.75f, 1e-5);  // on the way back
    }
    Steps(1, kQuarter);
    EXPECT_NEAR(x, c.at1_5, 1e-5);
    EXPECT_EQ(n.steps, 1);
    // Six frames have already run, so this goes 1.5 s past the last loop; the counts below also
    // show that no callback fires again after the end.
    Steps(4 * c.loops, kQuarter);
    EXPECT_NEAR(x, c.atEnd, 1e-5);
    EXPECT_EQ(n.steps, c.loops);
    EXPECT_EQ(n.completes, 1);
    EXPECT_EQ(n.kills, 1);
  }
}

TEST_F(TweenTest, EndlessLoopCallsStepCompleteEachLoopAndNeverCompletes) {
  float x = 0;
  Counts n;
  auto t = Looping(x, -1, LoopType::Restart, n);
  EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
  EXPECT_EQ(t.Duration(false), 1.0f);
  Steps(22, kQuarter);  // 5.5 s
  EXPECT_EQ(n.steps, 5);
  EXPECT_EQ(t.CompletedLoops(), 5);
  EXPECT_NEAR(x, 0.5f, 1e-5);
  EXPECT_EQ(n.completes, 0);
  t.Kill();
  EXPECT_EQ(n.kills, 1);
  EXPECT_EQ(n.completes, 0);
  Steps(4, kQuarter);
  EXPECT_EQ(n.steps, 5);
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
  float x = 0;
  Counts n;
  auto t = Looping(x, -1, LoopType::Yoyo, n);
  Steps(5, kQuarter);  // 1.25 s: on the way back in loop 2
  // Loop 2 of a yoyo runs from 1 back to 0, so finishing it lands on 0 and adds the second step.
  t.Complete();
  EXPECT_NEAR(x, 0.0f, 1e-5);
  EXPECT_EQ(n.steps, 2);
  EXPECT_EQ(n.completes, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CompleteRunsThroughTheRemainingLoops) {
  float x = 0;
  Counts n;
  Looping(x, 4, LoopType::Incremental, n).Complete();
  EXPECT_NEAR(x, 4.0f, 1e-5);
  EXPECT_EQ(n.steps, 4);
  EXPECT_EQ(n.completes, 1);
}

TEST_F(TweenTest, LoopsWithADelayWaitOnlyOnce) {
  float x = 0;
  Counts n;
  Looping(x, 2, LoopType::Restart, n).SetDelay(0.5f);
  Steps(2, kQuarter);
  EXPECT_EQ(x, 0.0f);
  // A delay repeated before loop 2 would hold that loop back until 2 s, and x could not be halfway
  // here.
  Steps(6, kQuarter);  // 2 s in: 1.5 s of loops
  EXPECT_NEAR(x, 0.5f, 1e-5);
  Steps(2, kQuarter);
  EXPECT_EQ(n.completes, 1);
}

}  // namespace
