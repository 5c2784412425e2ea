#include "minigames/lottery/PowerBallUI.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "shell/UIManager.h"

namespace Plonq {

platform::CanvasGroup* PowerBallUI::Cg() {
  if (!cg) cg = GetComponent<platform::CanvasGroup>();
  return cg.get();
}

void PowerBallUI::Close() {
  if (gameObject().activeSelf() && UIManager::ins) UIManager::ins->AniCloseOtherUI(Cg(), true);
}

}  // namespace Plonq
