/*
 * Delivers events synchronously to the handlers registered for an id. The id overloads take an
 * event object from the pool, fill it and pass it to DispatchEvent(M_Event&), which marks it in
 * use, walks the slot's list and clears it. SlotOf guards the slot array for adding, removing,
 * asking and dispatching.
 */
#include "helpers/event/M_EventManager.h"

#include <exception>

#include "platform/engine/Log.h"

namespace Zorvy::Helper::Event {
M_EventManager::OnEventHandler::OnEventHandler(void (*fn)(M_Event&)) : free_(fn) {
  if (fn) fn_ = fn;
}

M_EventManager::OnEventHandler::OnEventHandler(const void* target, std::string key, Fn fn)
    : target_(target), key_(std::move(key)), fn_(std::move(fn)) {}

bool M_EventManager::OnEventHandler::operator==(const OnEventHandler& o) const {
  // The callables cannot be compared, so identity rests on target, function, key and
  // member-pointer bytes.
  if (target_ != o.target_ || free_ != o.free_ || key_ != o.key_ || method_ != o.method_) return false;
  if (type_ == o.type_) return true;
  // Type descriptions are compared by value, since one type may have more than one type_info
  // object.
  return type_ && o.type_ && *type_ == *o.type_;
}

std::optional<int> M_EventManager::SlotOf(M_EventID id, const char* what) {
  const int index = static_cast<int>(id);
  // Ids 0 to 6 have slots; MAX_Tag (7) and ChangeTime (8) are refused.
  if (index >= 0 && index < kSlotCount) return index;
  platform::Log::Warning(std::string("M_EventManager: ") + what + " refused: event id " + M_EventIDName(id) +
                         " has no handler slot");
  return std::nullopt;
}

void M_EventManager::AddEventListener(M_EventID eventID, const OnEventHandler& onUIEventHandler) {
  auto index = SlotOf(eventID, "AddEventListener");
  // Handlers of destroyed objects are dropped on the way.
  if (index) m_EventHandlerMap.Add(*index, onUIEventHandler, [](const OnEventHandler& h) { return h.alive(); });
}

void M_EventManager::RemoveEventListener(M_EventID eventID, const OnEventHandler& onUIEventHandler) {
  if (auto index = SlotOf(eventID, "RemoveEventListener")) m_EventHandlerMap.Remove(*index, onUIEventHandler);
}

bool M_EventManager::HasUIEventListener(M_EventID eventID) const {
  auto index = SlotOf(eventID, "HasUIEventListener");
  return index && m_EventHandlerMap.Has(*index);
}

size_t M_EventManager::handlerCount(M_EventID eventID) const {
  // Checks the range itself rather than through SlotOf, so asking about an id without a slot logs
  // nothing.
  const int index = static_cast<int>(eventID);
  return index >= 0 && index < kSlotCount ? m_EventHandlerMap.Count(index) : 0;
}

// The object is not marked in use here; until it is dispatched, another call may return the same
// one.
M_Event& M_EventManager::GetEvent() { return m_Events.Take(); }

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
  // Marked before any handler runs, so a nested dispatch takes a different object from the pool.
  Event.m_inUse = true;
  if (auto index = SlotOf(Event.m_eventID, "DispatchEvent")) {
    // This pointer keeps the starting list alive: a handler added meanwhile waits for the next
    // dispatch, and one removed meanwhile is still called in this one.
    if (auto handlers = m_EventHandlerMap.Get(*index)) {
      for (const auto& h : *handlers) {
        // Tested right before each call, because an earlier handler may have destroyed this one's
        // target.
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
  // Also reached after a refused id or a failed handler, so the object returns to the pool.
  Event.Clear();
}

}  // namespace Zorvy::Helper::Event
