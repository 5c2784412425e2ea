#pragma once
#include "platform/engine/Object.h"
#include "shell/SupportPage.h"

namespace platform {
class Button;
}

namespace Plonq {

// The Settings page: the terms of service and the privacy policy.
class SettingsUI : public SupportPage {
 public:
  static constexpr const char* Path = "Support/SettingsUI";

  platform::Ref<platform::Button> btnClose;
  platform::Ref<platform::Button> btnTermsOfService;
  platform::Ref<platform::Button> btnPrivacyPolicy;

  void Start() override;
};

}  // namespace Plonq
