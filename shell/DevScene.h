#pragma once
// Developer build only.
#ifdef PLONQ_DEV_TOOLS

namespace platform {
class Scene;
class Transform;
}  // namespace platform

namespace Plonq {

class DebbugUI;
class DebugLogPage;

// The developer objects of the developer build: the read-out page, present from the start, and the
// cheat panel, built inactive so the game plays as a player's until a developer opens it (key P).
// While the panel is open or after it has been opened once, rewarded videos pay at once.
class DevScene {
 public:
  static DebugLogPage* Build(platform::Scene& scene, platform::Transform* uiRoot);
  static DebbugUI* BuildPanel(platform::Scene& scene, platform::Transform* uiRoot);
};

}  // namespace Plonq
#endif
