#include "minigames/lottery/PowerBallUI.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "shell/UIManager.h"

namespace Plonq {

void PowerBallUI::Awake() {
  if (!cg) cg = GetComponent<platform::CanvasGroup>();
}

void PowerBallUI::Close() {
  if (gameObject().activeSelf() && UIManager::ins) UIManager::ins->AniCloseOtherUI(cg.get(), true);
}

}  // namespace Plonq
