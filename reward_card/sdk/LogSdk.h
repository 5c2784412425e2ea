#pragma once
#include <string_view>

#include "platform/engine/Log.h"

namespace Quenbrook::Sdk::Gift {

// The reward-card SDK's logger, with its own switch.
class LogSdk {
 public:
  static inline bool showLog = false;

  static void LogError(std::string_view message) {
    if (showLog) platform::Log::Error(message);
  }
};

}  // namespace Quenbrook::Sdk::Gift
