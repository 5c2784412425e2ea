#pragma once
#include "platform/engine/Component.h"

namespace Plonq {

// Hides the payment-brand child "paypal" outside the dollar area when the scene starts.
class EffectControl : public platform::Behaviour {
 public:
  void Start() override;
};

}  // namespace Plonq
