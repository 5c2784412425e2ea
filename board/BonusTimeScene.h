#pragma once

namespace platform {
class Scene;
}

namespace Plonq {

class CollectBallUI;
class MainGameUI;

// The bonus meter, the bonus panel with its pot and seconds, the rainbow banner and fountain, and
// the ball collector with its fire button, on the main screen, from assets/scene/bonus_time.json.
class BonusTimeScene {
 public:
  static CollectBallUI* Build(platform::Scene& scene, MainGameUI* screen);
};

}  // namespace Plonq
