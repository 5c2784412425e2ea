#pragma once
#include <vector>

namespace platform {

// One key of a designer curve. Tangents are slopes (value per unit of time)
// used by Hermite interpolation.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

// A designer curve: keys sorted by time, linear or Hermite between them,
// flat before the first and after the last key. As a tween ease it is read
// over its own time span, so keys from 0 to 1 map straight onto progress.
class AnimationCurve {
 public:
  enum class Interpolation { Linear, Hermite };

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys, Interpolation mode = Interpolation::Hermite);

  // A straight line and a smooth S between two keys.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;
  // Reads the curve at `progress` in [0, 1] of its time span.
  float EvaluateNormalized(float progress) const;

  void AddKey(Keyframe key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  Interpolation mode() const { return mode_; }
  void setMode(Interpolation m) { mode_ = m; }
  // Sets every tangent to the slope between the neighbouring keys
  // (Catmull-Rom style), for a smooth curve through the keys.
  void SmoothTangents();

 private:
  std::vector<Keyframe> keys_;
  Interpolation mode_ = Interpolation::Hermite;
};

}  // namespace platform
