#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/TaskHandle.h"

namespace platform {

enum class DelayType {
  GameTime,  // follows the time scale
  Realtime,  // ignores it
};

template <class T>
struct WhenAnyResult {
  int index = -1;
  T value{};
};

namespace detail {

inline RoutineWait WaitOf(RoutineWait::Kind kind) {
  RoutineWait w;
  w.kind = kind;
  return w;
}

// Suspends the awaiting coroutine on one wait of the routine runner. A token
// that is (or gets) cancelled ends the whole task instead.
class WaitAwaiter {
 public:
  WaitAwaiter(RoutineWait wait, CancellationToken token, bool ready = false)
      : wait_(std::move(wait)), token_(std::move(token)), ready_(ready) {}
  WaitAwaiter(WaitAwaiter&& o) noexcept
      : wait_(std::move(o.wait_)),
        token_(std::move(o.token_)),
        registration_(std::exchange(o.registration_, 0)),
        ready_(o.ready_) {}
  WaitAwaiter(const WaitAwaiter&) = delete;
  ~WaitAwaiter() { token_.Unregister(registration_); }

  bool await_ready() const noexcept { return ready_; }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) {
    return Suspend(h, ContextFor(h));
  }
  void await_resume() const noexcept {}

 private:
  bool Suspend(std::coroutine_handle<> h, const std::shared_ptr<TaskContext>& ctx);

  RoutineWait wait_;
  CancellationToken token_;
  int registration_ = 0;
  bool ready_;
};

// Common part of the callback awaiter.
struct CallbackStateBase {
  bool closed = false;     // the await is over (resumed or its task is gone)
  bool delivered = false;  // the value came
  bool suspended = false;
  RoutineRunner* runner = nullptr;
  uint64_t wake = 0;
  void Deliver();
};
template <class T>
struct CallbackState : CallbackStateBase {
  std::optional<T> value;
};
template <>
struct CallbackState<void> : CallbackStateBase {};

// Suspends while a value arrives through a callback.
bool SuspendForCallback(std::coroutine_handle<> h, const std::shared_ptr<TaskContext>& ctx,
                        const std::shared_ptr<CallbackStateBase>& st, const CancellationToken& token,
                        int& registration);

template <class T>
struct DoneOf {
  using type = std::function<void(T)>;
};
template <>
struct DoneOf<void> {
  using type = std::function<void()>;
};

template <class T>
class CallbackAwaiter {
 public:
  using Done = typename DoneOf<T>::type;
  using Starter = std::function<void(Done)>;

  CallbackAwaiter(Starter starter, CancellationToken token)
      : starter_(std::move(starter)), token_(std::move(token)), st_(std::make_shared<CallbackState<T>>()) {}
  CallbackAwaiter(CallbackAwaiter&& o) noexcept
      : starter_(std::move(o.starter_)),
        token_(std::move(o.token_)),
        st_(std::move(o.st_)),
        registration_(std::exchange(o.registration_, 0)) {}
  CallbackAwaiter(const CallbackAwaiter&) = delete;
  ~CallbackAwaiter() {
    if (st_) st_->closed = true;  // a late callback now does nothing
    token_.Unregister(registration_);
  }

  bool await_ready() const noexcept { return false; }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) {
    auto st = st_;
    if (!RoutineRunner::Current()) {
      Log::Error("task: AwaitCallback used outside the player loop; start tasks with Tasks::Run");
      st->closed = true;
      return false;
    }
    if (!starter_) {
      Log::Error("task: AwaitCallback without a function to start it");
      st->closed = true;
      return false;
    }
    Done done;
    if constexpr (std::is_void_v<T>) {
      done = [st] {
        if (st->closed || st->delivered) return;
        st->Deliver();
      };
    } else {
      done = [st](T v) {
        if (st->closed || st->delivered) return;
        st->value.emplace(std::move(v));
        st->Deliver();
      };
    }
    starter_(std::move(done));
    if (st->delivered) return false;
    return SuspendForCallback(h, ContextFor(h), st, token_, registration_);
  }
  T await_resume() {
    st_->closed = true;
    if constexpr (!std::is_void_v<T>) {
      if (!st_->value) return T{};
      return std::move(*st_->value);
    }
  }

 private:
  Starter starter_;
  CancellationToken token_;
  std::shared_ptr<CallbackState<T>> st_;
  int registration_ = 0;
};

// Shared by the branches of a WhenAll / WhenAny and the task awaiting them.
template <class T>
struct Join {
  using Slot = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;
  Join(size_t n, bool anyMode)
      : any(anyMode), remaining(n), values(n), errors(n), finished(n, false), branches(n) {}

  bool any;
  size_t remaining;
  int winner = -1;
  std::vector<Slot> values;
  std::vector<std::exception_ptr> errors;
  std::vector<bool> finished;
  std::vector<std::shared_ptr<TaskContext>> branches;
  std::exception_ptr error;
  RoutineRunner* runner = nullptr;
  bool suspended = false;
  uint64_t wake = 0;

  bool Done() const { return any ? winner >= 0 : remaining == 0; }
  void Finish(size_t i) {
    if (finished[i] || Done()) return;
    finished[i] = true;
    --remaining;
    if (any) {
      winner = static_cast<int>(i);
      error = errors[i];
      CancelUnfinished();
    } else if (remaining == 0) {
      for (auto& e : errors)
        if (e && !error) error = e;
    } else {
      return;
    }
    if (suspended && runner) runner->Wake(wake);
  }
  void CancelUnfinished() {
    for (size_t j = 0; j < branches.size(); ++j)
      if (!finished[j] && branches[j]) branches[j]->CancelTree();
  }
};

template <class T>
Routine BranchRoutine(Task<T> task, std::shared_ptr<Join<T>> join, size_t index) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
      join->values[index] = true;
    } else {
      join->values[index].emplace(co_await task);
    }
  } catch (...) {
    join->errors[index] = std::current_exception();
  }
  join->Finish(index);
}

// Starts each task on its own line (so they run side by side) and suspends
// until all of them, or the first one, finished.
template <class T>
class JoinAwaiter {
 public:
  JoinAwaiter(std::vector<Task<T>>* tasks, std::shared_ptr<Join<T>> join)
      : tasks_(tasks), join_(std::move(join)) {}
  JoinAwaiter(const JoinAwaiter&) = delete;
  // Leaving early (the awaiting task was cancelled) ends the branches too.
  ~JoinAwaiter() {
    if (join_) join_->CancelUnfinished();
  }

  bool await_ready() const noexcept { return tasks_->empty(); }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) {
    auto ctx = ContextFor(h);
    RoutineRunner* runner = RoutineRunner::Current();
    if (!runner) {
      Log::Error("task: WhenAll/WhenAny used outside the player loop; start tasks with Tasks::Run");
      return false;
    }
    join_->runner = runner;
    for (size_t i = 0; i < tasks_->size(); ++i) {
      if (join_->Done() || (ctx && ctx->cancelRequested)) break;
      auto branch = std::make_shared<TaskContext>();
      branch->runner = runner;
      if (ctx) {
        branch->owner = ctx->owner;
        branch->hasOwner = ctx->hasOwner;
        branch->parent = ctx;
        std::erase_if(ctx->branches, [](const std::weak_ptr<TaskContext>& w) { return w.expired(); });
        ctx->branches.push_back(branch);
      }
      join_->branches[i] = branch;
      Task<T> task = std::move((*tasks_)[i]);
      if (!task.valid()) {
        Log::Error("task: an empty task was given to WhenAll/WhenAny");
        join_->Finish(i);
        continue;
      }
      task.handle().promise().ctx = branch;
      branch->handle = runner->Start(BranchRoutine<T>(std::move(task), join_, i), branch->owner);
      if (branch->cancelRequested && branch->handle) runner->Stop(branch->handle);
    }
    if (join_->Done()) return false;
    SuspendCurrent(h, detail::WaitOf(RoutineWait::Kind::Manual));
    join_->wake = RoutineRunner::CurrentManualToken();
    join_->suspended = true;
    return true;
  }
  void await_resume() const noexcept {}

 private:
  std::vector<Task<T>>* tasks_;
  std::shared_ptr<Join<T>> join_;
};

// Makes the context of a new root task; null (logged) when it cannot run.
std::shared_ptr<TaskContext> NewRootContext(Object* owner, const CancellationToken& token);
TaskHandle StartRoot(const std::shared_ptr<TaskContext>& ctx, Routine root);

template <class T>
Routine RootRoutine(Task<T> task) {
  try {
    co_await task;
  } catch (const std::exception& e) {
    Log::Error(std::string("task failed: ") + e.what());
  } catch (...) {
    Log::Error("task failed with an unknown error");
  }
}

}  // namespace detail

// Entry points of the task library. Tasks run on the engine's routine runner:
// they resume in the loop's routine stage, and a task whose owner is destroyed
// (or that is cancelled) never resumes again and has its frame destroyed.
class Tasks {
 public:
  // Starts `task` now (it runs to its first wait) as a fire-and-forget task
  // of `owner` (null: no owner). Nothing runs without an engine, with a dead
  // owner or with an already cancelled token.
  template <class T>
  static TaskHandle Run(Object* owner, Task<T> task, CancellationToken token = {}) {
    if (!task.valid()) {
      Log::Error("task: an empty task cannot run");
      return {};
    }
    auto ctx = detail::NewRootContext(owner, token);
    if (!ctx) return {};
    task.handle().promise().ctx = ctx;
    return detail::StartRoot(ctx, detail::RootRoutine<T>(std::move(task)));
  }

  static detail::WaitAwaiter Delay(int64_t milliseconds, DelayType type = DelayType::GameTime,
                                   CancellationToken token = {});
  static detail::WaitAwaiter NextFrame(CancellationToken token = {});
  // Goes on `frames` frames later (0: at once).
  static detail::WaitAwaiter Frames(int64_t frames, CancellationToken token = {});
  // Checked once per frame; true at once goes on without waiting.
  static detail::WaitAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
  static detail::WaitAwaiter WaitWhile(std::function<bool()> predicate, CancellationToken token = {});

  // Suspends until `start`'s callback delivers the value (on the main
  // thread, as replies and loads do in PollServices); the task goes on in
  // that frame's routine stage, or at once when the value came inside `start`.
  // A callback that comes after the task was cancelled (or a second time)
  // does nothing.
  //   auto text = co_await Tasks::AwaitCallback<std::string>([&](auto done) { http.Get(url, done); });
  template <class T>
  static detail::CallbackAwaiter<T> AwaitCallback(typename detail::CallbackAwaiter<T>::Starter start,
                                                  CancellationToken token = {}) {
    return detail::CallbackAwaiter<T>(std::move(start), std::move(token));
  }

  // All tasks side by side; the values in the given order. An exception in
  // one is raised here once all ended.
  template <class T>
  requires(!std::is_void_v<T>) static Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    auto join = std::make_shared<detail::Join<T>>(tasks.size(), false);
    co_await detail::JoinAwaiter<T>(&tasks, join);
    if (join->error) std::rethrow_exception(join->error);
    std::vector<T> out;
    out.reserve(join->values.size());
    for (auto& v : join->values) out.push_back(v ? std::move(*v) : T{});
    co_return out;
  }
  static Task<void> WhenAll(std::vector<Task<void>> tasks) {
    auto join = std::make_shared<detail::Join<void>>(tasks.size(), false);
    co_await detail::JoinAwaiter<void>(&tasks, join);
    if (join->error) std::rethrow_exception(join->error);
  }
  template <class T, class... Rest>
  requires(std::same_as<Rest, Task<T>>&&...) static auto WhenAll(Task<T> first, Rest... rest) {
    std::vector<Task<T>> v;
    v.push_back(std::move(first));
    (v.push_back(std::move(rest)), ...);
    return WhenAll(std::move(v));
  }

  // The first task to finish wins; the others are cancelled. The index is
  // -1 for no tasks.
  template <class T>
  requires(!std::is_void_v<T>) static Task<WhenAnyResult<T>> WhenAny(std::vector<Task<T>> tasks) {
    auto join = std::make_shared<detail::Join<T>>(tasks.size(), true);
    co_await detail::JoinAwaiter<T>(&tasks, join);
    if (join->error) std::rethrow_exception(join->error);
    WhenAnyResult<T> r;
    r.index = join->winner;
    if (r.index >= 0 && join->values[r.index]) r.value = std::move(*join->values[r.index]);
    co_return r;
  }
  static Task<int> WhenAny(std::vector<Task<void>> tasks) {
    auto join = std::make_shared<detail::Join<void>>(tasks.size(), true);
    co_await detail::JoinAwaiter<void>(&tasks, join);
    if (join->error) std::rethrow_exception(join->error);
    co_return join->winner;
  }
  template <class T, class... Rest>
  requires(std::same_as<Rest, Task<T>>&&...) static auto WhenAny(Task<T> first, Rest... rest) {
    std::vector<Task<T>> v;
    v.push_back(std::move(first));
    (v.push_back(std::move(rest)), ...);
    return WhenAny(std::move(v));
  }
};

}  // namespace platform
