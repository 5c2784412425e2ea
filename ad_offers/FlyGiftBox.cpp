/*
 * Runs a box through repeated flights, with Fly() as the hub of the loop. It parks the box, or
 * waits and tries again, or starts a rise and a sway; the end of the rise, like a tap, schedules
 * the next call through loopTimer. Stop() is the common reset that the other paths go through
 * before starting anything new.
 */
#include "ad_offers/FlyGiftBox.h"

#include "board/BigMoneyMgr.h"
#include "board/GameManager.h"
#include "board/M_AudioManager.h"
#include "board/MainGameUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "shell/M_SDK.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using platform::Log;

platform::Vec2 MarkerPos(platform::GameObject* g) {
  // A missing marker counts as the origin, so the flight still runs, but towards 0.
  if (!g) return {};
  if (auto* rt = g->GetComponent<platform::RectTransform>()) return rt->anchoredPosition();
  const platform::Vec3 p = g->transform().localPosition();
  return {p.x, p.y};
}
bool GateClosed() {
  Quenbrook::Sdk::Gift::RewardGiftSDK* sdk = Quenbrook::Sdk::Gift::RewardGiftSDK::Ins();
  // A missing SDK counts as closed, which parks the box.
  return !sdk || sdk->IsRewardClosed();
}
}  // namespace

void FlyGiftBox::Start() {
  if (!btn) btn = GetComponent<platform::Button>();
  if (platform::Button* b = btn.get()) b->onClick.AddListener([this] { OnClick(); });
  // A flight asked for before the first frame keeps its timer.
  if (!isFly && !loopTimer) Stop();
}

void FlyGiftBox::OnDestroy() {
  if (loopTimer) loopTimer->Cancel();
}

void FlyGiftBox::Stop() {
  isFly = false;
  if (loopTimer) loopTimer->Cancel();
  loopTimer.reset();
  auto* rt = GetComponent<platform::RectTransform>();
  // Tweens are killed before the box is placed, or a running one would move it off the bottom
  // marker again. This is also what ends the endless sway.
  if (rt) platform::Tweens::Kill(rt);
  platform::Tweens::Kill(transform());
  if (rt) rt->setAnchoredPosition(MarkerPos(bottomTarget.get()));
}

// Overwrites loopTimer without cancelling it, so a caller must have gone through Stop() since the
// last timer was set.
void FlyGiftBox::Schedule(float seconds) {
  platform::Ref<FlyGiftBox> self(this);
  loopTimer = platform::Timer::Register(
      seconds,
      [self] {
        if (FlyGiftBox* box = self.get()) box->Fly();
      },
      this);
}

void FlyGiftBox::Fly(float duration) {
  Stop();
  Schedule(duration);
}

void FlyGiftBox::Fly() {
  if (GateClosed()) {
    Log::Info("FlyGiftBox: the rewards gate is closed; the box stays parked");
    // No timer is set on this path, so the loop ends until something calls Fly() again.
    Stop();
    return;
  }
  const bool away = GameManager::ins && GameManager::ins->IsJiLi();
  if (away || MainGameUI::Isjili) {
    Fly(kRetrySeconds);
    return;
  }
  Stop();
  auto* rt = GetComponent<platform::RectTransform>();
  if (!rt) {
    Log::Error("FlyGiftBox: the box has no rect to fly");
    return;
  }
  platform::Ref<FlyGiftBox> self(this);
  // When the rise ends only the pause begins; the sway goes on until the next Fly() stops it. With
  // the default 25 s pause, untapped flights start about 50 s apart.
  platform::DOAnchorPosY(rt, MarkerPos(topTarget.get()).y, kRiseSeconds)
      .SetEase(platform::Ease::Linear)
      .OnComplete([self] {
        FlyGiftBox* box = self.get();
        if (!box) return;
        box->isFly = false;
        box->Schedule(box->timerDuration);
      });
  const float left = MarkerPos(leftTarget.get()).x;
  const float right = MarkerPos(rightTarget.get()).x;
  platform::Ref<platform::RectTransform> rect(rt);
  // The first leg leads from the parked x to the left marker; only then does the yoyo start, so it
  // swings between left and right and not back to the parking place. In a 25 s rise the box is at
  // left after 10 s, at right after 20 s and midway back at the top.
  platform::DOAnchorPosX(rt, left, kSwaySeconds).SetEase(platform::Ease::InOutQuad).OnComplete([rect, right] {
    if (platform::RectTransform* r = rect.get())
      platform::DOAnchorPosX(r, right, kSwaySeconds)
          .SetEase(platform::Ease::InOutQuad)
          .SetLoops(-1, platform::LoopType::Yoyo);
  });
  isFly = true;
}

void FlyGiftBox::OnClick() {
  if (M_AudioManager* audio = M_AudioManager::ins) audio->PlayAudio(AUDIOTYPE::ButtonClick);
  Stop();
  if (UIManager* hub = UIManager::ins)
    hub->ShowAdMoneyUI(BigMoneyMgr::BigMoneyNum(), "flyBox");
  else
    Log::Error("FlyGiftBox: no screen hub for the money dialog");
  // Set after Stop() dropped the old timer, so the pause counts afresh from the tap, whether or
  // not a dialog could be shown.
  Schedule(timerDuration);
  M_SDK::TaEventLog("btnClick", {{"button_scene", "flyGiftBox"}, {"button_id", "clickOpen"}});
}

}  // namespace Plonq
