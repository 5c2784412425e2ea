/*
 * Animates a plain UI button on press and release, either by scale or by rectangle size. Start
 * caches the components the handlers use, and the engine's overloads pass on only while the button
 * is interactable. Each effect stops the running tweens before starting its own, so that press and
 * release do not drive the same property at once.
 */
#include "helpers/zell/entities/ButtonScaleAnim.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace Zell::Entities {

void ButtonScaleAnim::Start() {
  transSelf = &transform();
  btnSelf = GetComponent<platform::Button>();
  rectSelf = GetComponent<platform::RectTransform>();
}

bool ButtonScaleAnim::Pressable() const {
  auto* b = btnSelf.get();
  // An object without a platform button counts as not pressable, so it never animates from pointer
  // input.
  return b && b->interactable();
}

void ButtonScaleAnim::OnPointerDown(platform::PointerEventData&) {
  if (Pressable()) OnPointerDown();
}

void ButtonScaleAnim::OnPointerUp(platform::PointerEventData&) {
  if (Pressable()) OnPointerUp();
}

void ButtonScaleAnim::OnPointerDown() { OnPointerDownScale(); }
void ButtonScaleAnim::OnPointerUp() { OnPointerUpScale(); }

void ButtonScaleAnim::KillScaleTweens() {
  // Scale tweens target the object, size tweens the rectangle itself.
  platform::Tweens::Kill(&gameObject());
  if (auto* rect = rectSelf.get()) platform::Tweens::Kill(rect);
}

void ButtonScaleAnim::OnPointerDownScale() {
  const ButtonScaleParameter& p = buttonScale.onPointerDown;
  // Scale 0 switches the effect off, and the null test covers a call made before Start.
  if (p.scale == 0 || !transSelf) return;
  KillScaleTweens();
  const float scale = static_cast<float>(p.scale);
  const float time = static_cast<float>(p.time);
  if (isScaleRect) {
    auto* rect = rectSelf.get();
    if (!rect) return;
    // The size is stored once only. Reading it again on a later press could catch the rectangle
    // halfway through a release tween and make that the size to restore.
    if (!isWriteFinish) {
      sizeV = rect->sizeDelta();
      isWriteFinish = true;
    }
    // The scale is a factor here: a resting width of 100 with 0.9 shrinks to 90.
    platform::DOSizeDelta(rect, rect->sizeDelta() * scale, time);
  } else {
    platform::DOScale(*transSelf, platform::Vec3{scale, scale, 1}, time);
  }
}

void ButtonScaleAnim::OnPointerUpScale() {
  const ButtonScaleParameter& p = buttonScale.onPointerUp;
  if (p.scale == 0 || !transSelf) return;
  KillScaleTweens();
  const float scale = static_cast<float>(p.scale);
  const float time = static_cast<float>(p.time);
  if (isScaleRect) {
    // In this mode the release scale acts only as an on/off switch; the target is the size stored
    // at the press.
    if (auto* rect = rectSelf.get()) platform::DOSizeDelta(rect, sizeV, time);
  } else {
    // An absolute target rather than a factor, so a release scale of 1 returns to normal size
    // whatever the press did.
    platform::DOScale(*transSelf, platform::Vec3{scale, scale, 1}, time);
  }
}

}  // namespace Zell::Entities
