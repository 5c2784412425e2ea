/*
 * Checks easing functions and keyed curves as plain calculations, with no engine and no state
 * shared between tests. The easing part covers the ends of the range for a table of eases, then
 * known values and the optional shape parameters. The curve part covers interpolation between
 * keys, reading outside them, sorting and tangents.
 */
#include "platform/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/AnimationCurve.h"

using namespace platform;

namespace {

// Kept by hand, so an ease added to the enum is covered by the test below only once it is listed
// here.
constexpr Ease kAll[] = {
    Ease::Linear,     Ease::InSine,       Ease::OutSine,    Ease::InOutSine,   Ease::InQuad,
    Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic,    Ease::OutCubic,    Ease::InOutCubic,
    Ease::InQuart,    Ease::OutQuart,     Ease::InOutQuart, Ease::InBack,      Ease::OutBack,
    Ease::InOutBack,  Ease::InBounce,     Ease::OutBounce,  Ease::InOutBounce, Ease::InElastic,
    Ease::OutElastic, Ease::InOutElastic, Ease::InExpo,     Ease::OutExpo,     Ease::InOutExpo,
};

TEST(Easing, EveryEaseStartsAtZeroEndsAtOneAndStaysFinite) {
  for (Ease e : kAll) {
    SCOPED_TRACE(static_cast<int>(e));
    // Compared exactly, without a tolerance. A bare exponential such as 2^(10(t-1)) gives about
    // 0.001 at t = 0, so the ends need exact results of their own.
    EXPECT_EQ(Easing::Evaluate(e, 0), 0.0f);
    EXPECT_EQ(Easing::Evaluate(e, 1), 1.0f);
    // Outside the range and NaN clamp to the ends.
    EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.0f);
    EXPECT_EQ(Easing::Evaluate(e, std::nanf("")), 0.0f);
    for (int i = 1; i < 100; ++i) EXPECT_TRUE(std::isfinite(Easing::Evaluate(e, i / 100.0f)));
    // Close to the ends the value is close to the ends (no jump at t = 1).
    EXPECT_NEAR(Easing::Evaluate(e, 0.9999f), 1.0f, 0.01f);
  }
}

TEST(Easing, Midpoints) {
  // Expected values follow from the usual formulas. OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75,
  // OutExpo is 1 - 2^-5 = 0.96875, and InBounce mirrors OutBounce: 1 - 0.765625 = 0.234375.
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InSine, 0.5f, 0.29289f},    {Ease::OutSine, 0.5f, 0.70711f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f}, {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.5f, 0.5f},      {Ease::InOutCubic, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-4);
  }
}

TEST(Easing, BackEasesOvershootAndTheOvershootIsSettable) {
  // InBack dips below zero, OutBack goes past one.
  EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f), 0.0f);
  EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.0f);
  // The extra argument sets the overshoot; a larger one must carry the curve further past the end.
  float small = Easing::Evaluate(Ease::OutBack, 0.7f, 0.5f);
  float big = Easing::Evaluate(Ease::OutBack, 0.7f, 3.0f);
  EXPECT_LT(small, big);
}

TEST(Easing, ElasticAmplitudeAndPeriodShapeTheWave) {
  EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.1f), 1.0f);  // first swing overshoots
  // For elastic eases the two extra arguments are the amplitude and then the period. Each pair
  // below changes one and holds the other.
  float a1 = Easing::Evaluate(Ease::OutElastic, 0.1f, 1.0f, 0.3f);
  float a2 = Easing::Evaluate(Ease::OutElastic, 0.1f, 2.0f, 0.3f);
  EXPECT_GT(a2, a1);
  float p1 = Easing::Evaluate(Ease::OutElastic, 0.2f, 1.0f, 0.3f);
  float p2 = Easing::Evaluate(Ease::OutElastic, 0.2f, 1.0f, 0.8f);
  EXPECT_NE(p1, p2);
}

TEST(AnimationCurve, LinearAndHermiteBetweenKeysAndFlatOutside) {
  // A tent with its peak of 2 at time 1, so the middle of either side is 1. Outside the keys the
  // nearest end value, here 0, is held.
  AnimationCurve lin({{0, 0}, {1, 2}, {2, 0}}, AnimationCurve::Interpolation::Linear);
  EXPECT_FLOAT_EQ(lin.Evaluate(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(lin.Evaluate(1.5f), 1.0f);
  EXPECT_FLOAT_EQ(lin.Evaluate(-1), 0.0f);
  EXPECT_FLOAT_EQ(lin.Evaluate(5), 0.0f);

  // Flat tangents: an S between two keys, symmetric about the middle.
  AnimationCurve s = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(s.Evaluate(0.5f), 0.5f);
  EXPECT_LT(s.Evaluate(0.1f), 0.1f);
  EXPECT_GT(s.Evaluate(0.9f), 0.9f);

  // Tangents steer the curve: a steep start rises above the straight line.
  AnimationCurve steep({{0, 0, 0, 3}, {1, 1, 0, 0}});
  EXPECT_GT(steep.Evaluate(0.25f), 0.25f);
}

TEST(AnimationCurve, KeysAreSortedAndNormalizedReadingSpansTheKeys) {
  AnimationCurve c({{2, 10}, {0, 0}}, AnimationCurve::Interpolation::Linear);
  ASSERT_EQ(c.keys().size(), 2u);
  EXPECT_EQ(c.keys().front().time, 0.0f);
  // The keys span times 0 to 2, so 0.5 reads time 1, halfway from 0 to 10. A curve without keys
  // has no span and gives back its input.
  EXPECT_FLOAT_EQ(c.EvaluateNormalized(0.5f), 5.0f);
  AnimationCurve empty;
  EXPECT_FLOAT_EQ(empty.EvaluateNormalized(0.3f), 0.3f);
}

TEST(AnimationCurve, SmoothTangentsFollowTheNeighbours) {
  AnimationCurve c({{0, 0}, {1, 1}, {2, 2}});
  c.SmoothTangents();
  // On a straight run the smoothed Hermite curve is the straight line.
  EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-5);
  // This point is the telling one. Flat tangents would also pass through 0.5 at 0.5 by symmetry,
  // but at 1.25 they would give about 1.156.
  EXPECT_NEAR(c.Evaluate(1.25f), 1.25f, 1e-5);
}

}  // namespace
