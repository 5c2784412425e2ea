#pragma once
#include <functional>
#include <utility>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenValue.h"

namespace platform {

// A tween of one value from its start (read through the getter when the
// tween starts) to an end value, written through the setter every step.
template <TweenValue V>
class Tweener final : public Tween {
 public:
  using Getter = std::function<V()>;
  // The same signature the builders take, so a setter is moved in rather than wrapped in a
  // second std::function (one indirect call per step, no extra allocation).
  using Setter = std::function<void(V)>;
  // Maps eased progress to a value, for paths, shakes and jumps.
  using Evaluator = std::function<V(const V& start, const V& end, float eased)>;
  // Adjusts the captured start and end (and applies `relative` itself).
  using StartHook = std::function<void(V& start, V& end, bool relative)>;

  Tweener(Getter getter, Setter setter, V end, float duration)
      : end_(end), start_(end), setter_(std::move(setter)), getter_(std::move(getter)) {
    duration_ = duration > 0 ? duration : 0;
  }

  void setEvaluator(Evaluator e) { evaluator_ = std::move(e); }
  void setStartHook(StartHook h) { startHook_ = std::move(h); }
  const V& startValue() const { return start_; }
  const V& endValue() const { return end_; }

 protected:
  void Startup() override {
    if (getter_) start_ = getter_();
    if (startHook_)
      startHook_(start_, end_, relative());
    else if (relative())
      end_ = tweenmath::Add(start_, end_);
  }

  void RenderSegment(int loop, double /*from*/, double to) override {
    if (CheckTargetGone()) return;
    float t = duration_ > 0 ? static_cast<float>(to / duration_) : 1.0f;
    if (loopType() == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    float e = Eased(t);
    V v = evaluator_ ? evaluator_(start_, end_, e) : tweenmath::Lerp(start_, end_, e);
    if (loopType() == LoopType::Incremental && loop > 0)
      v = tweenmath::Add(v, tweenmath::Scale(tweenmath::Sub(end_, start_), static_cast<float>(loop)));
    if (setter_) Guard("setter", [&] { setter_(v); });
  }

 private:
  // In the order a step reads them; the getter and the hook only run at the start.
  V end_;
  V start_;
  Setter setter_;
  Evaluator evaluator_;
  Getter getter_;
  StartHook startHook_;
};

}  // namespace platform
