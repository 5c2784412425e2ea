/*
 * Relays pointer and selection events to optional callbacks, so other code can react without being
 * a handler itself. Down, up and click first record the pointer, then fire, so a callback can read
 * its id and position from the listener.
 */
#include "board/EventTriggerListener.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/PointerEventData.h"

namespace Plonq {

EventTriggerListener* EventTriggerListener::Get(platform::GameObject* go) {
  if (!go) return nullptr;
  if (auto* l = go->GetComponent<EventTriggerListener>()) return l;
  return go->AddComponent<EventTriggerListener>();
}

void EventTriggerListener::Fire(const VoidDelegate& d) {
  // Unset callbacks are skipped, since calling an empty std::function throws.
  if (d) d(&gameObject());
}

void EventTriggerListener::Seen(const platform::PointerEventData& e) {
  lastPointerId = e.pointerId;
  lastScreenPosition = e.position;
}

void EventTriggerListener::OnPointerDown(platform::PointerEventData& e) {
  Seen(e);
  Fire(onDown);
}
void EventTriggerListener::OnPointerUp(platform::PointerEventData& e) {
  Seen(e);
  Fire(onUp);
}
void EventTriggerListener::OnPointerClick(platform::PointerEventData& e) {
  Seen(e);
  Fire(onClick);
}
void EventTriggerListener::OnPointerEnter(platform::PointerEventData&) { Fire(onEnter); }
void EventTriggerListener::OnPointerExit(platform::PointerEventData&) { Fire(onExit); }
void EventTriggerListener::OnSelect() {
  selected_ = true;
  Fire(onSelect);
}
void EventTriggerListener::OnDeselect() { selected_ = false; }
void EventTriggerListener::Update() {
  // Repeats each frame from OnSelect until OnDeselect, which has no callback of its own.
  if (selected_) Fire(onUpdateSelect);
}

}  // namespace Plonq
