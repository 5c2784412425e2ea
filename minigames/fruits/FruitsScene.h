#pragma once

namespace platform {
class Scene;
}

namespace Plonq {

class FruitsManager;
class UIManager;

// Builds the fruit collection from assets/scene/fruits.json: the manager, the fruits page and icon
// templates loaded by address, and the wiring of the holes' fruit payout and the redeem page's fruit
// row and way back.
class FruitsScene {
 public:
  static FruitsManager* Build(platform::Scene& scene, UIManager* hub);
};

}  // namespace Plonq
