#pragma once

namespace platform {
class Scene;
}

namespace Plonq {

class UIManager;

// Builds the shell's part of the scene from the designer values in assets/scene/shell.json: the
// SDK objects, the sound player, then the UI canvas with the screen hub, its coin and money
// counters and hint bubbles, the loading screen, the toast manager with its pool and the pool of
// "+value" texts. Call it inside the scene's build scope and before the builders whose objects
// read UIManager::ins when they wake; they may fill the hub's other panel references before the
// scope ends.
class ShellScene {
 public:
  static UIManager* Build(platform::Scene& scene);
  // The UI part alone: the canvas with the hub and its own panels (no SDK objects, no sound).
  static UIManager* BuildHub(platform::Scene& scene);
};

}  // namespace Plonq
