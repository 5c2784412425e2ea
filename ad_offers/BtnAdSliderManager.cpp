/*
 * Drives a money button through a cycle of slide in, timed offer and slide out. Open() plays
 * PlayEnd(), whose closing callback calls ProgressStart(); when that countdown runs out, or a tap
 * is accepted, PlayStart() takes the button away again. The names run against the motion:
 * startSequence moves to the hidden endPosX, and endSequence to the shown startPosX. The slides
 * and the countdown are separate sequences, so a step that cuts the cycle short has to kill the
 * one it replaces. FruitMove() stands outside the cycle and shares only thisPos with it.
 */
#include "ad_offers/BtnAdSliderManager.h"

#include <cmath>

#include "board/BigMoneyMgr.h"
#include "framework/core/Vanta.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using platform::Log;

void Show(platform::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

std::string BtnAdSliderManager::CountDownText(double seconds) {
  // Written as a negated test so that NaN, like a negative value, becomes 0.
  if (!(seconds > 0)) seconds = 0;
  // Rounded to the microsecond first, so 29.512 reads 512 and not 511 after float steps.
  const double us = std::floor(seconds * 1e6 + 0.5);
  const auto whole = static_cast<long long>(us / 1e6);
  // The thousandths are cut, not rounded, and carry no leading zeros: 5.007 gives 5007000
  // microseconds, then whole 5 and ms 7, so the text is "5s:7ms".
  const auto ms = static_cast<long long>((us - static_cast<double>(whole) * 1e6) / 1e3);
  return std::to_string(whole) + "s:" + std::to_string(ms) + "ms";
}

void BtnAdSliderManager::Awake() {
  ins = this;
  if (!thisTrs) thisTrs = GetComponent<platform::RectTransform>();
  if (!thisBtn) thisBtn = GetComponent<platform::Button>();
  if (platform::Button* b = thisBtn.get()) b->onClick.AddListener([this] { ThisBtnOnClick(); });
  if (platform::RectTransform* rt = thisTrs.get()) {
    // Must be read before PlayStart() below moves the button, since this x is the shown place that
    // later slides return to.
    thisPos = rt->anchoredPosition();
    startPosX = thisPos.x;
  }
  // Starts hidden.
  PlayStart();
}

void BtnAdSliderManager::OnDestroy() {
  KillSlides();
  progressSequence.Kill();
  // Cleared only when it still points here, so another instance that has registered since keeps
  // its place.
  if (ins == this) ins = nullptr;
}

void BtnAdSliderManager::Update() {
#ifdef PLONQ_DEV_TOOLS
  if (platform::Keyboard::GetKeyDown('o')) Open();
#endif
}

void BtnAdSliderManager::KillSlides() {
  startSequence.Kill();
  endSequence.Kill();
}

void BtnAdSliderManager::PlayStart() {
  KillSlides();
  platform::RectTransform* rt = thisTrs.get();
  if (!rt) return;
  platform::Ref<BtnAdSliderManager> self(this);
  startSequence = platform::Tweens::Sequence();
  startSequence.SetTarget(this);
  startSequence.Append(platform::DOAnchorPosX(rt, endPosX, 1.0f).SetEase(platform::Ease::Linear));
  // One full turn back over the same second as the slide; FastBeyond360 is needed because a
  // shortest-path rotation would see no difference between the two angles.
  startSequence.Join(platform::DOLocalRotate(transform(), transform().localRotation() - 360, 1.0f,
                                             platform::RotateMode::FastBeyond360)
                         .SetEase(platform::Ease::Linear));
  // The callback goes through a Ref because the button may be destroyed before the slide ends. The
  // bar is refilled only now, once the button has reached its hidden place.
  startSequence.AppendCallback([self] {
    BtnAdSliderManager* s = self.get();
    if (!s) return;
    s->progressSequence.Kill();
    if (platform::Image* p = s->Progress.get()) p->setFillAmount(1);
  });
}

void BtnAdSliderManager::PlayEnd() {
  KillSlides();
  platform::RectTransform* rt = thisTrs.get();
  if (!rt) return;
  platform::Ref<BtnAdSliderManager> self(this);
  endSequence = platform::Tweens::Sequence();
  endSequence.SetTarget(this);
  endSequence.Append(platform::DOAnchorPosX(rt, startPosX, 1.0f).SetEase(platform::Ease::Linear));
  endSequence.Join(platform::DOLocalRotate(transform(), transform().localRotation() + 360, 1.0f,
                                           platform::RotateMode::FastBeyond360)
                       .SetEase(platform::Ease::Linear));
  // The offer starts after the slide-in has finished, so the slide's second is not taken from the
  // countdown.
  endSequence.AppendCallback([self] {
    BtnAdSliderManager* s = self.get();
    if (!s) return;
    s->ProgressStart();
    s->thisTime = s->maxTime;
  });
}

void BtnAdSliderManager::Open() {
  // A new offer during one restarts the slide and the countdown.
  progressSequence.Kill();
  PlayEnd();
}

void BtnAdSliderManager::ProgressStart() {
  Show(Shadow.get(), true);
  if (TxtCountDown) TxtCountDown->gameObject().SetActive(true);
  // Set here and not in Open(), so during the first slide-in a tap does nothing.
  isClisk = true;
  progressSequence.Kill();
  thisTime = maxTime;
  platform::Ref<BtnAdSliderManager> self(this);
  progressSequence = platform::Tweens::Sequence();
  progressSequence.SetTarget(this);
  if (platform::Image* p = Progress.get()) {
    p->setFillAmount(1);
    progressSequence.Append(platform::DOFillAmount(p, 0.0f, maxTime).SetEase(platform::Ease::Linear));
  } else {
    // Without a bar image an empty interval keeps the sequence maxTime long, so the closing
    // callback still comes at the right moment.
    progressSequence.AppendInterval(maxTime);
  }
  // Joined to the fill or interval above, so the light makes one turn in exactly the length of the
  // offer.
  if (platform::GameObject* l = Light.get())
    progressSequence.Join(platform::DOLocalRotate(l->transform(), l->transform().localRotation() - 360,
                                                  maxTime, platform::RotateMode::FastBeyond360)
                              .SetEase(platform::Ease::Linear));
  // The text runs on its own clock, thisTime, lowered by each frame's delta: from 30, a frame of
  // 0.016 s shows "29s:984ms". If the last frame takes it below zero, CountDownText() shows 0.
  progressSequence.OnUpdate([self] {
    BtnAdSliderManager* s = self.get();
    if (!s) return;
    s->thisTime -= platform::Time::deltaTime();
    if (s->TxtCountDown) s->TxtCountDown->setText(CountDownText(s->thisTime));
  });
  // Reached only when the countdown runs to its end, because an accepted tap kills this sequence
  // first.
  progressSequence.AppendCallback([self] {
    BtnAdSliderManager* s = self.get();
    if (!s) return;
    Show(s->Shadow.get(), false);
    if (s->TxtCountDown) s->TxtCountDown->gameObject().SetActive(false);
    // `isClisk` stays set: a tap during the slide-out still opens the dialog.
    s->PlayStart();
  });
}

void BtnAdSliderManager::ThisBtnOnClick() {
  if (!isClisk) return;
  // The slide-out follows whether or not the hub lets the dialog open.
  if (UIManager* hub = UIManager::ins)
    hub->ShowAdMoneyUI(BigMoneyMgr::BigMoneyNum(), "btnAd");
  else
    Log::Error("BtnAdSliderManager: no screen hub for the money dialog");
  // Cleared so that further taps during the slide-out cannot open the dialog again; the next
  // ProgressStart() sets it back.
  isClisk = false;
  Show(Shadow.get(), false);
  if (TxtCountDown) TxtCountDown->gameObject().SetActive(false);
  // Killed before the slide-out so that the countdown's closing callback cannot start a second one
  // on top of it.
  progressSequence.Kill();
  PlayStart();
}

// Loads the icon asynchronously, so the hub is held by Ref and checked again when the asset
// arrives. The last parameter is ignored.
void BtnAdSliderManager::FruitMove(platform::Vec3 pos, float posY, float /*posY2*/) {
  UIManager* hub = UIManager::ins;
  if (!hub) {
    Log::Error("BtnAdSliderManager: no screen to fly the money icon on");
    return;
  }
  platform::Ref<platform::GameObject> root(&hub->gameObject());
  // Copied now from the place read on wake, so the icon heads for the button's shown position even
  // while the button is hidden or sliding.
  const platform::Vec2 target = thisPos;
  Corlane::Vanta::LoadAsync(FlyMoneyAddress, [root, pos, posY, target](Corlane::Vanta::AssetPtr asset) {
    platform::GameObject* parent = root.get();
    if (!asset || !parent) {
      Log::Error(std::string("BtnAdSliderManager: the money icon ") + FlyMoneyAddress +
                 " could not be loaded");
      return;
    }
    platform::GameObject* go = asset->Instantiate(parent->scene(), &parent->transform());
    if (!go) return;
    platform::Transform& t = go->transform();
    t.setPosition(pos);
    t.setLocalScale({0.5f, 0.5f, 1});
    // The flight is tweened in anchored coordinates; an icon without a rect is destroyed at once,
    // or it would stay on the screen.
    auto* rt = go->GetComponent<platform::RectTransform>();
    if (!rt) {
      parent->scene().Destroy(go);
      return;
    }
    // Read after setPosition(), which makes it the anchored equivalent of pos.
    const platform::Vec2 start = rt->anchoredPosition();
    platform::Ref<platform::GameObject> icon(go);
    auto seq = platform::Tweens::Sequence();
    seq.SetTarget(go);
    // Two half-second legs: the icon rises by posY while growing from 0.5 to 2, then flies to the
    // target while shrinking to 0. With start.y 100 and posY 200 it turns at y 300.
    seq.Append(platform::DOAnchorPos(rt, platform::Vec2{start.x, start.y + posY}, 0.5f));
    seq.Join(platform::DOScale(t, 2.0f, 0.5f));
    seq.Append(platform::DOAnchorPos(rt, target, 0.5f));
    seq.Join(platform::DOScale(t, 0.0f, 0.5f));
    seq.AppendCallback([icon] {
      if (platform::GameObject* g = icon.get()) g->scene().Destroy(g);
    });
  });
}

}  // namespace Plonq
