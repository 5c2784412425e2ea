#pragma once
#include <functional>

#include "platform/engine/Object.h"

namespace Corlane::Timers {

// One entry of a named timer: a delay, a repeating interval or a per-frame call, stepped on real time.
// Keep the returned entry to cancel it with Dispose(). An entry bound to an owner is dropped, never
// called, once that owner has been destroyed.
class TimerInfo {
 public:
  using Callback = std::function<void(int)>;         // gets the number of intervals covered
  using FrameCallback = std::function<void(float)>;  // gets the seconds since its previous call

  TimerInfo() = default;
  // An interval entry without a delay (delay -1).
  TimerInfo(float interval, Callback callback, int count = -1);
  TimerInfo(float interval, float delay, Callback callback, int count = -1);
  // A per-frame entry (interval -1).
  TimerInfo(float delay, FrameCallback frameCallback, int count = -1);
  virtual ~TimerInfo() = default;

  float Interval() const { return _interval; }
  float Delay() const { return _delay; }
  bool IsDisposed() const { return _isDisposed; }

  // Binds the entry to an owner; returns the entry for chaining.
  TimerInfo& SetOwner(platform::Ref<platform::Object> owner);

  // One step of `deltaTime` seconds.
  void Invoke(float deltaTime);
  // Cancels the entry: it never fires again and goes at the next step.
  virtual void Dispose() { _isDisposed = true; }
  // Fires the callback once with the count left, then cancels.
  void DisposeInvoke();

 private:
  float _deltaTime = 0;
  int _count = -1;  // negative: endless
  Callback _callback;
  FrameCallback _frameCallback;
  float _interval = -1;
  float _delay = -1;
  bool _isDisposed = false;
  bool hasOwner_ = false;
  platform::Ref<platform::Object> owner_;
};

}  // namespace Corlane::Timers
