/*
 * Turns clicks into calls on the capsule machine and shows the buttons that fit its state. It
 * keeps no spin state of its own: the free spin, the day's count and the running lock are read
 * from NiuDanContro each time. The machine calls back at the start of a spin with UpdateImage and
 * then RuningShow, and at its end with RuningEnd.
 */
#include "minigames/capsule_machine/UIGashapon.h"

#include "board/GameManager.h"
#include "minigames/capsule_machine/NiuDanContro.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "shell/TipMgr.h"

namespace Plonq {
namespace {
void SetShown(platform::Button* b, bool on) {
  if (b) b->gameObject().SetActive(on);
}
void SetShown(platform::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void UIGashapon::Awake() {
  platform::Ref<UIGashapon> self(this);
  // A button missing from the scene is skipped, and the weak reference makes a click do nothing
  // once this object is gone.
  auto bind = [self](platform::Button* b, void (UIGashapon::*fn)()) {
    if (!b) return;
    b->onClick.AddListener([self, fn] {
      if (UIGashapon* ui = self.get()) (ui->*fn)();
    });
  };
  bind(Close_btn.get(), &UIGashapon::OnCloseClick);
  bind(AdFree_btn.get(), &UIGashapon::OnAdFreeClick);
  bind(Bg_btn.get(), &UIGashapon::OnBgClick);
  bind(Free_btn.get(), &UIGashapon::OnFreeClick);
}

void UIGashapon::Show() {
  gameObject().SetActive(true);
  UpdateImage();
}

void UIGashapon::UpdateImage() {
  NiuDanContro* machine = NiuDanContro::ins;
  // With no machine to ask, the free spin counts as unused and the free button is shown.
  const bool freeLeft = !machine || !machine->FreeUsed();
  const int count = machine ? machine->Count() : 0;
  if (freeLeft) {
    SetShown(Free_btn.get(), true);
    SetShown(AdFree_btn.get(), false);
    SetShown(End_tr.get(), false);
    return;
  }
  SetShown(Free_btn.get(), false);
  const bool left = count < NiuDanContro::MaxEveryDayCount;
  SetShown(AdFree_btn.get(), left);
  SetShown(End_tr.get(), !left);
}

void UIGashapon::RuningShow() {
  SetShown(Runing_tr.get(), true);
  SetShown(AdFree_btn.get(), false);
}

void UIGashapon::RuningEnd() {
  SetShown(Runing_tr.get(), false);
  NiuDanContro* machine = NiuDanContro::ins;
  const int count = machine ? machine->Count() : 0;
  // After the fifth spin the ad button stays hidden; UpdateImage already showed the mark for no
  // spins left when that spin began.
  SetShown(AdFree_btn.get(), count < NiuDanContro::MaxEveryDayCount);
}

void UIGashapon::OnCloseClick() {
  if (GameManager* game = GameManager::ins) game->InMainGame();
  if (NiuDanContro* machine = NiuDanContro::ins) machine->Close();
  gameObject().SetActive(false);
}

void UIGashapon::OnAdFreeClick() {
  // StartSpin refuses while a spin shakes, so a video watched to its end then could earn nothing.
  if (NiuDanContro::IsAddForce) return;
  if (NiuDanContro* machine = NiuDanContro::ins) machine->StartShake();
}

void UIGashapon::OnFreeClick() {
  if (NiuDanContro::IsAddForce) return;
  if (NiuDanContro* machine = NiuDanContro::ins) machine->FreeNiuDan();
}

void UIGashapon::OnBgClick() {
  Zell::Platform::TipMgr* tips = Zell::Platform::TipMgr::Ins();
  if (NiuDanContro::IsAddForce) {
    if (tips) tips->Show("It's running! Please wait.....");
    return;
  }
  if (tips) tips->Show("Watch the ads to play");
  platform::Button* ad = AdFree_btn.get();
  if (!ad) return;
  platform::Transform& t = ad->transform();
  // A second tap can come during the pulse. Stopping it and setting the scale back to 1 keeps the
  // new pulse from starting at a half-grown size.
  adfreeTween.Kill();
  platform::Tweens::Kill(t);
  t.setLocalScale({1, 1, 1});
  platform::Ref<platform::Button> button(ad);
  // Four yoyo loops take the button from 1 to 1.2 and back twice, 0.8 s in all, so it ends at its
  // normal size.
  adfreeTween = platform::DOScale(t, 1.2f, 0.2f).SetLoops(4, platform::LoopType::Yoyo).OnComplete([button] {
    if (platform::Button* b = button.get()) b->transform().setLocalScale({1, 1, 1});
  });
}

}  // namespace Plonq
