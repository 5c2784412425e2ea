#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/event/EventArguments.h"
#include "platform/tasks/Task.h"

namespace Corlane::Event {

// A listener's callback. Callbacks are compared by identity, so keep the pointer that was registered
// to unregister it; MakeListener / MakeAsyncListener wrap a plain function.
using SyncCallback = std::shared_ptr<const std::function<void(const EventArguments&)>>;
using AsyncCallback = std::shared_ptr<const std::function<platform::Task<void>(const EventArguments&)>>;
inline SyncCallback MakeListener(std::function<void(const EventArguments&)> fn) {
  return std::make_shared<const std::function<void(const EventArguments&)>>(std::move(fn));
}
inline AsyncCallback MakeAsyncListener(std::function<platform::Task<void>(const EventArguments&)> fn) {
  return std::make_shared<const std::function<platform::Task<void>(const EventArguments&)>>(std::move(fn));
}

// One named dispatcher: listeners by string key, a plain family called one after another and an
// asynchronous family awaited together. Owners are matched by identity (the object's address), so an
// owner-less registration is never dropped along with somebody else's.
class EventDispathcer {
 public:
  struct EventInfo {
    const void* target = nullptr;
    SyncCallback OnSyncEvent;
    AsyncCallback OnAsyncEvent;
    std::string eventKey;
  };
  using EntryPtr = std::shared_ptr<EventInfo>;
  struct EventInfoList {
    std::vector<EntryPtr> list;
  };

  explicit EventDispathcer(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }

  void RegisterEvent(const std::string& eventKey, SyncCallback onRecieve, const void* target = nullptr);
  // Every callback of the key, in registration order, on a snapshot: listeners added meanwhile wait
  // for the next publish, listeners removed meanwhile are still called. A listener that throws is
  // logged and loses that registration; the others still run and the publisher sees nothing.
  void PublishEvent(const std::string& eventKey, std::shared_ptr<Arguments::Array> parameters);
  // Removes the first registration of that callback under the key.
  void UnregisterEvent(const std::string& eventKey, const SyncCallback& onRecieve);
  // Removes every plain registration of the owner; a null owner removes nothing.
  void UnregisterEvent(const void* target);

  void RegisterAsyncEvent(const std::string& eventKey, AsyncCallback onRecieve, const void* target = nullptr);
  // Calls every asynchronous listener at once (a listener that throws there is logged and removed),
  // and gives one task that runs all of their tasks side by side and ends when all have ended; a
  // failure of one reaches whoever awaits it. The listeners' tasks run when the result is awaited or
  // run.
  platform::Task<void> PublishAsyncEvent(const std::string& eventKey,
                                         std::shared_ptr<Arguments::Array> parameters);
  void UnregisterAsyncEvent(const std::string& eventKey, const AsyncCallback& onRecieve);
  void UnregisterAsyncEvent(const void* target);

  // Drops both families; the dispatcher is not used again.
  void Destroy();

  // Registrations of a key (both families when asked), for checks and tools.
  size_t Count(const std::string& eventKey) const;
  size_t AsyncCount(const std::string& eventKey) const;
  size_t TotalCount() const;

 private:
  using Table = std::map<std::string, EventInfoList>;
  static void Add(Table& table, EntryPtr entry);
  static void RemoveOwner(Table& table, const void* target);
  static void RemoveEntry(Table& table, const std::string& key, const EntryPtr& entry);

  Table _eventDics;
  Table _asyncEventDics;
  std::string name_;
};

}  // namespace Corlane::Event
