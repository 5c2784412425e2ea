#include "framework/timers/TimerInfo.h"

#include <climits>
#include <cmath>

#include "platform/engine/Log.h"

namespace Corlane::Timers {

TimerInfo::TimerInfo(float interval, Callback callback, int count)
    : _count(count),
      _callback(std::move(callback)),
      _interval(interval),
      _delay(-1),
      _isDisposed(count == 0) {}

TimerInfo::TimerInfo(float interval, float delay, Callback callback, int count)
    : _count(count),
      _callback(std::move(callback)),
      _interval(interval),
      _delay(delay),
      _isDisposed(count == 0) {}

TimerInfo::TimerInfo(float delay, FrameCallback frameCallback, int count)
    : _count(count),
      _frameCallback(std::move(frameCallback)),
      _interval(-1),
      _delay(delay),
      _isDisposed(count == 0) {}

TimerInfo& TimerInfo::SetOwner(platform::Ref<platform::Object> owner) {
  hasOwner_ = true;
  owner_ = std::move(owner);
  return *this;
}

void TimerInfo::Invoke(float deltaTime) {
  if (_isDisposed) return;
  if (hasOwner_ && !owner_) {
    _isDisposed = true;  // its owner is gone: dropped, never called
    return;
  }
  _deltaTime += deltaTime;
  // Uses up one firing; endless entries (negative counts) stay as they are.
  auto spendOne = [this] {
    if (_count == 1) _isDisposed = true;
    if (_count > 0) --_count;
  };

  if (_delay >= 0) {
    // The delay must be exceeded, not just reached.
    if (_deltaTime <= _delay) return;
    // Intervals after the delay count from its end, not from the entry's creation.
    _deltaTime -= _delay;
    _delay = -1;
    spendOne();
    if (_callback) _callback(0);
    return;
  }

  if (_interval >= 0) {
    if (_deltaTime <= _interval) return;
    // Catch up on every interval that fits, rounded to the nearest (ties to even); an interval of 0
    // counts as one firing per step.
    const double ratio = _interval > 0 ? std::nearbyint(static_cast<double>(_deltaTime) / _interval) : 1.0;
    int n = ratio >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(ratio);
    if (_count > 0) {
      if (n > _count) n = _count;
      _count -= n;
      if (_count == 0) _isDisposed = true;
    }
    _deltaTime -= _interval * static_cast<float>(n);
    if (_callback) _callback(n);
    return;
  }

  // Per-frame entry.
  const float elapsed = _deltaTime;
  _deltaTime = 0;
  spendOne();
  if (_frameCallback) {
    _frameCallback(elapsed);
  } else {
    platform::Log::Error("timers: a per-frame entry has no callback");
  }
}

void TimerInfo::DisposeInvoke() {
  if (_callback) _callback(_count);
  _isDisposed = true;
}

}  // namespace Corlane::Timers
