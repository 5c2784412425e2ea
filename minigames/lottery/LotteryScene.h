#pragma once

namespace platform {
class Scene;
}

namespace Plonq {

class BlColorBallGameView;
class UIManager;

// Builds the number lottery from the designer values in assets/scene/lottery.json: the drum with its
// glass blocks, wind, pay line, pipe and prize display (hidden until the lottery is entered), the
// lottery screen and its ticker under the screen hub, the numbers panel, the badges of the board's
// lottery button and the templates of the drum balls, the drawn ball and the effects. Call it inside
// the scene's build scope, after the board's builder.
class LotteryScene {
 public:
  static BlColorBallGameView* Build(platform::Scene& scene, UIManager* hub);
};

}  // namespace Plonq
