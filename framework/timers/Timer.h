#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/timers/TimerInfo.h"
#include "platform/engine/Component.h"

namespace Corlane::Timers {

// One named timer: a component of the framework's timer object that steps its entries once per
// frame, after the frame's update calls, on real time (the engine's time scale does not hold it).
// It does work only while it has entries and is active.
class Timer : public platform::Behaviour {
 public:
  using Seconds = std::chrono::duration<double>;
  using Info = std::shared_ptr<TimerInfo>;

  explicit Timer(std::string name) : timerName(std::move(name)) {}

  // First firing after `delay` seconds (callback gets 0), then every `interval` seconds with the
  // number of intervals covered; `count` firings in all, negative for endless.
  Info Interval(float interval, float delay, TimerInfo::Callback onInterval, int count = -1);
  Info Interval(float interval, TimerInfo::Callback onInterval, int count = -1);
  Info Interval(Seconds interval, TimerInfo::Callback onInterval, int count = -1);
  Info Interval(Seconds interval, Seconds delay, TimerInfo::Callback onInterval, int count = -1);
  // Every frame after `delay`, with the seconds since the previous call.
  Info IntervalFrame(float delay, TimerInfo::FrameCallback onInterval, int count = -1);
  Info IntervalFrame(Seconds delay, TimerInfo::FrameCallback onInterval, int count = -1);
  // Once, at the first step at which strictly more than `seconds` have passed.
  Info Delay(float seconds, std::function<void()> onDelay);
  Info Delay(Seconds delay, std::function<void()> onDelay);
  // A delay without a callback, for waits that poll IsDisposed().
  Info DelayTask(float seconds);

  bool IsActive() const { return _isActive; }
  // False stops stepping and keeps the entries; true starts again on a new time base.
  void SetIsActive(bool active);

  size_t entryCount() const { return _timerInfos.size(); }
  bool timing() const { return timing_; }

  const std::string timerName;
  int timeScale = 1;

  void LateUpdate() override;

 private:
  Info AddTimerInfo(Info info);
  void StartTiming();
  void StopTiming() { timing_ = false; }
  void Step();

  std::vector<Info> _timerInfos;
  bool _isNeedRemoved = false;
  bool timing_ = false;      // the stepping is running
  int64_t startFrame_ = -1;  // the frame stepping started in; its first step is on a later frame
  double _lastRealtime = 0;
  bool _isActive = true;
};

}  // namespace Corlane::Timers
