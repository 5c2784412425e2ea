#include "platform/tasks/CancellationTokenSource.h"

namespace platform {

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<CancellationToken::State>()) {}

void CancellationTokenSource::Cancel() {
  auto keep = state_;  // a callback may drop the last source
  CancellationToken::Cancel(*keep);
}

}  // namespace platform
