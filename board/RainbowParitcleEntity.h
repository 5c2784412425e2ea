#pragma once
#include "platform/engine/Component.h"

namespace Plonq {

// The rainbow flight's icon; its flight is the whole animation.
class RainbowParitcleEntity : public platform::Behaviour {
 public:
  void StartAni() {}
};

}  // namespace Plonq
