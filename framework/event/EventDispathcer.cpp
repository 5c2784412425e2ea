/*
 * Keeps listeners in two separate tables, one plain and one asynchronous, each mapping an event
 * key to its registrations in order. Registering wraps the callback in a shared EventInfo and
 * appends it. Publishing walks a copy of the key's list, so a callback may register or unregister
 * while it runs. A listener that throws when called is logged and taken out of the live table.
 */
#include "framework/event/EventDispathcer.h"

#include <algorithm>

#include "framework/utils/CollectionExtensions.h"
#include "framework/utils/PDebug.h"
#include "platform/tasks/Tasks.h"

namespace Corlane::Event {

void EventDispathcer::Add(Table& table, EntryPtr entry) {
  // Copied first, because the move on the next line leaves entry null.
  const std::string key = entry->eventKey;
  table[key].list.push_back(std::move(entry));
}

void EventDispathcer::RemoveOwner(Table& table, const void* target) {
  // Owner-less entries store a null target, so matching null would remove all of them.
  if (!target) return;
  for (auto& [key, infos] : table)
    std::erase_if(infos.list, [target](const EntryPtr& e) { return !e || e->target == target; });
}

// Matches the registration itself, not its callback: if one callback is registered twice, only the
// entry that threw goes. Finding nothing is normal, as the listener may have unregistered itself
// before throwing.
void EventDispathcer::RemoveEntry(Table& table, const std::string& key, const EntryPtr& entry) {
  auto it = table.find(key);
  if (it == table.end()) return;
  auto& list = it->second.list;
  auto pos = std::find(list.begin(), list.end(), entry);
  if (pos != list.end()) list.erase(pos);
}

void EventDispathcer::RegisterEvent(const std::string& eventKey, SyncCallback onRecieve, const void* target) {
  auto entry = std::make_shared<EventInfo>();
  entry->target = target;
  entry->OnSyncEvent = std::move(onRecieve);
  entry->eventKey = eventKey;
  Add(_eventDics, std::move(entry));
}

void EventDispathcer::PublishEvent(const std::string& eventKey,
                                   std::shared_ptr<Arguments::Array> parameters) {
  auto it = _eventDics.find(eventKey);
  if (it == _eventDics.end()) return;
  // The copied pointers keep each entry alive and the loop valid while the live list changes. With
  // listeners A and B, if A unregisters B, B is still called this time and skipped from the next
  // publish on.
  const std::vector<EntryPtr> snapshot = it->second.list;
  for (const auto& entry : snapshot) {
    // Skips a null pointer as well as a pointer to an empty function, which would throw when
    // called and so lose its registration.
    if (!entry->OnSyncEvent || !*entry->OnSyncEvent) continue;
    try {
      (*entry->OnSyncEvent)(EventArguments(name_, eventKey, parameters));
    } catch (...) {
      PDebug::LogError(CollectionExtensions::ExceptionText(std::current_exception()));
      RemoveEntry(_eventDics, eventKey, entry);
    }
  }
}

void EventDispathcer::UnregisterEvent(const std::string& eventKey, const SyncCallback& onRecieve) {
  auto it = _eventDics.find(eventKey);
  if (it == _eventDics.end() || !onRecieve) return;
  auto& list = it->second.list;
  // Compares pointers, so wrapping the same function again with MakeListener gives a callback that
  // matches nothing here.
  auto pos =
      std::find_if(list.begin(), list.end(), [&](const EntryPtr& e) { return e->OnSyncEvent == onRecieve; });
  if (pos != list.end()) list.erase(pos);
}

void EventDispathcer::UnregisterEvent(const void* target) { RemoveOwner(_eventDics, target); }

void EventDispathcer::RegisterAsyncEvent(const std::string& eventKey, AsyncCallback onRecieve,
                                         const void* target) {
  auto entry = std::make_shared<EventInfo>();
  entry->target = target;
  entry->OnAsyncEvent = std::move(onRecieve);
  entry->eventKey = eventKey;
  Add(_asyncEventDics, std::move(entry));
}

// A plain function, not a coroutine, so the listeners are called before it returns. The catch
// covers only what a listener throws while being called; a failure inside its task surfaces when
// the result is awaited. With three listeners, one throwing at the call, two tasks are joined.
platform::Task<void> EventDispathcer::PublishAsyncEvent(const std::string& eventKey,
                                                        std::shared_ptr<Arguments::Array> parameters) {
  std::vector<platform::Task<void>> started;
  auto it = _asyncEventDics.find(eventKey);
  if (it != _asyncEventDics.end()) {
    const std::vector<EntryPtr> snapshot = it->second.list;
    for (const auto& entry : snapshot) {
      if (!entry->OnAsyncEvent || !*entry->OnAsyncEvent) continue;
      try {
        started.push_back((*entry->OnAsyncEvent)(EventArguments(name_, eventKey, parameters)));
      } catch (...) {
        PDebug::LogError(CollectionExtensions::ExceptionText(std::current_exception()));
        RemoveEntry(_asyncEventDics, eventKey, entry);
      }
    }
  }
  // An empty set ends at once.
  return platform::Tasks::WhenAll(std::move(started));
}

void EventDispathcer::UnregisterAsyncEvent(const std::string& eventKey, const AsyncCallback& onRecieve) {
  auto it = _asyncEventDics.find(eventKey);
  if (it == _asyncEventDics.end() || !onRecieve) return;
  auto& list = it->second.list;
  auto pos =
      std::find_if(list.begin(), list.end(), [&](const EntryPtr& e) { return e->OnAsyncEvent == onRecieve; });
  if (pos != list.end()) list.erase(pos);
}

void EventDispathcer::UnregisterAsyncEvent(const void* target) { RemoveOwner(_asyncEventDics, target); }

void EventDispathcer::Destroy() {
  _eventDics.clear();
  _asyncEventDics.clear();
}

size_t EventDispathcer::Count(const std::string& eventKey) const {
  // Uses find, since indexing would add an empty list for an unknown key.
  auto it = _eventDics.find(eventKey);
  return it == _eventDics.end() ? 0 : it->second.list.size();
}
size_t EventDispathcer::AsyncCount(const std::string& eventKey) const {
  auto it = _asyncEventDics.find(eventKey);
  return it == _asyncEventDics.end() ? 0 : it->second.list.size();
}
size_t EventDispathcer::TotalCount() const {
  size_t n = 0;
  for (const auto& [k, l] : _eventDics) n += l.list.size();
  for (const auto& [k, l] : _asyncEventDics) n += l.list.size();
  return n;
}

}  // namespace Corlane::Event
