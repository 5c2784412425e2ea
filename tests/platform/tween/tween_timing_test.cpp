/*
 * Drives tweens frame by frame on a virtual clock and checks when they read their start value,
 * move, complete and die. LinearTo ties a linear tween to a local float, so the value expected
 * after a number of steps, each a sixtieth of a second, can be worked out by hand. Callbacks count
 * into locals captured by reference, and the tests compare those counts before and after the
 * deciding step. The last test leaves the fixture out to see what happens to a tween without an
 * engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Time.h"
#include "tests/support/LogCapture.h"
#include "tween_fixture.h"

using namespace platform;
using tweentest::TweenTest;

namespace {

// Sets Linear explicitly because the fixture's default is OutQuad; the value then follows elapsed
// time over duration. Both lambdas hold x by reference, so x must outlive the tween.
TweenRef LinearTo(float& x, float end, float duration) {
  return Tweens::To([&x] { return x; }, [&x](float v) { x = v; }, end, duration).SetEase(Ease::Linear);
}

TEST_F(TweenTest, OneSecondLinearMoveIsHalfWayAfterThirtyFramesAndCompletesOnce) {
  float x = 0;
  int completes = 0, kills = 0, updates = 0;
  auto t = LinearTo(x, 1, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; }).OnUpdate([&] {
    ++updates;
  });
  EXPECT_EQ(Tweens::ActiveCount(), 1u);
  Steps(30);
  EXPECT_NEAR(x, 0.5f, 1e-4);
  EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4);
  EXPECT_TRUE(t.isPlaying());
  Steps(29);
  EXPECT_LT(x, 1.0f);
  EXPECT_EQ(completes, 0);
  // Step 60 reaches the full second. The end value is written exactly, so x is checked for
  // equality.
  Steps(1);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(completes, 1);
  // Without SetAutoKill(false), completing also kills the tween.
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(updates, 60);
  EXPECT_FALSE(t.IsActive());
  Steps(10);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, StartValueIsReadOnTheFirstStepNotAtCreation) {
  float x = 0;
  int starts = 0;
  LinearTo(x, 1, 1).OnStart([&] { ++starts; });
  EXPECT_EQ(starts, 0);
  x = 0.5f;  // changed between creation and the first step
  // Half way from 0.5 to 1 is 0.75; a start value taken at creation would give 0.5.
  Steps(30);
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(x, 0.75f, 1e-4);
}

TEST_F(TweenTest, ForceInitReadsTheStartValueAtOnce) {
  float x = 0;
  int starts = 0;
  auto t = LinearTo(x, 1, 1).OnStart([&] { ++starts; });
  t.ForceInit();
  EXPECT_EQ(starts, 1);
  x = 0.5f;
  Steps(30);
  EXPECT_NEAR(x, 0.5f, 1e-4);  // from 0, not from 0.5
}

TEST_F(TweenTest, TweenMadeInsideACallbackStartsOnTheNextFrame) {
  float a = 0, b = 0;
  int frameOfB = -1;
  LinearTo(a, 1, 0.1f).OnComplete([&] {
    LinearTo(b, 1, 1).OnStart([&] { frameOfB = static_cast<int>(Time::frameCount()); });
  });
  Steps(6);  // 0.1 s: the first tween completes in frame 6
  EXPECT_EQ(a, 1.0f);
  // b does not move in the frame that makes its tween; frame 7 then gives it one whole step of
  // 1/60.
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(frameOfB, -1);
  Steps(1);
  EXPECT_EQ(frameOfB, 7);
  EXPECT_NEAR(b, 1.0f / 60, 1e-5);
}

TEST_F(TweenTest, DelayHoldsTheStartAndCountsBeforeTheDuration) {
  float x = 0;
  int starts = 0;
  LinearTo(x, 1, 1).SetDelay(0.5f).OnStart([&] { ++starts; });
  Steps(29);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(starts, 0);
  // 60 steps make 1 s: 0.5 s of delay and 0.5 s of movement. The end is therefore due at 1.5 s.
  Steps(31);
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(x, 0.5f, 1e-3);
  Steps(30);
  EXPECT_EQ(x, 1.0f);
}

TEST_F(TweenTest, UnscaledTweenMovesAtTimeScaleZeroWhileGameTimeTweenHolds) {
  float game = 0, real = 0;
  LinearTo(game, 1, 1);
  LinearTo(real, 1, 1).SetUpdate(true);
  Steps(15);
  float held = game;
  // Both values stand at 0.25 here; the next 15 steps add another 0.25 to the unscaled one alone.
  Time::setTimeScale(0);
  Steps(15);
  EXPECT_EQ(game, held);
  EXPECT_NEAR(real, 0.5f, 1e-3);
  Time::setTimeScale(2);
  Steps(5);  // game time runs twice as fast, real time does not
  EXPECT_NEAR(game, held + 10.0f / 60, 1e-3);
  EXPECT_NEAR(real, 0.5f + 5.0f / 60, 1e-3);
}

TEST_F(TweenTest, PausePlayGotoAndRestart) {
  float x = 0;
  int plays = 0, completes = 0;
  // Auto-kill is off so that the handle survives Complete and can be restarted. The automatic
  // start counts as a play too: 1 before the pause, 2 after Play.
  auto t = LinearTo(x, 1, 1).SetAutoKill(false).OnPlay([&] { ++plays; }).OnComplete([&] { ++completes; });
  Steps(15);
  EXPECT_EQ(plays, 1);
  t.Pause();
  float held = x;
  Steps(15);
  EXPECT_EQ(x, held);
  EXPECT_FALSE(t.isPlaying());
  t.Play();
  Steps(15);
  EXPECT_EQ(plays, 2);
  EXPECT_NEAR(x, 0.5f, 1e-3);

  t.Goto(0.8f);
  EXPECT_NEAR(x, 0.8f, 1e-5);
  EXPECT_FALSE(t.isPlaying());  // Goto pauses unless asked to play

  // Works on a paused tween and needs no step: the end value and the callback come within the
  // call.
  t.Complete();
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(t.IsActive());  // auto-kill is off

  t.Restart();
  EXPECT_EQ(x, 0.0f);
  Steps(60);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(completes, 2);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RelativeEndIsAddedToTheStart) {
  float x = 2;
  LinearTo(x, 3, 0.5f).SetRelative();
  Steps(30);
  EXPECT_EQ(x, 5.0f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstStep) {
  float x = 0;
  int completes = 0;
  LinearTo(x, 4, 0).OnComplete([&] { ++completes; });
  EXPECT_EQ(x, 0.0f);
  Steps(1);
  EXPECT_EQ(x, 4.0f);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndSettable) {
  float a = 0, b = 0;
  Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f);
  Tweens::SetDefaultEase(Ease::Linear);
  Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f);
  // Put back before any step runs, so b reaches 0.5 only if its tween kept the ease from its
  // creation. OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75.
  Tweens::SetDefaultEase(Ease::OutQuad);
  Steps(30);
  EXPECT_NEAR(a, 0.75f, 1e-3);
  EXPECT_NEAR(b, 0.5f, 1e-3);
}

TEST_F(TweenTest, EveryValueTypeInterpolates) {
  double d = 0;
  Vec2 v2{};
  Vec3 v3{};
  Color c{0, 0, 0, 0};
  Tweens::To([&] { return d; }, [&](double v) { d = v; }, 2.0, 1.0f).SetEase(Ease::Linear);
  Tweens::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{2, 4}, 1.0f).SetEase(Ease::Linear);
  Tweens::To([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{2, 4, 6}, 1.0f).SetEase(Ease::Linear);
  Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color{1, 1, 1, 1}, 1.0f).SetEase(Ease::Linear);
  Steps(30);
  EXPECT_NEAR(d, 1.0, 1e-3);
  EXPECT_NEAR(v2.y, 2.0f, 1e-3);
  EXPECT_NEAR(v3.z, 3.0f, 1e-3);
  EXPECT_NEAR(c.a, 0.5f, 1e-3);
}

TEST_F(TweenTest, ThrowingSetterIsLoggedAndKillsOnlyThatTween) {
  float x = 0;
  int calls = 0;
  Tweens::To([] { return 0.0f; },
             [&](float) {
               ++calls;
               // Thrown on the first step; a tween that lived on would bring calls to 30.
               throw std::runtime_error("boom");
             },
             1.0f, 1.0f);
  LinearTo(x, 1, 1);
  Steps(30);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(x, 0.5f, 1e-3);
  ASSERT_FALSE(logged.empty());
  EXPECT_NE(logged.front().find("boom"), std::string::npos);
}

// A plain TEST has no fixture and so no engine to run the tween. The setters chained on the inert
// handle log nothing more, which leaves one message in all.
TEST(TweenWithoutEngine, IsDroppedWithALogAndAnInertHandle) {
  plonq::test::LogCapture log;
  const std::vector<std::string>& logged = log.texts();
  float x = 0;
  auto t =
      Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3);
  log.Stop();
  EXPECT_FALSE(t.IsActive());
  t.Kill();
  t.Complete();
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(logged.size(), 1u);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

}  // namespace
