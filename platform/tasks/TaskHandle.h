#pragma once
#include <memory>

#include "platform/tasks/Task.h"

namespace platform {

// Names a task started with Tasks::Run. Safe to keep after the task ended.
class TaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(std::weak_ptr<detail::TaskContext> ctx) : ctx_(std::move(ctx)) {}

  // The task never resumes again; its frame is destroyed at the runner's next sweep.
  void Cancel() const;
  bool IsRunning() const;

 private:
  std::weak_ptr<detail::TaskContext> ctx_;
};

}  // namespace platform
