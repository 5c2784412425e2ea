#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace platform {

// The platform services of this process (preference store, HTTP client, SDK
// stand-ins, ...), set up by app/ or the test harness before the scene wakes.
// Game code asks for a service by type; a test puts its own in first.
class Context {
 public:
  template <class T>
  static T* Get() {
    auto it = map().find(std::type_index(typeid(T)));
    return it == map().end() ? nullptr : static_cast<T*>(it->second.get());
  }
  // Takes ownership; replaces (and destroys) an earlier service of that type.
  template <class T>
  static T* Set(std::unique_ptr<T> service) {
    T* raw = service.get();
    map()[std::type_index(typeid(T))] = std::shared_ptr<void>(std::move(service));
    return raw;
  }
  template <class T>
  static void Remove() {
    map().erase(std::type_index(typeid(T)));
  }
  static void Clear();

 private:
  static std::unordered_map<std::type_index, std::shared_ptr<void>>& map();
};

}  // namespace platform
