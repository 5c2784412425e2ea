#include "shell/SupportPage.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "shell/UIManager.h"

namespace Plonq {

void SupportPage::Awake() {
  if (!cg) cg = GetComponent<platform::CanvasGroup>();
}

void SupportPage::Close() {
  if (!gameObject().activeSelf() || !UIManager::ins) return;
  UIManager::ins->AniCloseOtherUI(cg.get(), true);
}

}  // namespace Plonq
