/*
 * Carries a dialog from opening to destruction: Show plays the opening animation, the back key
 * leads to Close, and DoClose destroys the object and fires the final event. Closing is one-way,
 * since closing_ is never reset here.
 */
#include "reward_card/sdk/BaseDialog.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"

namespace Quenbrook::Sdk::Base {

void BaseDialog::BaseAwake() {
  instance = this;
  if (!anim) anim = gameObject().GetComponent<platform::FrameAnimator>();
}

void BaseDialog::Awake() { BaseAwake(); }

void BaseDialog::Start() {
  completeListener_ = onDialogCompleteClosed.AddListener([this] { OnDialogCompleteClosed(); });
  if (isTop) {
    if (auto* canvas = gameObject().GetComponent<platform::Canvas>()) {
      canvas->overrideSorting = true;
      canvas->sortingOrder = kTopSortingOrder;
    }
  }
}

void BaseDialog::Update() {
  if (platform::Keyboard::GetKeyDown(kBackKey)) OnBackPressed();
}

void BaseDialog::Show() {
  gameObject().SetActive(true);
  // When the animator is missing or not idle, the object becomes active but no animation plays and
  // onDialogOpened isn't called.
  if (anim && IsIdle()) {
    anim->Play("show");
    if (onDialogOpened) onDialogOpened(this);
  }
}

void BaseDialog::OnBackPressed() { Close(); }

bool BaseDialog::IsIdle() const { return anim && anim->currentState() == "Idle"; }

void BaseDialog::Close() {
  if (closing_) return;
  closing_ = true;
  // Only an idle dialog with a positive hide time waits for its animation; otherwise DoClose runs
  // at once.
  if (anim && IsIdle() && hidingAnimation > 0) {
    anim->Play("hide");
    closeTimer_ = platform::Timer::Schedule(this, hidingAnimation, [this] { DoClose(); });
  } else {
    DoClose();
  }
  // With the hide animation this comes before onDialogCompleteClosed, without it afterwards.
  if (onDialogClosed) onDialogClosed(this);
}

void BaseDialog::DoClose() {
  gameObject().scene().Destroy(&gameObject());
  onDialogCompleteClosed.Invoke();
}

void BaseDialog::Hide() { gameObject().SetActive(false); }

void BaseDialog::OnDialogCompleteClosed() {
  onDialogCompleteClosed.RemoveListener(completeListener_);
  completeListener_ = 0;
}

}  // namespace Quenbrook::Sdk::Base
