#include "platform/tasks/Task.h"

namespace platform::detail {

TaskContext::~TaskContext() { token.Unregister(registration); }

void TaskContext::Cancel() {
  if (auto p = parent.lock()) {
    p->Cancel();
    return;
  }
  if (detached && !cancelRequested)
    Log::Error("task: cancelling needs a task started with Tasks::Run; ignored");
  CancelTree();
}

void TaskContext::CancelTree() {
  if (cancelRequested) return;
  cancelRequested = true;
  // Stopped routines are never resumed again; their frames go at the runner's next sweep.
  if (runner && handle) runner->Stop(handle);
  auto list = branches;
  for (auto& w : list)
    if (auto b = w.lock()) b->CancelTree();
}

}  // namespace platform::detail
