/*
 * Shared dialog plumbing: the group component is looked up once and kept, and a close is handed to
 * the hub when both dialog and hub are there.
 */
#include "ad_offers/RewardDialog.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "shell/UIManager.h"

namespace Plonq {

platform::CanvasGroup* RewardDialog::Cg() {
  if (!cg) cg = GetComponent<platform::CanvasGroup>();
  return cg.get();
}

bool RewardDialog::IsActive() const { return gameObject().activeSelf(); }

bool RewardDialog::CloseWithFade(bool isChangseScale) {
  if (!IsActive() || !UIManager::ins) return false;
  UIManager::ins->AniCloseOtherUI(Cg(), isChangseScale);
  return true;
}

}  // namespace Plonq
