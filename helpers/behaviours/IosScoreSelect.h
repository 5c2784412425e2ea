#pragma once
#include "platform/engine/Component.h"

namespace Plonq {

// A marker the scenes place; it has no fields and no behaviour of its own.
class IosScoreSelect : public platform::Behaviour {
 public:
  void Awake() override { SkipFrameCalls(); }
};

}  // namespace Plonq
