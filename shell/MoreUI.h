#pragma once
#include "platform/engine/Object.h"
#include "shell/SupportPage.h"

namespace platform {
class Button;
}

namespace Plonq {

// The More page: redeem, lottery, settings and contact. The rewards gate is read once, at its first
// start; a gate closed then keeps Redeem and Powerball hidden for the run.
class MoreUI : public SupportPage {
 public:
  static constexpr const char* Path = "Support/MoreUI";

  platform::Ref<platform::Button> btnClose;
  platform::Ref<platform::Button> btnRedeem;
  platform::Ref<platform::Button> btnPowerball;
  platform::Ref<platform::Button> btnSettings;
  platform::Ref<platform::Button> btnContactUs;

  void Start() override;
};

}  // namespace Plonq
