/*
 * Stores keyframes in time order and interpolates between them. Both the constructor and AddKey
 * insert through the same sorted path, and Evaluate relies on that order for its binary search.
 * EvaluateNormalized stretches progress over the keys' time span and then calls Evaluate.
 */
#include "platform/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace platform {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, Interpolation mode) : mode_(mode) {
  for (auto& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}, Interpolation::Linear);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  // Zero tangents make the curve leave and arrive flat: from (0, 0) to (1, 1), time 0.25 gives
  // 0.15625.
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}, Interpolation::Hermite);
}

void AnimationCurve::AddKey(Keyframe key) {
  if (!std::isfinite(key.time) || !std::isfinite(key.value)) return;
  // A key with an existing time goes after its equals, which makes a step in the curve.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(it, key);
}

void AnimationCurve::SmoothTangents() {
  const size_t n = keys_.size();
  for (size_t i = 0; i < n; ++i) {
    // End keys stand in for their missing neighbour, giving a one-sided slope; a lone key gets
    // slope 0.
    const Keyframe& a = keys_[i == 0 ? 0 : i - 1];
    const Keyframe& b = keys_[i + 1 < n ? i + 1 : n - 1];
    float dt = b.time - a.time;
    float slope = dt > 1e-6f ? (b.value - a.value) / dt : 0.0f;
    keys_[i].inTangent = keys_[i].outTangent = slope;
  }
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  // The two range checks above put time strictly between the end keys, so both it and it - 1
  // exist.
  const Keyframe& k1 = *it;
  const Keyframe& k0 = *(it - 1);
  float dt = k1.time - k0.time;
  if (dt <= 1e-9f) return k1.value;
  float u = (time - k0.time) / dt;
  if (mode_ == Interpolation::Linear) return k0.value + (k1.value - k0.value) * u;
  float u2 = u * u, u3 = u2 * u;
  float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
  // Tangents are slopes per unit of time while u runs from 0 to 1, so they are scaled by dt.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

float AnimationCurve::EvaluateNormalized(float progress) const {
  // Without keys the curve acts as a linear ease.
  if (keys_.empty()) return progress;
  float t0 = keys_.front().time, t1 = keys_.back().time;
  return Evaluate(t0 + (t1 - t0) * progress);
}

}  // namespace platform
