#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace Plonq {

// What one step of a step-wise routine waits for before the next.
struct RoutineStep {
  enum class Kind { NextFrame, Seconds, SecondsRealtime, Frames, Until, While };
  Kind kind = Kind::NextFrame;
  double seconds = 0;
  int64_t frames = 0;
  std::function<bool()> predicate;

  static RoutineStep Frame() { return {}; }
  static RoutineStep WaitSeconds(double s) { return {Kind::Seconds, s, 0, {}}; }
  static RoutineStep WaitSecondsRealtime(double s) { return {Kind::SecondsRealtime, s, 0, {}}; }
  static RoutineStep WaitFrames(int64_t n) { return {Kind::Frames, 0, n, {}}; }
  static RoutineStep WaitUntil(std::function<bool()> p) { return {Kind::Until, 0, 0, std::move(p)}; }
  static RoutineStep WaitWhile(std::function<bool()> p) { return {Kind::While, 0, 0, std::move(p)}; }
};

// A routine advanced from outside, one step per call: it answers whether it
// has a further step and what that step waits for.
class IRoutineSteps {
 public:
  virtual ~IRoutineSteps() = default;
  virtual bool MoveNext() = 0;
  virtual const RoutineStep& Current() const = 0;
};

// A coroutine written as a step-wise routine:
//   StepRoutine Blink() { for (;;) { Toggle(); co_yield RoutineStep::WaitSeconds(0.5); } }
// An error inside it is logged and ends it.
class StepRoutine : public IRoutineSteps {
 public:
  struct promise_type {
    RoutineStep current;
    StepRoutine get_return_object() { return StepRoutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(RoutineStep step) {
      current = std::move(step);
      return {};
    }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  StepRoutine(StepRoutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  StepRoutine& operator=(StepRoutine&& o) noexcept;
  StepRoutine(const StepRoutine&) = delete;
  ~StepRoutine() override;

  bool MoveNext() override;
  const RoutineStep& Current() const override;
  bool Done() const { return !h_ || h_.done(); }

 private:
  explicit StepRoutine(Handle h) : h_(h) {}
  Handle h_;
};

}  // namespace Plonq
