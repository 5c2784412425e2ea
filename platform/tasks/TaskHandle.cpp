/*
 * Reaches a task through a weak reference, so once its context is gone cancelling does nothing and
 * IsRunning is false.
 */
#include "platform/tasks/TaskHandle.h"

namespace platform {

void TaskHandle::Cancel() const {
  if (auto c = ctx_.lock()) c->Cancel();
}

bool TaskHandle::IsRunning() const {
  auto c = ctx_.lock();
  // A task whose owner has died counts as stopped without asking the runner.
  return c && !c->cancelRequested && !(c->hasOwner && !c->owner) && c->runner &&
         c->runner->IsRunning(c->handle);
}

}  // namespace platform
