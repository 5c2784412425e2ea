#pragma once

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
  static float Evaluate(Ease ease, float t, float shape = 0, float period = 0);

  // The ease a new tween gets when none is set.
  static Ease Default();
  static void SetDefault(Ease ease);
};

}  // namespace platform
