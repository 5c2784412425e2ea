#pragma once

namespace platform {
class Scene;
}

namespace Plonq {

class UIManager;

// Builds the coin and money dialogs and the bonus-time award wheel from assets/scene/reward_dialogs.json
// and hands them to the screen hub (all inactive).
class RewardDialogsScene {
 public:
  static void Build(platform::Scene& scene, UIManager* hub);
};

}  // namespace Plonq
