#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ManagerBase.h"
#include "framework/event/EventDispathcer.h"

namespace Corlane::Event {

// The named event dispatchers. A dispatcher comes into being on its first lookup (also a lookup to
// publish or unregister) and lives until DestroyDispacther; an empty name means "Default".
class EventManager : public ManagerBase<EventManager> {
 public:
  using Values = std::shared_ptr<Arguments::Array>;

  void Initialize() override {}

  EventDispathcer& Default() { return GetDispatcher(DefaultDispatcherName); }
  EventDispathcer& GetDispatcher(const std::string& dispatcherName);
  std::vector<EventDispathcer*> GetDispatchers();
  // Only a dispatcher of exactly that name; an empty name is not the default here.
  void DestroyDispacther(const std::string& dispatcherName);

  void RegisterEvent(const std::string& key, SyncCallback callback, const void* target = nullptr,
                     const std::string& dispatcherName = "");
  void RegisterEvent(const std::vector<std::string>& keys, SyncCallback callback,
                     const void* target = nullptr, const std::string& dispatcherName = "");
  void UnregisterEvent(const std::string& key, const SyncCallback& callback,
                       const std::string& dispatcherName = "");
  void UnregisterAllEvents(const void* target);

  void RegisterAsyncEvent(const std::string& key, AsyncCallback callback, const void* target = nullptr,
                          const std::string& dispatcherName = "");
  void RegisterAsyncEvent(const std::vector<std::string>& keys, AsyncCallback callback,
                          const void* target = nullptr, const std::string& dispatcherName = "");
  void UnregisterAsyncEvent(const std::string& key, const AsyncCallback& callback,
                            const std::string& dispatcherName = "");
  void UnregisterAllAsyncEvents(const void* target);

  void UnregisterAll(const void* target);

  void PublishEvent(const std::string& key, Values objects);
  platform::Task<void> PublishAsyncEvent(const std::string& key, Values objects);
  void PublishEventOn(const std::string& dispatcherName, const std::string& key, Values objects);
  platform::Task<void> PublishAsyncEventOn(const std::string& dispatcherName, const std::string& key,
                                           Values objects);

  const std::string DefaultDispatcherName;

 private:
  EventManager();
  template <class>
  friend struct Corlane::ManagerConstructor;

  // Shared, so a dispatcher destroyed by one of its own listeners outlives that publish.
  std::map<std::string, std::shared_ptr<EventDispathcer>> _dispatchers;
  std::shared_ptr<EventDispathcer> Hold(const std::string& dispatcherName);
};

}  // namespace Corlane::Event
