#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"

namespace platform {

// A delayed call on the player loop, one-shot unless looped, counted on game
// time (held by a time scale of 0) or on real time. With an owner it is
// dropped, never called, once the owner is destroyed. Time starts counting
// on the frame after the one it was registered in, so a timer registered
// inside another timer's action never fires in that same step.
//   auto t = Timer::Register(2.0f, [this] { ShowHint(); }, this);
//   t->Pause(); t->Resume(); t->Cancel();
class Timer {
 public:
  using Action = std::function<void()>;

  // Never null: when the timer cannot run (no engine, dead owner) the
  // returned timer is already cancelled.
  static std::shared_ptr<Timer> Register(float seconds, Action action, Object* owner = nullptr,
                                         bool useRealTime = false, bool looped = false);
  // An action, or a task started (as a task of `owner`) after the delay.
  static std::shared_ptr<Timer> Schedule(Object* owner, float seconds, Action action);
  static std::shared_ptr<Timer> Schedule(Object* owner, float seconds, Task<void> task);
  // Every timer of the running engine, or of one owner.
  static void CancelAll();
  static void CancelAllOf(const Object* owner);

  void Cancel();
  void Pause();
  void Resume();

  // Fired (one-shot), cancelled or dropped with its owner.
  bool isDone() const;
  bool isCompleted() const { return completed_; }
  bool isCancelled() const { return cancelled_; }
  bool isPaused() const { return paused_; }
  bool isLooped() const { return looped_; }
  bool usesRealTime() const { return realTime_; }
  bool isOwnerDestroyed() const { return hasOwner_ && !owner_; }
  float duration() const { return static_cast<float>(duration_); }
  float GetTimeElapsed() const { return static_cast<float>(elapsed_); }
  float GetTimeRemaining() const;

  struct Passkey {
   private:
    friend class Timer;
    Passkey() = default;
  };
  Timer(Passkey, double seconds, Action action, Ref<Object> owner, bool hasOwner, bool realTime, bool looped);

 private:
  friend class TimerSystem;
  // One frame of the timer; `frame` is the frame being stepped.
  void Tick(double dt, int64_t frame);
  void Drop();

  double duration_;
  double elapsed_ = 0;
  Action action_;
  Ref<Object> owner_;
  bool hasOwner_;
  bool realTime_;
  bool looped_;
  bool paused_ = false;
  bool cancelled_ = false;
  bool completed_ = false;
  bool running_ = false;
  int64_t registeredFrame_ = -1;
};

using TimerHandle = std::shared_ptr<Timer>;

}  // namespace platform
