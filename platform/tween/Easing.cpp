/*
 * Maps linear progress to eased progress for the curves that need more than a line of inline work,
 * and holds the default ease shared by the whole program. EvaluateShaped first settles the
 * optional shape and period, then picks the formula; the bounce and elastic families go through
 * the helpers above it.
 */
#include "platform/tween/Easing.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"

namespace platform {
namespace {

Ease g_default = Ease::OutQuad;
constexpr float kTwoPi = 2.0f * kPi;

// Four parabolas joined where they reach 1, with low points at 0.75, 0.9375 and 0.984375 after the
// first. For t = 0.5 the second applies: t becomes about -0.045 and the result is 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The elastic wave; the amplitude only grows the swing (below 1 it would
// not reach the end value).
float ElasticPhase(float amplitude, float period) { return period / kTwoPi * std::asin(1.0f / amplitude); }

float OutElastic(float t, float a, float p) {
  if (t <= 0) return 0;
  // The wave has only decayed to a factor of 1/1024 here, so the exact end is returned instead.
  if (t >= 1) return 1;
  // This phase makes the sine term -1 at t = 0, so the curve starts from 0 for any amplitude of at
  // least 1.
  float s = ElasticPhase(a, p);
  return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}

float InElastic(float t, float a, float p) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float s = ElasticPhase(a, p);
  // Shifted so that the wave grows towards t = 1 and arrives at 1 there.
  t -= 1;
  return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / p));
}

}  // namespace

Ease Easing::Default() { return g_default; }
void Easing::SetDefault(Ease ease) { g_default = ease; }

float Easing::EvaluateShaped(Ease ease, float t, float shape, float period) {
  // One parameter serves two families: overshoot for Back, amplitude for Elastic. Zero or less
  // selects the default.
  const float s = shape > 0 ? shape : kDefaultOvershoot;
  // An amplitude below 1 is raised to 1, which also keeps 1 / amplitude within the domain of asin.
  const float amp = std::max(1.0f, shape > 0 ? shape : kDefaultAmplitude);
  const float per = period > 0 ? period : kDefaultPeriod;
  switch (ease) {
    case Ease::Linear:
    case Ease::InSine:
    case Ease::OutSine:
    case Ease::InQuad:
    case Ease::OutQuad:
      // Calling this directly with one of these returns t unshaped.
      break;  // worked out in line by Evaluate
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InOutQuad:
      // Two mirrored halves: 0.25 gives 0.125 and 0.75 gives 0.875.
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart:
      return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InBack:
      // Dips below 0 first: with s = 1, t = 0.25 gives -0.03125.
      return (s + 1) * t * t * t - s * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (s + 1) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      float s2 = s * 1.525f;
      // Both halves give 0.5 at the midpoint whatever the overshoot, so they join without a jump.
      if (t < 0.5f) return (std::pow(2 * t, 2.0f) * ((s2 + 1) * 2 * t - s2)) / 2;
      return (std::pow(2 * t - 2, 2.0f) * ((s2 + 1) * (t * 2 - 2) + s2) + 2) / 2;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half plays a full bounce at double speed and half height.
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::InElastic:
      return InElastic(t, amp, per);
    case Ease::OutElastic:
      return OutElastic(t, amp, per);
    case Ease::InOutElastic:
      // Each half runs at double speed, so the longer period keeps the swings from crowding.
      return t < 0.5f ? InElastic(2 * t, amp, per * 1.5f) / 2
                      : (1 + OutElastic(2 * t - 1, amp, per * 1.5f)) / 2;
    case Ease::InExpo:
      return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      // The halves meet at 0.5, where both powers equal 1.
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
  }
  return t;
}

}  // namespace platform
