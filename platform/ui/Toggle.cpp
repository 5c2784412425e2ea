/*
 * Holds an on/off state and keeps its mark, its group and its listeners in step with it. Clicks
 * and both setters go through Set, which may refuse a change for the group's sake, then stores the
 * state, updates the mark, lets the group switch the others off and finally raises the event. The
 * group calls back into the other toggles' setIsOn, so one click can run Set on several toggles.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace platform {

Graphic* Toggle::graphic() const { return graphic_.get(); }
ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::setIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* g = group_.get();
  // The last toggle of a group that must keep one on stays on.
  if (!on && g && !g->allowSwitchOff && isActiveAndEnabled()) {
    // Switching off is refused unless another toggle in the group is on. A toggle that is not
    // active and enabled skips this check and can always be switched off.
    bool another = false;
    for (Toggle* t : g->ActiveToggles())
      if (t != this) another = true;
    if (!another) return;
  }
  // Must be stored before the group is told: the toggles being switched off look for another one
  // that is on, and this is the one they find.
  isOn_ = on;
  UpdateMark();
  // The others' off events come before this toggle's own event. They are raised even for
  // SetIsOnWithoutNotify, which silences only this toggle.
  if (on && g) g->NotifyToggleOn(this);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::setGraphic(Graphic* g) {
  graphic_ = Ref<Graphic>(g);
  UpdateMark();
}

void Toggle::setGroup(ToggleGroup* g) {
  // Leaves the old group first so that no two groups manage the same toggle.
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  group_ = Ref<ToggleGroup>(g);
  if (g) {
    g->RegisterToggle(this);
    // A toggle that joins while on wins: those already on in the group are switched off.
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::UpdateMark() {
  if (Graphic* g = graphic_.get()) {
    Color t = g->tint();
    // Only alpha is changed, so the mark keeps its colour, but an alpha set elsewhere is
    // overwritten with 0 or 1.
    t.a = isOn_ ? 1.0f : 0.0f;
    g->setTint(t);
  }
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  // Clicking the only toggle that is on in a group without allowSwitchOff changes nothing, since
  // Set refuses it.
  setIsOn(!isOn_);
}

void Toggle::OnEnable() { UpdateMark(); }

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

}  // namespace platform
