#pragma once

namespace platform {
class Scene;
class Transform;
}  // namespace platform

namespace Plonq {

class SlotMachineManager;
class UIManager;

// Builds the slot machine above the cells, the background with its bonus look and the main view
// (side borders, the moving 777 hole, the drop pipe) from the designer values in
// assets/scene/slot_machine.json. Call after the main screen (the reward-list button sits on it and
// the background registers with it) and before the cells start (they read the machine's flight
// origin when they start). `hub` may be null.
class SlotMachineScene {
 public:
  static SlotMachineManager* Build(platform::Scene& scene, platform::Transform* board, UIManager* hub);
};

}  // namespace Plonq
