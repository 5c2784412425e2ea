#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace platform {

// The platform services of this process (preference store, HTTP client, SDK
// stand-ins, ...), set up by app/ or the test harness before the scene wakes.
// Game code asks for a service by type; a test puts its own in first.
class Context {
 public:
  // Each type asks for its slot once; after that a lookup is an index, not a hash of the type's name
  // (the player state asks for the store on every write).
  template <class T>
  static T* Get() {
    static const size_t slot = SlotOf(std::type_index(typeid(T)));
    return static_cast<T*>(slot < kSlots ? slots()[slot] : Find(std::type_index(typeid(T))));
  }
  // Takes ownership; replaces (and destroys) an earlier service of that type.
  template <class T>
  static T* Set(std::unique_ptr<T> service) {
    T* raw = service.get();
    Put(std::type_index(typeid(T)), raw, std::shared_ptr<void>(std::move(service)));
    return raw;
  }
  template <class T>
  static void Remove() {
    Drop(std::type_index(typeid(T)));
  }
  static void Clear();

 private:
  // The slot of a type, the same for every caller of the process (also across libraries, which
  // may each hold their own copy of Get's static).
  static size_t SlotOf(std::type_index type);
  // A fixed table, so a lookup on another thread never reads one being moved; the few types past
  // it are looked up in the map.
  static constexpr size_t kSlots = 256;
  static std::array<void*, kSlots>& slots();
  static void* Find(std::type_index type);
  static void Put(std::type_index type, void* raw, std::shared_ptr<void> owned);
  static void Drop(std::type_index type);
  static std::unordered_map<std::type_index, std::shared_ptr<void>>& map();
};

}  // namespace platform
