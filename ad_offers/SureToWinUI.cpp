/*
 * Runs an offer in which a finished rewarded video starts the slot machine. BtnEffect arms the
 * dialog with a pulsing video button and a delayed back link; ShowRewardAd locks the button and
 * listens for the video's outcome. AdComplete starts the machine and closes, while AdError unlocks
 * the button for another try. Close puts the buttons back to their idle state before the fade,
 * ready for the next BtnEffect.
 */
#include "ad_offers/SureToWinUI.h"

#include "board/M_AudioManager.h"
#include "board/SlotMachineManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/EVENTLOG.h"
#include "shell/M_AdController.h"
#include "shell/M_SDK.h"

namespace Plonq {
namespace {
void Click() {
  if (M_AudioManager* audio = M_AudioManager::ins) audio->PlayAudio(AUDIOTYPE::ButtonClick);
}
// The running fade is killed first, or it would go on raising the alpha that is set to 0 here.
void Clear(platform::Text* t) {
  if (!t) return;
  platform::Tweens::Kill(t);
  t->setColor({1, 1, 1, 0});
}
}  // namespace

void SureToWinUI::Awake() {
  ins = this;
  if (platform::Button* b = adBtn.get()) b->onClick.AddListener([this] { ShowRewardAd(); });
  if (platform::Button* b = backBtn.get()) b->onClick.AddListener([this] { BackBtnEvent(); });
}

// The ad controller and the delayed call live outside this object, so both are detached here. ins
// is cleared only if it still points to this instance, which keeps a newer dialog registered.
void SureToWinUI::OnDestroy() {
  RemoveHandlers();
  backDelay_.Kill();
  if (ins == this) ins = nullptr;
}

void SureToWinUI::BtnEffect() {
  if (platform::Button* b = adBtn.get()) {
    platform::Transform& t = b->transform();
    // Kills the earlier pulse and resets the scale, so the new loop runs between 1 and 1.2 and not
    // from wherever the old one stopped.
    platform::Tweens::Kill(t);
    t.setLocalScale({1, 1, 1});
    b->setInteractable(true);
    platform::DOScale(t, 1.2f, 0.8f).SetLoops(-1, platform::LoopType::Yoyo);
  }
  backDelay_.Kill();
  platform::Ref<SureToWinUI> self(this);
  backDelay_ = platform::Tweens::DelayedCall(kBackDelay, [self] {
    SureToWinUI* d = self.get();
    if (!d) return;
    if (platform::Text* line = d->backLine.get()) platform::DOFade(line, 1.0f, 0.5f);
    platform::Ref<platform::Button> back(d->backBtn.get());
    // The back button takes taps once its text has faded in, 3 + 0.5 = 3.5 s after BtnEffect.
    // Without a text there is no fade to wait for, so it is enabled at 3 s.
    auto enable = [back] {
      if (platform::Button* b = back.get()) b->setInteractable(true);
    };
    if (platform::Text* content = d->backContent.get())
      platform::DOFade(content, 1.0f, 0.5f).OnComplete(enable);
    else
      enable();
  });
  backDelay_.SetTarget(this);
}

void SureToWinUI::ShowRewardAd() {
  Click();
  if (busy_) return;
  M_AdController* ads = M_AdController::Instance();
  if (!ads || !ads->IsRewardedVideoReady()) return;
  busy_ = true;
  // Locked until the video's outcome: one video, one spin.
  if (platform::Button* b = adBtn.get()) b->setInteractable(false);
  // Drops handlers left from an earlier attempt, so one video can't report twice. The new pair is
  // added before the video is shown, so that even an immediate outcome is heard.
  RemoveHandlers();
  platform::Ref<SureToWinUI> self(this);
  completeId_ = ads->onRewardVideoComplete.Add([self](const std::string& from) {
    if (SureToWinUI* d = self.get()) d->AdComplete(from);
  });
  errorId_ = ads->onRewardVideoError.Add([self](const std::string& from) {
    if (SureToWinUI* d = self.get()) d->AdError(from);
  });
  ads->ShowRewardVideoAd(ToString(EVENTLOG::SureToWin));
}

void SureToWinUI::RemoveHandlers() {
  if (M_AdController* ads = M_AdController::Instance()) {
    if (completeId_) ads->onRewardVideoComplete.Remove(completeId_);
    if (errorId_) ads->onRewardVideoError.Remove(errorId_);
  }
  completeId_ = errorId_ = 0;
}

void SureToWinUI::AdComplete(const std::string&) {
  RemoveHandlers();
  // A completion that doesn't belong to a video started here spins nothing.
  if (!busy_) return;
  busy_ = false;
  if (SlotMachineManager* slot = SlotMachineManager::ins)
    slot->StartMachine(true, true, SlotTriggerType::slot);
  else
    platform::Log::Error("SureToWinUI: no slot machine to start");
  Close();
}

void SureToWinUI::AdError(const std::string&) {
  M_SDK::EventLog(EVENTLOG::SureToWin, "is", "error");
  RemoveHandlers();
  busy_ = false;
  if (platform::Button* b = adBtn.get()) b->setInteractable(true);
}

void SureToWinUI::BackBtnEvent() {
  Click();
  Close();
}

void SureToWinUI::ResetBtnState() {
  backDelay_.Kill();
  if (platform::Button* b = adBtn.get()) {
    platform::Tweens::Kill(b->transform());
    b->transform().setLocalScale({1, 1, 1});
    b->setInteractable(false);
  }
  Clear(backContent.get());
  Clear(backLine.get());
  if (platform::Button* b = backBtn.get()) b->setInteractable(false);
}

// The reset comes before the fade, so neither button takes taps while the dialog disappears.
void SureToWinUI::Close() {
  if (!IsActive()) return;
  ResetBtnState();
  CloseWithFade(true);
}

}  // namespace Plonq
