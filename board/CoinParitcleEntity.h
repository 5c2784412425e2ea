#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Image;
}

namespace Plonq {

// One flying icon of the main screen's flights. The picture sits on a child image so the sway and
// pop play inside the flight without fighting the move of the icon itself.
class CoinParitcleEntity : public platform::Behaviour {
 public:
  platform::Ref<platform::Image> img;

  void SetSprite(const std::string& sp2);
  // Pops the picture from 0 to `sacle` and back to 1; with `isShake` it also sways to `offset` and
  // back four times. Both start `delayTime` + 0.1 s after the call.
  void MoveAnim(bool isShake, float offset, float moveTime, float delayTime, float sacle);
};

}  // namespace Plonq
