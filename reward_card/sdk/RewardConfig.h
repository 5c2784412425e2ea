#pragma once
#include <cstdint>

namespace Quenbrook::Sdk::Gift {

// The settings asset that comes with the SDK; nothing reads it.
struct RewardConfig {
  bool DebugMode = true;
  int32_t maxDownloads = 3;
};

}  // namespace Quenbrook::Sdk::Gift
