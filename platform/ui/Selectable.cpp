/*
 * Keeps the pointer and selection state and shows part of it as a tint on the target graphic.
 * Pointer events set the flags and tint at once. LateUpdate tints again, so a change that comes
 * without an event, such as a CanvasGroup above being switched off, shows as well.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace platform {

bool Selectable::IsInteractable() const {
  if (!interactable_ || !isActiveAndEnabled()) return false;
  for (Transform* t = &transform(); t; t = t->parent()) {
    GameObject& go = t->gameObject();
    if (!go.hasComponentKind(Component::kKindCanvasGroup)) continue;  // most objects above have none
    auto* g = go.GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    if (!g->interactable) return false;
    // This group has already been checked; only those above it are left out.
    if (g->ignoreParentGroups) break;
  }
  return true;
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = target_.get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::setTargetGraphic(Graphic* g) { target_ = Ref<Graphic>(g); }

void Selectable::OnPointerDown(PointerEventData&) {
  down_ = true;
  ApplyTransition();
}
void Selectable::OnPointerUp(PointerEventData&) {
  down_ = false;
  ApplyTransition();
}
void Selectable::OnPointerEnter(PointerEventData&) {
  inside_ = true;
  ApplyTransition();
}
void Selectable::OnPointerExit(PointerEventData&) {
  inside_ = false;
  ApplyTransition();
}

void Selectable::OnDisable() {
  // Flags left set would show a stale press or hover once the object is enabled again.
  inside_ = down_ = false;
  if (Graphic* g = targetGraphic(); g && transition == Transition::ColorTint) g->setTint(colors.normal);
}

void Selectable::LateUpdate() { ApplyTransition(); }

void Selectable::ApplyTransition() {
  if (transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic();
  if (!g) return;
  // A press that slides off the object shows normal, and pressed again on return, because down_
  // holds until the up.
  Color c = colors.normal;
  if (!IsInteractable())
    c = colors.disabled;
  else if (down_ && inside_)
    c = colors.pressed;
  else if (inside_)
    c = colors.highlighted;
  g->setTint(c);
}

}  // namespace platform
