#pragma once
#include <cstdint>

namespace Plonq {

// What one scratch-card cell pays.
enum class RewardType : int { Money = 0, Gold = 1, Ball = 2, Empty = 3 };

// One cell's reward: money in thousandths of a dollar, coins or balls; 0 for Empty.
struct ScrapingReward {
  RewardType type = RewardType::Empty;
  int32_t count = 0;

  bool operator==(const ScrapingReward&) const = default;
};

}  // namespace Plonq
