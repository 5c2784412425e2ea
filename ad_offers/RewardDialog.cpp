#include "ad_offers/RewardDialog.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "shell/UIManager.h"

namespace Plonq {

void RewardDialog::Awake() {
  if (!cg) cg = GetComponent<platform::CanvasGroup>();
}

bool RewardDialog::IsActive() const { return gameObject().activeSelf(); }

bool RewardDialog::CloseWithFade(bool isChangseScale) {
  if (!IsActive() || !UIManager::ins) return false;
  UIManager::ins->AniCloseOtherUI(cg.get(), isChangseScale);
  return true;
}

}  // namespace Plonq
