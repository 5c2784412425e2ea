#include "helpers/event/M_EventManager.h"

#include <exception>

#include "platform/engine/Log.h"

namespace Zorvy::Helper::Event {
namespace {

// Seeds every slot at its first add; it does nothing.
const M_EventManager::OnEventHandler& EmptyHandler() {
  static const M_EventManager::OnEventHandler empty;
  return empty;
}

}  // namespace

M_EventManager::OnEventHandler::OnEventHandler(void (*fn)(M_Event&)) : free_(fn) {
  if (fn) fn_ = fn;
}

M_EventManager::OnEventHandler::OnEventHandler(const void* target, std::string key, Fn fn)
    : target_(target), key_(std::move(key)), fn_(std::move(fn)) {}

bool M_EventManager::OnEventHandler::operator==(const OnEventHandler& o) const {
  if (target_ != o.target_ || free_ != o.free_ || key_ != o.key_ || method_ != o.method_) return false;
  if (type_ == o.type_) return true;
  return type_ && o.type_ && *type_ == *o.type_;
}

std::optional<int> M_EventManager::SlotOf(M_EventID id, const char* what) {
  const int index = static_cast<int>(id);
  if (index >= 0 && index < kSlotCount) return index;
  platform::Log::Warning(std::string("M_EventManager: ") + what + " refused: event id " + M_EventIDName(id) +
                         " has no handler slot");
  return std::nullopt;
}

void M_EventManager::AddEventListener(M_EventID eventID, const OnEventHandler& onUIEventHandler) {
  auto index = SlotOf(eventID, "AddEventListener");
  if (!index) return;
  auto& slot = m_EventHandlerMap[*index];
  auto next = std::make_shared<HandlerList>();
  if (slot) {
    next->reserve(slot->size() + 1);
    // Handlers of destroyed objects are dropped on the way.
    for (const auto& h : *slot)
      if (!(h == onUIEventHandler) && h.alive()) next->push_back(h);
  } else {
    next->push_back(EmptyHandler());
  }
  next->push_back(onUIEventHandler);
  slot = std::move(next);
}

void M_EventManager::RemoveEventListener(M_EventID eventID, const OnEventHandler& onUIEventHandler) {
  auto index = SlotOf(eventID, "RemoveEventListener");
  if (!index) return;
  auto& slot = m_EventHandlerMap[*index];
  if (!slot) return;
  auto next = std::make_shared<HandlerList>();
  next->reserve(slot->size());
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

bool M_EventManager::HasUIEventListener(M_EventID eventID) const {
  auto index = SlotOf(eventID, "HasUIEventListener");
  return index && m_EventHandlerMap[*index] != nullptr;
}

size_t M_EventManager::handlerCount(M_EventID eventID) const {
  const int index = static_cast<int>(eventID);
  if (index < 0 || index >= kSlotCount || !m_EventHandlerMap[index]) return 0;
  return m_EventHandlerMap[index]->size();
}

M_Event& M_EventManager::GetEvent() {
  for (auto& e : m_Events)
    if (!e->m_inUse) return *e;
  m_Events.push_back(std::make_unique<M_Event>());
  return *m_Events.back();
}

size_t M_EventManager::freeEventCount() const {
  size_t n = 0;
  for (const auto& e : m_Events)
    if (!e->m_inUse) ++n;
  return n;
}

void M_EventManager::DispatchEvent(M_EventID eventID) {
  M_Event& e = GetEvent();
  e.m_eventID = eventID;
  DispatchEvent(e);
}

void M_EventManager::DispatchEvent(M_EventID eventID, std::shared_ptr<M_EventParams> par) {
  M_Event& e = GetEvent();
  e.m_eventID = eventID;
  e.m_eventParams = std::move(par);
  DispatchEvent(e);
}

void M_EventManager::DispatchEvent(M_EventID eventID, const M_EventParams& par) {
  DispatchEvent(eventID, std::make_shared<M_EventParams>(par));
}

void M_EventManager::DispatchEvent(M_Event& Event) {
  // A handler may drop the singleton; the bus (and its pool) stay until we are done.
  auto keepAlive = weak_from_this().lock();
  Event.m_inUse = true;
  if (auto index = SlotOf(Event.m_eventID, "DispatchEvent")) {
    std::shared_ptr<const HandlerList> handlers = m_EventHandlerMap[*index];
    if (handlers) {
      for (const auto& h : *handlers) {
        if (!h.alive()) continue;
        try {
          h(Event);
        } catch (const std::exception& ex) {
          platform::Log::Error("M_EventManager: a handler of " + M_EventIDName(Event.m_eventID) +
                               " failed: " + ex.what());
        } catch (...) {
          platform::Log::Error("M_EventManager: a handler of " + M_EventIDName(Event.m_eventID) +
                               " failed with an unknown error");
        }
      }
    }
  }
  Event.Clear();
}

}  // namespace Zorvy::Helper::Event
