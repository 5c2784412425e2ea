/*
 * Runs the claim of a fixed amount for a rewarded video up to the payout, which the derived dialog
 * supplies in AdComplete. A get tap enters OnBtnGet, Spinner polls the ad controller, and once a
 * video is ready Subscribe registers the handlers before the video is shown. The outcome then
 * arrives in AdComplete or AdError. `busy` covers that whole path, and OnEnable resets it together
 * with `paid`, since the same object can be opened again.
 */
#include "ad_offers/AdAmountDialog.h"

#include "ad_offers/BtnAdController.h"
#include "board/AUDIOTYPE.h"
#include "board/BigMoneyMgr.h"
#include "board/M_AudioManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/M_AdController.h"

namespace Plonq {
namespace {
// `on` is the interactable state, so false locks the button and true frees it. A missing button is
// skipped.
void Lock(platform::Button* b, bool on) {
  if (b) b->setInteractable(on);
}
}  // namespace

void AdAmountDialog::Click() {
  if (M_AudioManager* audio = M_AudioManager::ins) audio->PlayAudio(AUDIOTYPE::ButtonClick);
}

void AdAmountDialog::Start() {
  if (platform::Button* b = btn_get.get()) b->onClick.AddListener([this] { OnBtnGet(); });
  if (platform::Button* b = btn_close.get()) b->onClick.AddListener([this] { CloseBtnEvent(); });
  if (platform::Button* b = btnNothanks.get()) b->onClick.AddListener([this] { CloseBtnEvent(); });
}

void AdAmountDialog::OnEnable() {
  BigMoneyMgr::inBigMoneyUI = true;
  busy = false;
  paid = false;
  // A close still pending from the last payment would otherwise shut this new opening.
  if (payTimer_) payTimer_->Cancel();
  if (platform::GameObject* l = transLight.get()) {
    // The endless tween of an earlier opening is dropped first, or two would turn the light at
    // once. The new one makes 720 degrees in 20 s, 36 degrees a second, and each loop goes on from
    // the last angle.
    platform::Tweens::Kill(l->transform());
    platform::DOLocalRotate(l->transform(), l->transform().localRotation() + 720, 20,
                            platform::RotateMode::FastBeyond360)
        .SetLoops(-1, platform::LoopType::Incremental)
        .SetEase(platform::Ease::Linear);
  }
  // The mask's own scale: the dialog's scale belongs to the hub's opening animation.
  if (platform::Image* m = Mask.get()) {
    m->setColor({0, 0, 0, 0.5882353f});
    m->transform().setLocalScale({1, 1, 1});
  }
  if (platform::GameObject* s = loadingImage.get()) s->SetActive(false);
  Lock(btn_get.get(), true);
  // A paid opening can end with its buttons locked, so they are freed here.
  UnLockAllBtn();
  if (M_AdController* ads = M_AdController::Instance()) ads->ShowBanner();
}

void AdAmountDialog::OnDisable() {
  BigMoneyMgr::inBigMoneyUI = false;
  if (M_AdController* ads = M_AdController::Instance()) ads->HideBanner();
}

// The ad controller holds the callbacks and the timers may still be pending, so both are withdrawn
// with the dialog.
void AdAmountDialog::OnDestroy() {
  RemoveHandlers();
  if (closeButtonsTimer_) closeButtonsTimer_->Cancel();
  if (payTimer_) payTimer_->Cancel();
}

void AdAmountDialog::Close() {
  // A second close while inactive must not release the countdown again.
  if (!IsActive()) return;
  if (BtnAdController* ad = BtnAdController::ins) ad->ContinueSyncStartCountDown();
  CloseWithFade(false);
}

void AdAmountDialog::ShowCloseButtons(bool on) {
  if (platform::Button* b = btn_close.get()) b->gameObject().SetActive(on);
  if (platform::Button* b = btnNothanks.get()) b->gameObject().SetActive(on);
}

void AdAmountDialog::CancelCloseButtonsTimer() {
  if (closeButtonsTimer_) closeButtonsTimer_->Cancel();
  closeButtonsTimer_.reset();
}

void AdAmountDialog::HideCloseButtonsForAWhile() {
  ShowCloseButtons(false);
  CancelCloseButtonsTimer();
  platform::Ref<AdAmountDialog> self(this);
  // Real time: the buttons appear on schedule even while the game's clock is slowed.
  closeButtonsTimer_ = platform::Timer::Register(
      kCloseButtonsDelay,
      [self] {
        if (AdAmountDialog* d = self.get()) d->ShowCloseButtons(true);
      },
      this, true);
}

bool AdAmountDialog::CloseButtonsShown() const {
  // The close button answers for both, because ShowCloseButtons switches them together.
  const platform::Button* b = btn_close.get();
  return b && b->gameObject().activeSelf();
}

void AdAmountDialog::LockAllBtn() {
  Lock(btn_close.get(), false);
  Lock(btn_get.get(), false);
  Lock(btnNothanks.get(), false);
}

void AdAmountDialog::UnLockAllBtn() {
  Lock(btn_close.get(), true);
  Lock(btn_get.get(), true);
  Lock(btnNothanks.get(), true);
}

void AdAmountDialog::StartLoadingSetting(bool) {
  LockAllBtn();
  if (platform::GameObject* s = loadingImage.get()) {
    s->SetActive(true);
    platform::Tweens::Kill(s->transform());
    s->transform().setLocalRotation(0);
  }
}

void AdAmountDialog::EndLoadingSetting(bool) {
  if (platform::GameObject* s = loadingImage.get()) {
    // Killed before the reset, or a running half turn would move the image off zero again.
    platform::Tweens::Kill(s->transform());
    s->transform().setLocalRotation(0);
    s->SetActive(false);
  }
  UnLockAllBtn();
}

void AdAmountDialog::OnBtnGet() {
  if (busy) return;
  busy = true;
  StartLoadingSetting(true);
  spinner_ = StartRoutine(Spinner());
}

// Waits first and checks after, so even a ready video follows at least one half turn: ready at the
// third check means a start after 1.5 s. When the last check fails, the buttons are freed and
// `busy` is cleared, so the player can tap again.
platform::Routine AdAmountDialog::Spinner() {
  for (int loop = 0; loop < kSpinnerLoops; ++loop) {
    if (platform::GameObject* s = loadingImage.get())
      platform::DOLocalRotate(s->transform(), s->transform().localRotation() - 180, kSpinnerLoopSeconds,
                              platform::RotateMode::FastBeyond360)
          .SetEase(platform::Ease::Linear);
    co_await platform::WaitForSeconds{kSpinnerLoopSeconds};
    M_AdController* ads = M_AdController::Instance();
    if (ads && ads->IsRewardedVideoReady()) {
      EndLoadingSetting(true);
      // The close buttons come back; the get button stays locked until the video's outcome.
      Lock(btn_get.get(), false);
      // Registered before the show call, so an outcome reported at once is not missed.
      Subscribe();
      ads->ShowRewardVideoAd(Placement());
      co_return;
    }
  }
  EndLoadingSetting(true);
  busy = false;
}

void AdAmountDialog::Subscribe() {
  M_AdController* ads = M_AdController::Instance();
  if (!ads) return;
  // One video, one set of handlers: a second subscription would pay the same video twice.
  RemoveHandlers();
  platform::Ref<AdAmountDialog> self(this);
  completeId_ = ads->onRewardVideoComplete.Add([self](const std::string& from) {
    if (AdAmountDialog* d = self.get()) d->AdComplete(from);
  });
  errorId_ = ads->onRewardVideoError.Add([self](const std::string& from) {
    if (AdAmountDialog* d = self.get()) d->AdError(from);
  });
}

// An id of 0 means no subscription, which makes repeated calls harmless.
void AdAmountDialog::RemoveHandlers() {
  if (M_AdController* ads = M_AdController::Instance()) {
    if (completeId_) ads->onRewardVideoComplete.Remove(completeId_);
    if (errorId_) ads->onRewardVideoError.Remove(errorId_);
  }
  completeId_ = errorId_ = 0;
}

void AdAmountDialog::AdError(const std::string&) {
  RemoveHandlers();
  // The dialog stays open for another try; the ad controller shows its own toast.
  Lock(btn_get.get(), true);
  busy = false;
}

void AdAmountDialog::AfterPay(std::function<void()> then) {
  // At most one action is pending after a payment: a new one replaces the old.
  if (payTimer_) payTimer_->Cancel();
  platform::Ref<AdAmountDialog> self(this);
  payTimer_ = platform::Timer::Register(
      kCloseAfterPay,
      [self, then = std::move(then)] {
        if (self && then) then();
      },
      this, true);
}

}  // namespace Plonq
