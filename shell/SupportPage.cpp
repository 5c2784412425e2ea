/*
 * Closes a page by handing its CanvasGroup, looked up once and then kept, to the hub's fade;
 * without a hub nothing happens.
 */
#include "shell/SupportPage.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "shell/UIManager.h"

namespace Plonq {

platform::CanvasGroup* SupportPage::Cg() {
  if (!cg) cg = GetComponent<platform::CanvasGroup>();
  return cg.get();
}

void SupportPage::Close() {
  if (!gameObject().activeSelf() || !UIManager::ins) return;
  UIManager::ins->AniCloseOtherUI(Cg(), true);
}

}  // namespace Plonq
