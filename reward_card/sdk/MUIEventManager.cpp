/*
 * Delivers events synchronously: a dispatch by id takes a pooled event, fills it and hands it to
 * the overload that walks the id's handlers and then frees the event. Ids become slot indexes
 * through a range check, so an id outside the range reaches no handler.
 */
#include "reward_card/sdk/MUIEventManager.h"

#include <exception>

#include "platform/engine/Log.h"

namespace Quenbrook::Sdk::Event {

// The bound is exclusive: valid indexes run from 0 to kSlots - 1, so MAX_Tag itself is refused.
int MUIEventManager::SlotOf(enMUIEventID id) {
  const int index = static_cast<int>(id);
  if (index >= 0 && index < kSlots) return index;
  platform::Log::Warning("MUIEventManager: event id " + std::to_string(index) + " has no handler slot");
  return -1;
}

void MUIEventManager::AddUIEventListener(enMUIEventID eventID, const OnUIEventHandler& onUIEventHandler) {
  const int index = SlotOf(eventID);
  if (index >= 0) m_uiEventHandlerMap.Add(index, onUIEventHandler);
}

void MUIEventManager::RemoveUIEventListener(enMUIEventID eventID, const OnUIEventHandler& onUIEventHandler) {
  const int index = SlotOf(eventID);
  if (index >= 0) m_uiEventHandlerMap.Remove(index, onUIEventHandler);
}

bool MUIEventManager::HasUIEventListener(enMUIEventID eventID) const {
  const int index = SlotOf(eventID);
  return index >= 0 && m_uiEventHandlerMap.Has(index);
}

std::size_t MUIEventManager::handlerCount(enMUIEventID eventID) const {
  const int index = static_cast<int>(eventID);
  // Tests the range itself instead of calling SlotOf, so a bad id gives 0 without a warning.
  return index >= 0 && index < kSlots ? m_uiEventHandlerMap.Count(index) : 0;
}

MUIEvent& MUIEventManager::GetUIEvent() { return m_uiEvents.Take(); }

void MUIEventManager::DispatchUIEvent(enMUIEventID eventID) {
  MUIEvent& e = GetUIEvent();
  e.m_eventID = eventID;
  DispatchUIEvent(e);
}

void MUIEventManager::DispatchUIEvent(enMUIEventID eventID, const MUIEventParams& par) {
  MUIEvent& e = GetUIEvent();
  e.m_eventID = eventID;
  e.m_eventParams = par;
  DispatchUIEvent(e);
}

void MUIEventManager::DispatchUIEvent(MUIEvent& uiEvent) {
  // Held as in use while the handlers run, so a handler that dispatches by id takes another pooled
  // event.
  uiEvent.m_inUse = true;
  const int index = SlotOf(uiEvent.m_eventID);
  if (index >= 0) {
    if (auto handlers = m_uiEventHandlerMap.Get(index)) {
      try {
        for (const auto& h : *handlers) h(uiEvent);
      } catch (const std::exception& ex) {
        platform::Log::Error(std::string("MUIEventManager: a handler failed: ") + ex.what());
      } catch (...) {
        platform::Log::Error("MUIEventManager: a handler failed");
      }
    }
  }
  // Stands outside the try, so the event is freed after a throw or a bad id too.
  uiEvent.Clear();
}

}  // namespace Quenbrook::Sdk::Event
