#pragma once

namespace platform {
class Scene;
}

namespace Quenbrook::Sdk::Gift {

// Builds the reward-card SDK's own user interface from assets/scene/reward_sdk.json: its canvas, the
// money widget, the two regions' gift-dialog templates and the winners-list row; in the developer
// build also the SDK test panel and the key that opens it.
class RewardSdkScene {
 public:
  static void Build(platform::Scene& scene);
};

}  // namespace Quenbrook::Sdk::Gift
