#include "board/MainGameUI.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"

namespace Plonq {

void MainGameUI::Awake() {
  if (!cg) cg = GetComponent<platform::CanvasGroup>();
}

void MainGameUI::Show() {
  platform::CanvasGroup* group = cg.get();
  if (!group) return;
  platform::Tweens::Kill(group);
  group->blocksRaycasts = true;
  group->setAlpha(1);
}

void MainGameUI::Hide() {
  platform::CanvasGroup* group = cg.get();
  if (!group) return;
  platform::Tweens::Kill(group);
  group->blocksRaycasts = false;
  group->setAlpha(1);
  platform::DOFade(group, 0, 0.3f);
}

}  // namespace Plonq
