#pragma once

namespace platform {
class Scene;
}

namespace Plonq {

class UIManager;

// Builds the board's cash-feature switch and what it shows once the rewards gate opens.
class CashSwitchScene {
 public:
  static void Build(platform::Scene& scene, UIManager* hub);
};

}  // namespace Plonq
