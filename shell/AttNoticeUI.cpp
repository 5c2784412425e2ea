/*
 * Plays a click, sends the tracking request and hides the notice when the player taps the button;
 * the listener id kept by OnStart lets OnDestroy take that same handler off again.
 */
#include "shell/AttNoticeUI.h"

#include "board/AUDIOTYPE.h"
#include "board/M_AudioManager.h"
#include "helpers/zell/entities/Button.h"
#include "helpers/zell/tweeners/Tweener_Misc.h"
#include "helpers/zell/tweeners/Tweener_Scale.h"
#include "shell/M_SDK.h"

namespace Zell::Platform {

void AttNoticeUI::OnStart() {
  // An id of 0 stands for no listener, so a second OnStart adds no duplicate handler while one is
  // still held.
  if (Entities::Button* button = btnNext.get(); button && allowListener_ == 0)
    allowListener_ = button->pointerClick.AddListener([this] { OnBtnAllow(); });
}

void AttNoticeUI::OnDestroy() {
  if (Entities::Button* button = btnNext.get(); button && allowListener_ != 0)
    button->pointerClick.RemoveListener(allowListener_);
  allowListener_ = 0;
}

bool AttNoticeUI::CustomShow() {
  Create(true);
  OnShow();
  return true;
}

bool AttNoticeUI::CustomHide() {
  Tweener_Scale::Scale(this, 0.1, 1.05);
  Tweener_Misc::Finish(this, [this] {
    OnHide();
    Destroy(true);
  });
  Sequence();
  return true;
}

void AttNoticeUI::OnBtnAllow() {
  if (auto* audio = Plonq::M_AudioManager::ins) audio->PlayAudio(Plonq::AUDIOTYPE::ButtonClick);
  if (auto* sdk = Plonq::M_SDK::ins) sdk->RequestIDFA();
  Hide();
}

}  // namespace Zell::Platform
