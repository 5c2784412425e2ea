#pragma once

namespace platform {
class Scene;
class Transform;
}  // namespace platform

namespace Plonq {

class RewardListUI;

// The support pages (More, Settings, Terms of Service, Privacy Policy, Contact Us), the rating
// prompt's dialog and the reward list, from assets/scene/support.json. The pages and the dialog are
// templates the hub and the rating manager load by address; the reward list is a panel of the scene.
class SupportScene {
 public:
  static void RegisterTemplates(platform::Scene& scene);
  // Inactive, under `parent`.
  static RewardListUI* BuildRewardList(platform::Scene& scene, platform::Transform* parent);
};

}  // namespace Plonq
