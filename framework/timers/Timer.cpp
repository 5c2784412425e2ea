/*
 * Keeps a list of timed entries and advances them together from LateUpdate. The public overloads
 * build an entry and pass it to AddTimerInfo, which starts the stepping if the timer is active.
 * Step measures the real time since the last step, hands it to each entry and then removes the
 * disposed ones. Stepping stops when the list is empty, and the next entry starts it again on a
 * fresh time base.
 */
#include "framework/timers/Timer.h"

#include "framework/utils/CollectionExtensions.h"
#include "platform/engine/Time.h"

namespace Corlane::Timers {
using platform::Time;

Timer::Info Timer::AddTimerInfo(Info info) {
  _timerInfos.push_back(info);
  // While inactive the entry is only stored and starts counting after SetIsActive(true). On a
  // timer already running it shares the current time base, so its first step also counts time
  // since the last step that passed before it was added.
  if (_isActive) StartTiming();
  return info;
}

Timer::Info Timer::Interval(float interval, float delay, TimerInfo::Callback onInterval, int count) {
  return AddTimerInfo(std::make_shared<TimerInfo>(interval, delay, std::move(onInterval), count));
}
Timer::Info Timer::Interval(float interval, TimerInfo::Callback onInterval, int count) {
  return Interval(interval, 0.0f, std::move(onInterval), count);
}
Timer::Info Timer::Interval(Seconds interval, TimerInfo::Callback onInterval, int count) {
  return Interval(static_cast<float>(interval.count()), 0.0f, std::move(onInterval), count);
}
Timer::Info Timer::Interval(Seconds interval, Seconds delay, TimerInfo::Callback onInterval, int count) {
  return Interval(static_cast<float>(interval.count()), static_cast<float>(delay.count()),
                  std::move(onInterval), count);
}
Timer::Info Timer::IntervalFrame(float delay, TimerInfo::FrameCallback onInterval, int count) {
  return AddTimerInfo(std::make_shared<TimerInfo>(delay, std::move(onInterval), count));
}
Timer::Info Timer::IntervalFrame(Seconds delay, TimerInfo::FrameCallback onInterval, int count) {
  return IntervalFrame(static_cast<float>(delay.count()), std::move(onInterval), count);
}
Timer::Info Timer::Delay(float seconds, std::function<void()> onDelay) {
  TimerInfo::Callback cb;
  // Drops the interval number the callback type carries. An empty function stays empty, so the
  // entry just expires.
  if (onDelay) cb = [fn = std::move(onDelay)](int) { fn(); };
  // The end of the delay uses up the single firing, so the interval of 0 never comes into play.
  return AddTimerInfo(std::make_shared<TimerInfo>(0.0f, seconds, std::move(cb), 1));
}
Timer::Info Timer::Delay(Seconds delay, std::function<void()> onDelay) {
  return Delay(static_cast<float>(delay.count()), std::move(onDelay));
}
Timer::Info Timer::DelayTask(float seconds) {
  return AddTimerInfo(std::make_shared<TimerInfo>(0.0f, seconds, TimerInfo::Callback(), 1));
}

void Timer::SetIsActive(bool active) {
  // Activating an active timer must not restart the time base, or the time since the last step
  // would be lost.
  if (active == _isActive) return;
  _isActive = active;
  if (active) {
    StartTiming();
  } else {
    StopTiming();
  }
}

void Timer::StartTiming() {
  if (timing_) return;
  timing_ = true;
  startFrame_ = Time::frameCount();
  _lastRealtime = Time::unscaledTime();
}

void Timer::LateUpdate() {
  if (!timing_ || Time::frameCount() == startFrame_) return;
  Step();
}

void Timer::Step() {
  if (_timerInfos.empty()) {
    timing_ = false;
    return;
  }
  const double now = Time::unscaledTime();
  // With timeScale 2, a step from 10.0 to 10.5 seconds counts as 1.0 second; 0 holds the entries
  // in place.
  const float elapsed = static_cast<float>((now - _lastRealtime) * timeScale);
  // A failing callback is dropped; the other entries are still stepped. Entries added by a callback
  // wait for the next frame.
  CollectionExtensions::ForIndex(&_timerInfos, [this, elapsed](int, const Info& info) {
    info->Invoke(elapsed);
    // Only marks the need for removal, since erasing here would change the list during the walk.
    // An entry cancelled after its own turn may stay until the next step.
    if (info->IsDisposed()) _isNeedRemoved = true;
  });
  if (_isNeedRemoved) {
    std::erase_if(_timerInfos, [](const Info& info) { return info->IsDisposed(); });
    _isNeedRemoved = false;
  }
  if (_timerInfos.empty()) {
    timing_ = false;
    return;
  }
  _lastRealtime = Time::unscaledTime();
}

}  // namespace Corlane::Timers
