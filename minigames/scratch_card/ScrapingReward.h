#pragma once
#include <cstdint>

#include "common/RewardType.h"

namespace Plonq {

// One cell's reward: money in thousandths of a dollar, coins or balls; 0 for Empty.
struct ScrapingReward {
  RewardType type = RewardType::Empty;
  int32_t count = 0;

  bool operator==(const ScrapingReward&) const = default;
};

}  // namespace Plonq
