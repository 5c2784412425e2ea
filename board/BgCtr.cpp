/*
 * Switches the board's background between its normal and bonus layers with one-second colour
 * tweens, plus a rainbow animation that enters and leaves with the bonus look. Awake installs a
 * hook on MainGameUI that calls SetJiLi for true and EndJiLi for false. Both go through FadeIn and
 * FadeThenHide, which skip unassigned sprites and kill a sprite's running tween before starting
 * another. Callbacks that outlive the call hold a Ref and check it, since their target may be gone
 * by then.
 */
#include "board/BgCtr.h"

#include "board/MainGameUI.h"
#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/TrackEntry.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Tweens.h"

namespace Plonq {
namespace {
using platform::SpriteRenderer;

platform::Color White(float alpha) { return {1, 1, 1, alpha}; }

// Shows the sprite from transparent and fades it in.
void FadeIn(SpriteRenderer* sr) {
  if (!sr) return;
  sr->gameObject().SetActive(true);
  // A FadeThenHide still running on this sprite would otherwise deactivate it in the middle of the
  // new fade.
  platform::Tweens::Kill(sr);
  sr->setColor(White(0));
  platform::DOColor(sr, White(1), BgCtr::kFade);
}

// Tweens the sprite to `alpha` and hides it when the tween ends.
void FadeThenHide(SpriteRenderer* sr, float alpha) {
  if (!sr) return;
  platform::Tweens::Kill(sr);
  platform::Ref<SpriteRenderer> held(sr);
  platform::DOColor(sr, White(alpha), BgCtr::kFade).OnComplete([held] {
    if (SpriteRenderer* s = held.get()) s->gameObject().SetActive(false);
  });
}

void SetActive(platform::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

}  // namespace

void BgCtr::Awake() {
  // The screen's pointer is set only if the screen already exists, while the hook below is
  // installed either way.
  if (MainGameUI* ui = MainGameUI::ins) ui->bgCtr = this;
  platform::Ref<BgCtr> self(this);
  MainGameUI::bonusTimeLook = [self](bool bonus) {
    BgCtr* bg = self.get();
    if (!bg) return;
    if (bonus)
      bg->SetJiLi();
    else
      bg->EndJiLi();
  };
}

void BgCtr::OnDestroy() {
  // Leaves the pointer alone if another background has taken its place.
  if (MainGameUI* ui = MainGameUI::ins; ui && ui->bgCtr.get() == this) ui->bgCtr = nullptr;
  MainGameUI::bonusTimeLook = nullptr;
}

void BgCtr::SetJiLi() {
  FadeIn(Bg_1.get());
  SetActive(right_sp.get(), true);
  SetActive(left_sp.get(), true);
  for (SpriteRenderer* sr : {rightji_tr.get(), leftji_tr.get(), caocong2_1.get(), caocong1_1.get()})
    FadeIn(sr);
  for (SpriteRenderer* sr : {caocong1.get(), caocong2.get(), qiu.get()}) FadeThenHide(sr, 0);
  // This sprite is only made transparent, never deactivated, so EndJiLi can tween it back from its
  // current alpha without activating it.
  if (SpriteRenderer* s = Shan.get()) {
    platform::Tweens::Kill(s);
    platform::DOColor(s, White(0), kFade);
  }
  if (platform::SkeletonAnimation* rainbow = caiHong_tr.get()) {
    rainbow->gameObject().SetActive(true);
    platform::Ref<platform::SkeletonAnimation> held(rainbow);
    // The second animation is chained to the end of the first; neither loops.
    if (auto entry = rainbow->SetAnimation(0, "animation1", false))
      entry->onComplete.AddListener([held](platform::TrackEntry&) {
        if (platform::SkeletonAnimation* r = held.get()) r->SetAnimation(0, "animation2", false);
      });
  }
}

void BgCtr::EndJiLi() {
  // The bonus layers stay fully visible for the tween's second, then go at once.
  for (SpriteRenderer* sr :
       {Bg_1.get(), rightji_tr.get(), leftji_tr.get(), caocong2_1.get(), caocong1_1.get()})
    FadeThenHide(sr, 1);
  // These two are plain objects with no colour tween, so they vanish at once, a second before the
  // sprites above.
  SetActive(right_sp.get(), false);
  SetActive(left_sp.get(), false);
  for (SpriteRenderer* sr : {caocong1.get(), caocong2.get(), qiu.get()}) FadeIn(sr);
  if (SpriteRenderer* s = Shan.get()) {
    platform::Tweens::Kill(s);
    platform::DOColor(s, White(1), kFade);
  }
  if (platform::SkeletonAnimation* rainbow = caiHong_tr.get()) {
    platform::Ref<platform::SkeletonAnimation> held(rainbow);
    // The rainbow is hidden only when its closing animation has finished; if no entry comes back,
    // it stays active.
    if (auto entry = rainbow->SetAnimation(0, "animation3", false))
      entry->onComplete.AddListener([held](platform::TrackEntry&) {
        if (platform::SkeletonAnimation* r = held.get()) r->gameObject().SetActive(false);
      });
  }
}

}  // namespace Plonq
