/*
 * Fills the confirmation panel from the values DataManager holds and wires its two buttons to the
 * caller's actions, replacing those of an earlier Show.
 */
#include "reward_card/sdk/SubmitConfigUI.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "reward_card/sdk/DataManager.h"

namespace Quenbrook::Sdk::Gift {

void SubmitConfigUI::Awake() { instance = this; }

void SubmitConfigUI::OnDestroy() {
  // Cleared only while it still points here, so a newer panel's registration survives the late
  // destruction of an older one.
  if (instance.get() == this) instance.reset();
}

void SubmitConfigUI::Show(std::function<void()> backCallback, std::function<void()> okCallback) {
  if (txtEmail) txtEmail->setText(DataManager::Email());
  if (txtPaypal) txtPaypal->setText(DataManager::PeiPaiAo());
  if (btnOk) {
    btnOk->onClick.RemoveAllListeners();
    btnOk->onClick.AddListener([okCallback] {
      if (okCallback) okCallback();
    });
  }
  if (btnBack) {
    btnBack->onClick.RemoveAllListeners();
    btnBack->onClick.AddListener([backCallback] {
      if (backCallback) backCallback();
    });
  }
}

}  // namespace Quenbrook::Sdk::Gift
