#pragma once
#include <map>

#include "minigames/scratch_card/ScrapingReward.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace Plonq {

class ScrapingCardSystem;

// One cell of a scratch card: its picture, its count and the reward of its position.
class RewardItem : public platform::Behaviour {
 public:
  platform::Ref<platform::Image> icon;
  platform::Ref<platform::Text> count;
  ScrapingReward reward;
  // The cell's position among its parent's children, set with the reward.
  int Index = 0;
  // The page whose cell pictures it shows.
  platform::Ref<ScrapingCardSystem> page;

  void SetReward(const std::map<int, ScrapingReward>& rewardDic);
  void SetIcon();
  // Pays the cell: money and coins fly to their counters and are credited 2 s later, balls at once.
  void RewardStart();
};

}  // namespace Plonq
