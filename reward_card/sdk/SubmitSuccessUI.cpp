/*
 * Builds the support contact line and gives both buttons the caller's one close action, so either
 * way out of the page ends the same.
 */
#include "reward_card/sdk/SubmitSuccessUI.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "reward_card/sdk/RewardGiftSDK.h"

namespace Quenbrook::Sdk::Gift {

void SubmitSuccessUI::Awake() { instance = this; }

void SubmitSuccessUI::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void SubmitSuccessUI::Show(std::function<void()> CloseCallback) {
  RewardGiftSDK* sdk = RewardGiftSDK::Current();
  // With no current SDK the line ends after the lead-in text.
  if (txtEmail) txtEmail->setText(std::string(kContactText) + (sdk ? sdk->GetServiceEmail() : std::string()));
  for (platform::Button* b : {btnSubmit.get(), BtnBack.get()}) {
    if (!b) continue;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([CloseCallback] {
      if (CloseCallback) CloseCallback();
    });
  }
}

}  // namespace Quenbrook::Sdk::Gift
