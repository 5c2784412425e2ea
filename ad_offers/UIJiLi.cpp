/*
 * Runs a dialog that shows GameManager's bonus money and pays twice that sum after a rewarded
 * video. A tap on the video button starts the Spinner routine, which polls M_AdController until a
 * video is ready, subscribes to its result events and shows it. AdComplete then pays and closes,
 * while AdError leaves the dialog open for another try. The flag busy_ spans the whole request,
 * from the tap to the result or the end of the wait.
 */
#include "ad_offers/UIJiLi.h"

#include <algorithm>
#include <climits>

#include "board/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/localization/Localization.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/EVENTLOG.h"
#include "shell/LocMoney.h"
#include "shell/M_AdController.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
void Lock(platform::Button* b, bool on) {
  if (b) b->setInteractable(on);
}
}  // namespace

void UIJiLi::Awake() {
  if (platform::Button* b = video_btn.get()) b->onClick.AddListener([this] { VideoBtnOnClick(); });
  if (platform::Button* b = close_btn.get()) b->onClick.AddListener([this] { CloseBtnOnClick(); });
  if (youGot_txt) youGot_txt->setText(platform::Localization::GetTranslation("You got"));
}

void UIJiLi::OnEnable() {
  if (M_AdController* ads = M_AdController::Instance()) ads->ShowBanner();
  const int64_t pot = GameManager::ins ? GameManager::ins->GetJiliNum() : 0;
  if (money_txt) money_txt->setText(LocMoney::MoneyFormat(pot));
}

void UIJiLi::OnDestroy() { RemoveHandlers(); }

void UIJiLi::VideoBtnOnClick() {
  if (busy_) return;
  busy_ = true;
  StartLoadingSetting();
  spinner_ = StartRoutine(Spinner());
}

void UIJiLi::StartLoadingSetting() {
  Lock(video_btn.get(), false);
  Lock(close_btn.get(), false);
  if (platform::GameObject* s = loadingImage.get()) {
    s->SetActive(true);
    // Each wait starts upright, since Spinner turns relative to the current angle.
    s->transform().setLocalRotation(0);
  }
}

void UIJiLi::EndLoadingSetting(bool /*isNormal*/) {
  if (platform::GameObject* s = loadingImage.get()) {
    // The tween goes first; still running, it would turn the image away from the zero set next.
    platform::Tweens::Kill(s->transform());
    s->transform().setLocalRotation(0);
    s->SetActive(false);
  }
  Lock(video_btn.get(), true);
  Lock(close_btn.get(), true);
}

platform::Routine UIJiLi::Spinner() {
  // Six rounds of 0.5 s give a video about 3 seconds to arrive. Readiness is checked after each
  // wait, so the spinner shows for half a second even when a video is ready at once.
  for (int loop = 0; loop < kSpinnerLoops; ++loop) {
    if (platform::GameObject* s = loadingImage.get())
      platform::DOLocalRotate(s->transform(), s->transform().localRotation() - 180, 0.5f,
                              platform::RotateMode::FastBeyond360)
          .SetEase(platform::Ease::Linear);
    co_await platform::WaitForSeconds{0.5};
    M_AdController* ads = M_AdController::Instance();
    if (ads && ads->IsRewardedVideoReady()) {
      EndLoadingSetting(true);
      // The buttons look live again; `busy_` keeps them from asking for a second video.
      RemoveHandlers();
      platform::Ref<UIJiLi> self(this);
      completeId_ = ads->onRewardVideoComplete.Add([self](const std::string& from) {
        if (UIJiLi* d = self.get()) d->AdComplete(from);
      });
      errorId_ = ads->onRewardVideoError.Add([self](const std::string& from) {
        if (UIJiLi* d = self.get()) d->AdError(from);
      });
      // Shown only after both handlers are in place, so an immediate result is not missed. busy_
      // stays true until one of them runs.
      ads->ShowRewardVideoAd(ToString(EVENTLOG::UIJili));
      co_return;
    }
  }
  // No video came: nothing is paid without one.
  EndLoadingSetting(true);
  busy_ = false;
}

void UIJiLi::RemoveHandlers() {
  if (M_AdController* ads = M_AdController::Instance()) {
    // An id of 0 means not subscribed, which makes repeated calls harmless.
    if (completeId_) ads->onRewardVideoComplete.Remove(completeId_);
    if (errorId_) ads->onRewardVideoError.Remove(errorId_);
  }
  completeId_ = errorId_ = 0;
}

void UIJiLi::AdComplete(const std::string&) {
  RemoveHandlers();
  if (!busy_) return;
  busy_ = false;
  if (GameManager* game = GameManager::ins) {
    // Doubled in 64 bits, then clamped to AddMoney's 32-bit range: 1,500,000,000 doubles to
    // 3,000,000,000 and is paid as 2,147,483,647, and a negative sum pays 0.
    const int64_t twice = 2 * static_cast<int64_t>(game->GetJiliNum());
    game->AddMoney(static_cast<int32_t>(std::clamp<int64_t>(twice, 0, INT32_MAX)), true, "UIJiLi", 2);
  } else {
    platform::Log::Error("UIJiLi: no board to pay the bonus money on");
  }
  CloseBtnOnClick();
}

void UIJiLi::AdError(const std::string&) {
  RemoveHandlers();
  busy_ = false;
}

void UIJiLi::CloseBtnOnClick() {
  // An inactive dialog neither hides the banner nor fades again.
  if (!IsActive()) return;
  if (M_AdController* ads = M_AdController::Instance()) ads->HideBanner();
  CloseWithFade(false);
}

}  // namespace Plonq
