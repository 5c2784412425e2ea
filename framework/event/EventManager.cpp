/*
 * Routes each registration, removal and publish to a dispatcher found by name, all through the one
 * _dispatchers map. Hold does the lookup and creates what is missing. Removal by owner visits the
 * existing dispatchers instead, since one owner may have registered on several.
 */
#include "framework/event/EventManager.h"

#include "framework/utils/CollectionExtensions.h"
#include "framework/utils/PDebug.h"

namespace Corlane::Event {

// Sets only the name; the default dispatcher itself is created when it is first looked up.
EventManager::EventManager() : DefaultDispatcherName("Default") {}

std::shared_ptr<EventDispathcer> EventManager::Hold(const std::string& dispatcherName) {
  const std::string& name = dispatcherName.empty() ? DefaultDispatcherName : dispatcherName;
  // Indexing inserts a null slot for a new name, which the next line fills. An empty name and
  // "Default" reach the same slot.
  auto& slot = _dispatchers[name];
  if (!slot) slot = std::make_shared<EventDispathcer>(name);
  return slot;
}

// The reference stays valid while other dispatchers are added, but not past DestroyDispacther for
// this name unless a shared pointer is held elsewhere.
EventDispathcer& EventManager::GetDispatcher(const std::string& dispatcherName) {
  return *Hold(dispatcherName);
}

// Borrowed pointers in name order; the map keeps ownership, so don't store them across a
// DestroyDispacther.
std::vector<EventDispathcer*> EventManager::GetDispatchers() {
  std::vector<EventDispathcer*> out;
  for (auto& [name, d] : _dispatchers) out.push_back(d.get());
  return out;
}

void EventManager::DestroyDispacther(const std::string& dispatcherName) {
  auto it = _dispatchers.find(dispatcherName);
  if (it == _dispatchers.end()) return;
  // A publish in progress may still hold the dispatcher after the erase, so its tables are emptied
  // here rather than left to the destructor. A later lookup of the name starts a new, empty one.
  it->second->Destroy();
  _dispatchers.erase(it);
}

void EventManager::RegisterEvent(const std::string& key, SyncCallback callback, const void* target,
                                 const std::string& dispatcherName) {
  GetDispatcher(dispatcherName).RegisterEvent(key, std::move(callback), target);
}
void EventManager::RegisterEvent(const std::vector<std::string>& keys, SyncCallback callback,
                                 const void* target, const std::string& dispatcherName) {
  auto& d = GetDispatcher(dispatcherName);
  // The callback is copied, not moved, so every key shares one pointer and that pointer
  // unregisters each of them. A key listed twice is registered twice.
  for (const auto& key : keys) d.RegisterEvent(key, callback, target);
}
void EventManager::UnregisterEvent(const std::string& key, const SyncCallback& callback,
                                   const std::string& dispatcherName) {
  GetDispatcher(dispatcherName).UnregisterEvent(key, callback);
}

void EventManager::UnregisterAllEvents(const void* target) {
  for (auto* d : GetDispatchers()) {
    // Caught per dispatcher, so a failure in one does not keep the owner registered in the rest.
    try {
      d->UnregisterEvent(target);
    } catch (...) {
      PDebug::LogError("{0}:{1}", d->Name(), CollectionExtensions::ExceptionText(std::current_exception()));
    }
  }
}

void EventManager::RegisterAsyncEvent(const std::string& key, AsyncCallback callback, const void* target,
                                      const std::string& dispatcherName) {
  GetDispatcher(dispatcherName).RegisterAsyncEvent(key, std::move(callback), target);
}
void EventManager::RegisterAsyncEvent(const std::vector<std::string>& keys, AsyncCallback callback,
                                      const void* target, const std::string& dispatcherName) {
  auto& d = GetDispatcher(dispatcherName);
  for (const auto& key : keys) d.RegisterAsyncEvent(key, callback, target);
}
void EventManager::UnregisterAsyncEvent(const std::string& key, const AsyncCallback& callback,
                                        const std::string& dispatcherName) {
  GetDispatcher(dispatcherName).UnregisterAsyncEvent(key, callback);
}

void EventManager::UnregisterAllAsyncEvents(const void* target) {
  for (auto* d : GetDispatchers()) {
    try {
      d->UnregisterAsyncEvent(target);
    } catch (...) {
      PDebug::LogError("{0}:{1}", d->Name(), CollectionExtensions::ExceptionText(std::current_exception()));
    }
  }
}

// An owner can have both plain and asynchronous listeners, and these sit in separate tables.
void EventManager::UnregisterAll(const void* target) {
  UnregisterAllEvents(target);
  UnregisterAllAsyncEvents(target);
}

// Reaches only the default dispatcher; listeners registered under another name need
// PublishEventOn.
void EventManager::PublishEvent(const std::string& key, Values objects) {
  PublishEventOn(DefaultDispatcherName, key, std::move(objects));
}
platform::Task<void> EventManager::PublishAsyncEvent(const std::string& key, Values objects) {
  return PublishAsyncEventOn(DefaultDispatcherName, key, std::move(objects));
}
void EventManager::PublishEventOn(const std::string& dispatcherName, const std::string& key, Values objects) {
  // A shared copy rather than GetDispatcher's reference, because the publish still uses the
  // dispatcher's name and tables after a listener has run.
  auto held = Hold(dispatcherName);
  held->PublishEvent(key, std::move(objects));
}
platform::Task<void> EventManager::PublishAsyncEventOn(const std::string& dispatcherName,
                                                       const std::string& key, Values objects) {
  // Held only during this call, by whose end the listeners have been called; the returned task is
  // built from their tasks, not from the dispatcher.
  auto held = Hold(dispatcherName);
  return held->PublishAsyncEvent(key, std::move(objects));
}

}  // namespace Corlane::Event
