#include "reward_card/sdk/MUIEventManager.h"

#include <exception>

#include "platform/engine/Log.h"

namespace Quenbrook::Sdk::Event {

int MUIEventManager::SlotOf(enMUIEventID id) {
  const int index = static_cast<int>(id);
  if (index >= 0 && index < kSlots) return index;
  platform::Log::Warning("MUIEventManager: event id " + std::to_string(index) + " has no handler slot");
  return -1;
}

void MUIEventManager::AddUIEventListener(enMUIEventID eventID, const OnUIEventHandler& onUIEventHandler) {
  const int index = SlotOf(eventID);
  if (index < 0) return;
  auto& slot = m_uiEventHandlerMap[index];
  auto next = std::make_shared<HandlerList>();
  if (slot) {
    for (const auto& h : *slot)
      if (!(h == onUIEventHandler)) next->push_back(h);
  } else {
    next->push_back(OnUIEventHandler());
  }
  next->push_back(onUIEventHandler);
  slot = std::move(next);
}

void MUIEventManager::RemoveUIEventListener(enMUIEventID eventID, const OnUIEventHandler& onUIEventHandler) {
  const int index = SlotOf(eventID);
  if (index < 0 || !m_uiEventHandlerMap[index]) return;
  auto& slot = m_uiEventHandlerMap[index];
  auto next = std::make_shared<HandlerList>();
  bool found = false;
  for (const auto& h : *slot) {
    if (!found && h == onUIEventHandler) {
      found = true;
      continue;
    }
    next->push_back(h);
  }
  if (found) slot = std::move(next);
}

bool MUIEventManager::HasUIEventListener(enMUIEventID eventID) const {
  const int index = SlotOf(eventID);
  return index >= 0 && m_uiEventHandlerMap[index] != nullptr;
}

std::size_t MUIEventManager::handlerCount(enMUIEventID eventID) const {
  const int index = static_cast<int>(eventID);
  if (index < 0 || index >= kSlots || !m_uiEventHandlerMap[index]) return 0;
  return m_uiEventHandlerMap[index]->size();
}

MUIEvent& MUIEventManager::GetUIEvent() {
  for (auto& e : m_uiEvents)
    if (!e->m_inUse) return *e;
  m_uiEvents.push_back(std::make_unique<MUIEvent>());
  return *m_uiEvents.back();
}

std::size_t MUIEventManager::freeEventCount() const {
  std::size_t n = 0;
  for (const auto& e : m_uiEvents)
    if (!e->m_inUse) ++n;
  return n;
}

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
  uiEvent.m_inUse = true;
  const int index = SlotOf(uiEvent.m_eventID);
  if (index >= 0) {
    std::shared_ptr<const HandlerList> handlers = m_uiEventHandlerMap[index];
    if (handlers) {
      try {
        for (const auto& h : *handlers) h(uiEvent);
      } catch (const std::exception& ex) {
        platform::Log::Error(std::string("MUIEventManager: a handler failed: ") + ex.what());
      } catch (...) {
        platform::Log::Error("MUIEventManager: a handler failed");
      }
    }
  }
  uiEvent.Clear();
}

}  // namespace Quenbrook::Sdk::Event
