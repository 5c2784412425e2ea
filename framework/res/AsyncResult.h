#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/tasks/Tasks.h"

namespace Corlane::Res {

// The pending result of an asynchronous load: completes once, and then runs its continuations in the
// order they were added (a continuation added later runs at once). Poll IsDone() from a routine, or
// add a continuation with Then(), or co_await Await(result) in a task.
template <class T>
class AsyncResult {
 public:
  bool IsDone() const { return done_; }
  const T& Result() const { return value_; }

  void Then(std::function<void(const T&)> continuation) {
    if (!continuation) return;
    if (done_) {
      continuation(value_);
      return;
    }
    continuations_.push_back(std::move(continuation));
  }

  // A task of the async-task package that ends with the value. It waits from the frame it is first
  // resumed in, so continuations added with Then() run before it goes on.
  static platform::Task<T> Await(std::shared_ptr<AsyncResult> result) {
    if (!result) co_return T{};
    // The frame keeps `result` alive; the wait only looks at it (a plain pointer also keeps the
    // compiler's coroutine temporaries trivially destructible).
    const AsyncResult* watched = result.get();
    co_await platform::Tasks::WaitUntil([watched] { return watched->IsDone(); });
    co_return result->Result();
  }

  // Only the first completion counts.
  void Complete(T value) {
    if (done_) return;
    done_ = true;
    value_ = std::move(value);
    auto pending = std::move(continuations_);
    continuations_.clear();
    for (auto& c : pending) c(value_);
  }

 private:
  bool done_ = false;
  T value_{};
  std::vector<std::function<void(const T&)>> continuations_;
};

}  // namespace Corlane::Res
