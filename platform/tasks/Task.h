#pragma once
#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tasks/CancellationToken.h"

namespace platform {

namespace detail {

// One line of execution of a task: the root started by Tasks::Run, or a
// branch of WhenAll / WhenAny. Shared by every task awaited inline on it.
struct TaskContext {
  RoutineRunner* runner = nullptr;
  RoutineHandle handle;  // set once started
  Ref<Object> owner;
  bool hasOwner = false;
  std::weak_ptr<TaskContext> parent;                 // the line a branch belongs to
  std::vector<std::weak_ptr<TaskContext>> branches;  // lines started from this one
  bool cancelRequested = false;
  bool detached = false;  // awaited from a plain routine: no handle to stop
  CancellationToken token;
  int registration = 0;

  ~TaskContext();
  // Ends the whole task this line belongs to.
  void Cancel();
  // Ends this line and every branch below it: none resumes again.
  void CancelTree();
};

struct TaskPromiseBase {
  std::coroutine_handle<> continuation;
  std::shared_ptr<TaskContext> ctx;
  std::exception_ptr error;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      if (auto c = h.promise().continuation) return c;
      return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };

  std::suspend_always initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() { error = std::current_exception(); }
};

// The context of the coroutine awaiting something; a task awaited from a
// plain routine gets a detached one.
template <class P>
std::shared_ptr<TaskContext> ContextFor(std::coroutine_handle<P> h) {
  if constexpr (requires { h.promise().ctx; }) {
    auto& ctx = h.promise().ctx;
    if (!ctx) {
      ctx = std::make_shared<TaskContext>();
      ctx->runner = RoutineRunner::Current();
      ctx->detached = true;
    }
    return ctx;
  } else {
    return nullptr;
  }
}

}  // namespace detail

template <class T = void>
requires(std::is_void_v<T> || std::default_initializable<T>) class Task;

namespace detail {
template <class T>
struct TaskPromise : TaskPromiseBase {
  std::optional<T> value;
  Task<T> get_return_object();
  template <class U = T>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
};
template <>
struct TaskPromise<void> : TaskPromiseBase {
  Task<void> get_return_object();
  void return_void() {}
};
}  // namespace detail

// An asynchronous step of game logic: a C++20 coroutine resumed by the player
// loop. Lazy: it runs once started with Tasks::Run or awaited by another task
// (which then goes on with its value). An exception inside it reaches the
// awaiting task and, unhandled, is logged at the top; it never reaches the loop.
//   Task<int> CountDown(Label* l) { for (int i = 3; i > 0; --i) { l->set(i); co_await Tasks::Delay(1000); }
//   co_return 0; } Tasks::Run(this, CountDown(label));
template <class T>
requires(std::is_void_v<T> || std::default_initializable<T>) class Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (h_) h_.destroy();
  }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return h_ && h_.done(); }
  Handle handle() const { return h_; }

  bool await_ready() const noexcept { return !h_ || h_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    auto& pr = h_.promise();
    pr.continuation = parent;
    if (!pr.ctx) pr.ctx = detail::ContextFor(parent);
    return h_;
  }
  T await_resume() {
    if (!h_) {
      Log::Error("task: an empty task was awaited");
      if constexpr (!std::is_void_v<T>)
        return T{};
      else
        return;
    }
    auto& pr = h_.promise();
    if (pr.error) std::rethrow_exception(pr.error);
    if constexpr (!std::is_void_v<T>) {
      if (!pr.value) return T{};
      return std::move(*pr.value);
    }
  }

 private:
  Handle h_;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
  return Task<T>(Task<T>::Handle::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() {
  return Task<void>(Task<void>::Handle::from_promise(*this));
}
}  // namespace detail

}  // namespace platform
