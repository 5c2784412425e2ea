/*
 * Runs delayed and repeating calls, counted down one frame at a time. Register builds a timer and
 * adds it to the TimerSystem, whose Advance calls Tick each frame; Tick adds the frame's time and
 * fires the action once the duration is reached. Cancelling sets a flag, and the system sweeps
 * finished timers out after its walk, so actions may cancel or register timers while the list is
 * being stepped.
 */
#include "platform/timer/Timer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/tasks/Tasks.h"
#include "platform/timer/TimerSystem.h"

namespace platform {
namespace {
// Frame times are summed from floats; a deadline this close counts as reached.
constexpr double kEps = 1e-6;
// A looped timer catches up at most this many periods in one frame.
constexpr int kMaxCatchUp = 100;
}  // namespace

Timer::Timer(Passkey, double seconds, Action action, Ref<Object> owner, bool hasOwner, bool realTime,
             bool looped)
    : duration_(seconds),
      action_(std::move(action)),
      owner_(std::move(owner)),
      hasOwner_(hasOwner),
      realTime_(realTime),
      looped_(looped) {}

std::shared_ptr<Timer> Timer::Register(float seconds, Action action, Object* owner, bool useRealTime,
                                       bool looped) {
  // NaN, infinite and negative delays become 0, which fires on the first tick that counts.
  double d = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
  Ref<Object> ownerRef(owner);
  auto t = std::make_shared<Timer>(Passkey{}, d, std::move(action), ownerRef, owner != nullptr, useRealTime,
                                   looped);
  TimerSystem* sys = TimerSystem::Get();
  if (!sys) {
    Log::Error("timer: no engine is running; the timer is dropped");
    t->Drop();
    return t;
  }
  if (owner && (!ownerRef || owner->destroyRequested())) {
    Log::Warning("timer: its owner is destroyed or not a scene object; the timer is dropped");
    t->Drop();
    return t;
  }
  // Tick skips this frame number; otherwise a timer made before the Advance stage would be charged
  // for the whole current frame.
  t->registeredFrame_ = Time::frameCount();
  sys->Add(t);
  return t;
}

std::shared_ptr<Timer> Timer::Schedule(Object* owner, float seconds, Action action) {
  return Register(seconds, std::move(action), owner);
}

// The task sits behind a shared pointer because std::function needs a copyable callable.
std::shared_ptr<Timer> Timer::Schedule(Object* owner, float seconds, Task<void> task) {
  // The frame waits, unstarted, inside the action; dropping the timer destroys it.
  auto held = std::make_shared<Task<void>>(std::move(task));
  Ref<Object> ownerRef(owner);
  bool hasOwner = owner != nullptr;
  return Register(
      seconds,
      [held, ownerRef, hasOwner] {
        // hasOwner tells a destroyed owner from a task that never had one; both leave ownerRef
        // empty.
        if (hasOwner && !ownerRef) return;
        Tasks::Run(ownerRef.get(), std::move(*held));
      },
      owner);
}

void Timer::CancelAll() {
  // Find, unlike Get, does not create a system just to cancel nothing.
  if (auto* sys = TimerSystem::Find()) sys->ForEach([](Timer& t) { t.Cancel(); });
}

void Timer::CancelAllOf(const Object* owner) {
  if (!owner) return;
  if (auto* sys = TimerSystem::Find())
    sys->ForEach([owner](Timer& t) {
      if (t.hasOwner_ && t.owner_.get() == owner) t.Cancel();
    });
}

void Timer::Cancel() {
  // A one-shot timer is already completed while its action runs, so cancelling it from there
  // changes nothing.
  if (isDone()) return;
  cancelled_ = true;
  // Its captures go now, unless the action is the one cancelling it.
  if (!running_) action_ = nullptr;
}

void Timer::Drop() {
  cancelled_ = true;
  action_ = nullptr;
}

void Timer::Pause() { paused_ = true; }
void Timer::Resume() { paused_ = false; }

bool Timer::isDone() const { return completed_ || cancelled_ || isOwnerDestroyed(); }

float Timer::GetTimeRemaining() const {
  if (isDone()) return 0;
  // A looped timer stopped by the catch-up cap can hold more than one period, hence the clamp.
  return static_cast<float>(std::max(0.0, duration_ - elapsed_));
}

void Timer::Tick(double dt, int64_t frame) {
  if (isDone()) {
    if (!running_) action_ = nullptr;  // dropped with its owner: let the captures go
    return;
  }
  if (paused_) return;
  if (frame == registeredFrame_) return;  // its time starts after the frame it was made in
  elapsed_ += dt;
  // With a looped duration of 0.5 and 1.2 elapsed, this fires twice and carries 0.2 into the next
  // frame.
  for (int fired = 0; elapsed_ + kEps >= duration_ && fired < kMaxCatchUp; ++fired) {
    if (looped_) {
      elapsed_ = duration_ > 0 ? std::max(0.0, elapsed_ - duration_) : 0.0;
    } else {
      completed_ = true;
      elapsed_ = duration_;
    }
    if (action_) {
      running_ = true;
      // An escaping exception would leave running_ set and cut short the system's walk over the
      // other timers.
      try {
        action_();
      } catch (const std::exception& e) {
        Log::Error(std::string("timer action failed: ") + e.what());
      } catch (...) {
        Log::Error("timer action failed");
      }
      running_ = false;
    }
    // A zero duration stays due after each call, so without this break it would fire kMaxCatchUp
    // times a frame.
    if (isDone() || paused_ || duration_ <= 0) break;
  }
  // Frees the captures that Cancel had to keep while the action was running.
  if (isDone()) action_ = nullptr;
}

}  // namespace platform
