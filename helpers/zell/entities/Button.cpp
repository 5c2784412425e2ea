/*
 * Turns pointer callbacks into button events and scale animations. The engine's overloads, which
 * take event data, check `interactable` and pass on to the virtual overloads without arguments,
 * where the event fires before the matching scale effect starts. All scale effects share one tween
 * name, so the latest replaces the one before. Interaction changes are mirrored to the platform
 * button through two hooks.
 */
#include "helpers/zell/entities/Button.h"

#include <string>
#include <utility>

#include "helpers/zell/NodeGuard.h"
#include "helpers/zell/tweeners/Tweener_Misc.h"
#include "helpers/zell/tweeners/Tweener_Move.h"
#include "helpers/zell/tweeners/Tweener_Scale.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

namespace Zell::Entities {

void Button::OnPointerClick(platform::PointerEventData&) {
  if (interactable) OnPointerClick();
}

void Button::OnPointerDown(platform::PointerEventData&) {
  active = true;
  if (interactable) OnPointerDown();
}

void Button::OnPointerUp(platform::PointerEventData&) {
  // Cleared even when the button was disabled during the press, so `active` cannot stick;
  // pointerUp is then not raised.
  active = false;
  if (interactable) OnPointerUp();
}

void Button::OnPointerEnter(platform::PointerEventData&) {
  if (interactable) OnPointerEnter();
}

void Button::OnPointerExit(platform::PointerEventData&) {
  if (interactable) OnPointerExit();
}

void Button::OnMove() {
  if (interactable) OnPointerMove();
}

void Button::OnPointerEnter() { OnPointerEnterScale(); }
void Button::OnPointerExit() { OnPointerExitScale(); }

void Button::OnPointerDown() {
  pointerDown.Invoke();
  OnPointerDownScale();
}

void Button::OnPointerUp() {
  pointerUp.Invoke();
  OnPointerUpScale();
}

// Calls the overload without arguments directly, which skips the `interactable` check.
void Button::Click() { OnPointerClick(); }

void Button::OnPointerClick() {
  pointerClick.Invoke();
  OnPointerClickScale();
}

void Button::OnPointerMove() { pointerMove.Invoke(); }

void Button::ScaleEffect(const ButtonScaleParameter& p) {
  // Returns before the stop, so an effect that is switched off leaves a running animation to
  // finish.
  if (p.scale == 0) return;
  StopTween(kButtonAnimation);
  Tweener_Scale::Scale(this, p.time, p.scale, p.scale, p.scale);
  // This is the name StopTween uses on the next call; without it the old chain could not be found
  // and replaced.
  Tweener_Misc::Name(this, kButtonAnimation);
  Sequence();
}

void Button::OnPointerEnterScale() { ScaleEffect(buttonScale.onPointerEnter); }
void Button::OnPointerExitScale() { ScaleEffect(buttonScale.onPointerExit); }
void Button::OnPointerDownScale() { ScaleEffect(buttonScale.onPointerDown); }
void Button::OnPointerUpScale() { ScaleEffect(buttonScale.onPointerUp); }
void Button::OnPointerClickScale() { ScaleEffect(buttonScale.onPointerClick); }
void Button::OnSelectScale() { ScaleEffect(buttonScale.onSelect); }

void Button::OnInteractionsEnable() {
  // A node without a platform button is allowed; only the flag of this class changes then.
  if (auto* b = GetComponents().button.get()) b->setInteractable(true);
}

void Button::OnInteractionsDisable() {
  if (auto* b = GetComponents().button.get()) b->setInteractable(false);
}

void Button::EnableInteractions() {
  interactable = true;
  OnInteractionsEnable();
}

void Button::DisableInteractions() {
  interactable = false;
  OnInteractionsDisable();
}

// Calls the hooks directly, so overriding EnableInteractions or DisableInteractions does not
// affect this path.
void Button::SetInteractions(bool value) {
  interactable = value;
  if (value)
    OnInteractionsEnable();
  else
    OnInteractionsDisable();
}

void Button::OnError(std::function<void()> action) {
  constexpr double kStep = 0.1;
  // The offsets add up to zero: from x = 0 the button goes to 10, -10, 10 and back to 0, in four
  // steps of 0.1 s. Changing one step requires balancing the others, or each error would shift the
  // button.
  Tweener_Move::MoveBy(this, kStep, 10, 0).SetEase(platform::Ease::InSine);
  Tweener_Move::MoveBy(this, kStep, -20, 0).SetEase(platform::Ease::InSine);
  Tweener_Move::MoveBy(this, kStep, 20, 0).SetEase(platform::Ease::InSine);
  Tweener_Move::MoveBy(this, kStep, -10, 0).SetEase(platform::Ease::InSine);
  Tweener_Misc::Finish(this,
                       [action = std::move(action)] { detail::RunAction(action, "button error action"); });
  Sequence();
}

void Button::Start() {
  // The list includes this button, so a size of 1 means no other node shares the object.
  if (gameObject().GetComponents<Node>().size() == 1) NodeStart();
}

// A freshly created button starts unpressed, whatever the flag held before.
void Button::OnCreate() { active = false; }

}  // namespace Zell::Entities
