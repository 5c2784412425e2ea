/*
 * Keeps a list of toggles and switches the rest off when one goes on. Control passes back and
 * forth: Toggle::Set calls NotifyToggleOn, which calls setIsOn(false) on the others, and the chain
 * ends there because switching off does not notify the group. Entries are Refs that may no longer
 * resolve, so each loop tests for null.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/ui/Toggle.h"

namespace platform {

// Null and repeated registrations are ignored, so a toggle is listed once.
void ToggleGroup::RegisterToggle(Toggle* t) {
  if (!t) return;
  for (auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  // Also drops entries whose toggle is gone, which keeps the list from growing with dead ones.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* t) {
  // Works on a copy because setIsOn runs listeners, and these may register or unregister toggles
  // and so invalidate the loop over toggles_.
  auto list = toggles_;
  for (auto& r : list)
    if (Toggle* o = r.get(); o && o != t && o->isOn()) o->setIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
  for (auto& r : toggles_)
    if (Toggle* t = r.get(); t && t->isOn()) return true;
  return false;
}

// Selects by isOn() alone, in order of registration; whether a toggle is enabled plays no part.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff() {
  bool old = allowSwitchOff;
  // Without this the last toggle that is on would refuse to go off. The caller's setting is put
  // back at the end.
  allowSwitchOff = true;
  auto list = toggles_;
  for (auto& r : list)
    if (Toggle* t = r.get()) t->setIsOn(false);
  allowSwitchOff = old;
}

}  // namespace platform
