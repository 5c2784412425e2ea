#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"

namespace platform {

class RoutineRunner;
class Scene;

// A frame-stepped routine: a C++20 coroutine that the player loop resumes.
//   Routine Blink(Sprite* s) { for (;;) { s->toggle(); co_await WaitForSeconds(0.5f); } }
//   behaviour->StartRoutine(Blink(sprite));
// Awaiting another Routine runs it to its end before going on.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };
  struct promise_type {
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(h_); }
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

  // As a child of another routine.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    h_.promise().continuation = parent;
    return h_;
  }
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

// Identifies a started routine; default means none.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { NextFrame, GameTime, RealTime, Until, While, Frames, FixedStep, Manual };
  Kind kind = Kind::NextFrame;
  double until = 0;  // game or real time to reach
  int64_t frames = 0;
  std::function<bool()> predicate;
};

namespace detail {
// Suspends the running routine with the given wait; used by the awaitables.
void SuspendCurrent(std::coroutine_handle<> h, RoutineWait wait);
}  // namespace detail

// Awaitables. Game time follows the time scale; real time does not.
struct WaitForSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
struct WaitFrames {
  int64_t frames;
  bool await_ready() const noexcept { return frames <= 0; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const { return !predicate || !predicate(); }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Holds every running routine and resumes them at the loop's resumption stage.
class RoutineRunner {
 public:
  // `scene`: the scene whose behaviours own most routines (see NoteOwnerDeaths); none for a runner
  // on its own, which then reads every owner at each sweep.
  explicit RoutineRunner(const Scene* scene = nullptr);
  ~RoutineRunner();

  // Starts the routine at once (it runs to its first wait), owned by `owner`:
  // when the owner is destroyed the routine is dropped, never resumed.
  RoutineHandle Start(Routine routine, Ref<Object> owner);
  void Stop(RoutineHandle h);
  void StopAllOf(const Object* owner);
  bool IsRunning(RoutineHandle h) const;
  size_t count() const { return states_.size(); }

  // A routine that waits with Kind::Manual gets a token; Wake makes it ready.
  static uint64_t CurrentManualToken();
  void Wake(uint64_t token);

  // The loop's calls. Now = game time, real = unscaled time, frame = frame count.
  void SetClock(double gameTime, double realTime, int64_t frame);
  // The scene destroyed objects or components: routines its behaviours owned may be over.
  void NoteOwnerDeaths() { ownerDeaths_ = true; }
  void Tick();
  void TickFixed();

  // Used by detail::SuspendCurrent.
  void Suspend(std::coroutine_handle<> h, RoutineWait wait);
  static RoutineRunner* Current();
  struct State;

 private:
  bool Ready(State& s, bool fixedPhase) const;
  // What the frequent walks read of each routine, kept side by side (hot_[i] is states_[i]'s) so a
  // walk does not visit each routine's own allocation: its handle, its owner, and its wait.
  struct Hot {
    uint64_t id = 0;
    const Object* owner = nullptr;  // null when it has none
    double until = 0;
    int64_t frames = 0;
    RoutineWait::Kind kind = RoutineWait::Kind::NextFrame;
  };
  // A game-time, real-time or frame-count wait whose moment has not come.
  bool NotDue(const Hot& h) const;
  void Resume(State& s, std::coroutine_handle<> h);
  void Sweep();
  void Disown(const Object* owner);

  std::vector<std::unique_ptr<State>> states_;
  std::vector<Hot> hot_;
  // Live routines per owner, so that stopping an owner's routines costs nothing when it has none.
  std::unordered_map<const Object*, int> owned_;
  const Scene* scene_ = nullptr;
  // Live routines whose owner is not one of scene_'s behaviours.
  size_t untracked_ = 0;
  // A routine may have been stopped or run to its end since the last sweep (or was still running at it).
  bool mayEnd_ = false;
  // The scene destroyed something since the last sweep that read its behaviours' owners.
  bool ownerDeaths_ = false;
  uint64_t nextId_ = 1;
  double gameTime_ = 0, realTime_ = 0;
  int64_t frame_ = 0;
  int ticking_ = 0;
  bool sweeping_ = false;
};

}  // namespace platform
