#include "minigames/lottery/BlColorBallGameUI.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"

namespace Plonq {

platform::CanvasGroup* BlColorBallGameUI::Cg() {
  if (!cg) cg = GetComponent<platform::CanvasGroup>();
  return cg.get();
}

void BlColorBallGameUI::Show(bool /*autoRun*/) {
  platform::CanvasGroup* group = Cg();
  if (!group) return;
  platform::Tweens::Kill(group);
  group->blocksRaycasts = false;
  group->setAlpha(0);
  platform::DOFade(group, 1, 0.3f).SetDelay(0.5f);
}

void BlColorBallGameUI::Hide() {
  platform::CanvasGroup* group = Cg();
  if (!group) return;
  platform::Tweens::Kill(group);
  group->blocksRaycasts = false;
  platform::DOFade(group, 0, 0.3f);
}

}  // namespace Plonq
