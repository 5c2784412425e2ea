#pragma once

namespace platform {
class Scene;
class Transform;
}  // namespace platform

namespace Plonq {

class BottomSlotsManager;

// Builds the row of bottom holes under the board, and the board's effect pools when the scene has
// none, from the designer values in assets/scene/holes.json.
class HolesScene {
 public:
  // The row's manager; its local y is 0 (the view switch moves it down and back).
  static BottomSlotsManager* Build(platform::Scene& scene, platform::Transform* board);
};

}  // namespace Plonq
