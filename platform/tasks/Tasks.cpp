/*
 * Suspends coroutines on the routine runner and starts root tasks. Tasks::Run has NewRootContext
 * decide whether a task may start, then StartRoot runs it to its first wait. The wait functions
 * build a WaitAwaiter, whose Suspend hands the wait to the runner once it is awaited. Cancelling a
 * token reaches a task through the callback from RegisterCancel, which cancels the task's context.
 */
#include "platform/tasks/Tasks.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace platform {
namespace detail {
namespace {

void RegisterCancel(const CancellationToken& token, const std::shared_ptr<TaskContext>& ctx,
                    int& registration) {
  // Held weakly, since the token's state can outlive the task and its callback would otherwise
  // keep the context alive.
  std::weak_ptr<TaskContext> weak = ctx;
  registration = token.Register([weak] {
    if (auto c = weak.lock()) c->Cancel();
  });
}

// A wait that nothing ends: for a task that is being cancelled.
RoutineWait Forever() { return detail::WaitOf(RoutineWait::Kind::Manual); }

}  // namespace

bool WaitAwaiter::Suspend(std::coroutine_handle<> h, const std::shared_ptr<TaskContext>& ctx) {
  if (!RoutineRunner::Current()) {
    Log::Error("task: a wait was used outside the player loop; start tasks with Tasks::Run");
    // False lets the coroutine go on at once, so the wait is skipped instead of hanging.
    return false;
  }
  if (token_.CanBeCanceled()) {
    if (!ctx || ctx->detached) {
      Log::Error("task: a cancellation token needs a task started with Tasks::Run; ignored");
    } else if (token_.IsCancellationRequested()) {
      ctx->Cancel();
      // The coroutine is still executing here even though its task was just cancelled, so it must
      // suspend on something that never wakes it.
      SuspendCurrent(h, Forever());
      return true;
    } else {
      RegisterCancel(token_, ctx, registration_);
    }
  }
  SuspendCurrent(h, std::move(wait_));
  return true;
}

void CallbackStateBase::Deliver() {
  delivered = true;
  // A value that comes while the starter is still running finds suspended false and needs no wake:
  // the awaiter sees delivered and does not suspend.
  if (suspended && runner) runner->Wake(wake);
}

bool SuspendForCallback(std::coroutine_handle<> h, const std::shared_ptr<TaskContext>& ctx,
                        const std::shared_ptr<CallbackStateBase>& st, const CancellationToken& token,
                        int& registration) {
  if (token.CanBeCanceled()) {
    if (!ctx || ctx->detached) {
      Log::Error("task: a cancellation token needs a task started with Tasks::Run; ignored");
    } else if (token.IsCancellationRequested()) {
      // The starter has already been called, so its callback may still come; closing the state
      // makes that callback do nothing.
      st->closed = true;
      ctx->Cancel();
      SuspendCurrent(h, Forever());
      return true;
    } else {
      RegisterCancel(token, ctx, registration);
    }
  }
  SuspendCurrent(h, detail::WaitOf(RoutineWait::Kind::Manual));
  st->runner = RoutineRunner::Current();
  st->wake = RoutineRunner::CurrentManualToken();
  // Set last, once runner and wake hold what Deliver needs to wake this wait.
  st->suspended = true;
  return true;
}

std::shared_ptr<TaskContext> NewRootContext(Object* owner, const CancellationToken& token) {
  Engine* engine = Engine::Current();
  if (!engine) {
    Log::Error("task: no engine is running; the task is dropped");
    return nullptr;
  }
  Ref<Object> ownerRef(owner);
  if (owner && (!ownerRef || owner->destroyRequested())) {
    Log::Warning("task: its owner is destroyed or not a scene object; the task is dropped");
    return nullptr;
  }
  if (token.IsCancellationRequested()) return nullptr;
  auto ctx = std::make_shared<TaskContext>();
  ctx->runner = &engine->scene().routines();
  ctx->owner = ownerRef;
  // Tells a task that never had an owner from one whose owner has died; the empty reference alone
  // looks the same in both cases.
  ctx->hasOwner = owner != nullptr;
  ctx->token = token;
  return ctx;
}

TaskHandle StartRoot(const std::shared_ptr<TaskContext>& ctx, Routine root) {
  // The task runs inside Start, before its handle is stored, so a cancel during that run can only
  // set cancelRequested.
  ctx->handle = ctx->runner->Start(std::move(root), ctx->owner);
  // Cancelled while running up to its first wait.
  if (ctx->cancelRequested && ctx->handle) ctx->runner->Stop(ctx->handle);
  // If the token was cancelled during the start, registering runs the callback at once and the
  // task is cancelled here.
  if (ctx->handle && ctx->token.CanBeCanceled()) RegisterCancel(ctx->token, ctx, ctx->registration);
  return TaskHandle(ctx);
}

}  // namespace detail

detail::WaitAwaiter Tasks::Delay(int64_t milliseconds, DelayType type, CancellationToken token) {
  RoutineWait w;
  w.kind = type == DelayType::Realtime ? RoutineWait::Kind::RealTime : RoutineWait::Kind::GameTime;
  // Negative delays become 0 and 1500 ms becomes 1.5. Even 0 suspends, since ready is left false.
  w.until =
      static_cast<double>(std::max<int64_t>(0, milliseconds)) / 1000.0;  // made absolute when it suspends
  return detail::WaitAwaiter(std::move(w), std::move(token));
}

detail::WaitAwaiter Tasks::NextFrame(CancellationToken token) {
  return detail::WaitAwaiter(detail::WaitOf(RoutineWait::Kind::NextFrame), std::move(token));
}

detail::WaitAwaiter Tasks::Frames(int64_t frames, CancellationToken token) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Frames;
  w.frames = frames;
  // With 0 or fewer frames the await does not suspend, so the token is not looked at either.
  return detail::WaitAwaiter(std::move(w), std::move(token), frames <= 0);
}

detail::WaitAwaiter Tasks::WaitUntil(std::function<bool()> predicate, CancellationToken token) {
  // The first check happens when the wait is built, and must come before the predicate is moved
  // below. An empty predicate counts as ready, because calling it would throw.
  bool ready = !predicate || predicate();
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  w.predicate = std::move(predicate);
  return detail::WaitAwaiter(std::move(w), std::move(token), ready);
}

detail::WaitAwaiter Tasks::WaitWhile(std::function<bool()> predicate, CancellationToken token) {
  // Ready when the condition is already false; an empty predicate does not wait here either.
  bool ready = !predicate || !predicate();
  RoutineWait w;
  w.kind = RoutineWait::Kind::While;
  w.predicate = std::move(predicate);
  return detail::WaitAwaiter(std::move(w), std::move(token), ready);
}

}  // namespace platform
