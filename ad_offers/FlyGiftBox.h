#pragma once
#include "platform/engine/Component.h"

namespace Plonq {

// The gift box that flies over the board once the rewards gate is open.
class FlyGiftBox : public platform::Behaviour {
 public:
  void Fly() { ++flights; }

  int flights = 0;
};

}  // namespace Plonq
