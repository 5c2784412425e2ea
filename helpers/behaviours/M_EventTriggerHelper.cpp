/*
 * Registers a pointer callback on an object by finding or adding its EventTrigger and appending an
 * entry.
 */
#include "helpers/behaviours/M_EventTriggerHelper.h"

#include "platform/engine/Log.h"

namespace Plonq {

void M_EventTriggerHelper::AddTriggersListener(platform::GameObject* obj, EventTriggerType eventID,
                                               std::function<void(platform::PointerEventData&)> action) {
  if (!obj) {
    platform::Log::Warning("M_EventTriggerHelper: no object to listen on");
    return;
  }
  EventTrigger* trigger = obj->GetComponent<EventTrigger>();
  if (!trigger) trigger = obj->AddComponent<EventTrigger>();
  EventTrigger::Entry entry;
  entry.eventID = eventID;
  // The wrapper makes the entry's callback non-empty even for an empty action, so the action is
  // tested here on each event.
  entry.callback = [action = std::move(action)](platform::PointerEventData& e) {
    if (action) action(e);
  };
  trigger->triggers.push_back(std::move(entry));
}

}  // namespace Plonq
