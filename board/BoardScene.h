#pragma once

namespace platform {
class Scene;
}

namespace Plonq {

class BallManager;
class UIManager;

// Builds the board from the designer values in assets/scene/board.json: camera size and gravity,
// walls and pegs, the touch area, the ball pool with its templates, the board's singleton (when the
// scene has none yet) and the main screen under the hub's canvas. Call inside the scene's build
// scope, after the shell's hub (the main screen reads the hub when it wakes); `hub` may be null.
class BoardScene {
 public:
  static BallManager* Build(platform::Scene& scene, UIManager* hub);
};

}  // namespace Plonq
