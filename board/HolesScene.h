#pragma once

namespace platform {
class Scene;
class Transform;
}  // namespace platform

namespace Plonq {

// Builds the row of bottom holes under the board from the designer values in assets/scene/.
class HolesScene {
 public:
  static void Build(platform::Scene& scene, platform::Transform* board);
};

}  // namespace Plonq
