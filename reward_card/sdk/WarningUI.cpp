/*
 * Gives both buttons the same close action, replacing any listeners left from an earlier Show.
 */
#include "reward_card/sdk/WarningUI.h"

#include "platform/ui/Button.h"

namespace Quenbrook::Sdk::Gift {

void WarningUI::Awake() { instance = this; }

void WarningUI::OnDestroy() {
  // A newer panel may have taken over instance and must keep its registration.
  if (instance.get() == this) instance.reset();
}

void WarningUI::Show(std::function<void()> CloseCallback) {
  for (platform::Button* b : {btnSubmit.get(), BtnBack.get()}) {
    if (!b) continue;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([CloseCallback] {
      if (CloseCallback) CloseCallback();
    });
  }
}

}  // namespace Quenbrook::Sdk::Gift
