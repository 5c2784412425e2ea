#pragma once

namespace platform {
class Scene;
}

namespace Plonq {

class NiuDanContro;
class UIManager;

// Builds the capsule machine (world) and its buttons (on the screen hub) from
// assets/scene/capsule_machine.json, hidden until the board's capsule button shows them, and wires
// the board's entry and the redeem page's way back.
class CapsuleScene {
 public:
  static NiuDanContro* Build(platform::Scene& scene, UIManager* hub);
};

}  // namespace Plonq
