#pragma once

namespace platform {
class Scene;
}

namespace Plonq {

class MainGameUI;
class ZivuvurBarrageUI;

// The board's winner ticker on the main screen, from assets/scene/barrage.json.
class BarrageScene {
 public:
  static ZivuvurBarrageUI* Build(platform::Scene& scene, MainGameUI* screen);
};

}  // namespace Plonq
