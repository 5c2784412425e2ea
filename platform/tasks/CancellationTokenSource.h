#pragma once
#include <memory>

#include "platform/tasks/CancellationToken.h"

namespace platform {

// Owns a cancellation: hand out Token(), call Cancel() once it is no longer
// wanted. Copies share the same cancellation.
class CancellationTokenSource {
 public:
  CancellationTokenSource();

  CancellationToken Token() const { return CancellationToken(state_); }
  void Cancel();
  bool IsCancellationRequested() const { return state_->cancelled; }

 private:
  std::shared_ptr<CancellationToken::State> state_;
};

}  // namespace platform
