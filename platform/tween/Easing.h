#pragma once
#include <cmath>

#include "platform/engine/Math.h"

namespace platform {

// Shapes of a tween's progress over its duration.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  InElastic,
  OutElastic,
  InOutElastic,
  InExpo,
  OutExpo,
  InOutExpo,
};

// The easing functions: progress t in [0, 1] to eased progress, f(0) = 0 and
// f(1) = 1 (back and elastic eases overshoot in between).
class Easing {
 public:
  static constexpr float kDefaultOvershoot = 1.70158f;
  static constexpr float kDefaultAmplitude = 1.0f;
  static constexpr float kDefaultPeriod = 0.3f;

  // `shape` is the overshoot of the back eases and the amplitude of the
  // elastic ones; `period` is the elastic period. Zero or less picks the default.
  // The plain curves most tweens and pop-ups use are worked out in line, as many times a frame as
  // there are values moving; the others take the call.
  static float Evaluate(Ease ease, float t, float shape = 0, float period = 0) {
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    switch (ease) {
      case Ease::Linear:
        return t;
      case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
      case Ease::OutSine:
        return std::sin(t * kPi / 2);
      case Ease::InQuad:
        return t * t;
      case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
      default:
        return EvaluateShaped(ease, t, shape, period);
    }
  }

  // The ease a new tween gets when none is set.
  static Ease Default();
  static void SetDefault(Ease ease);

 private:
  // Every curve but the plain ones, for t strictly between 0 and 1.
  static float EvaluateShaped(Ease ease, float t, float shape, float period);
};

}  // namespace platform
