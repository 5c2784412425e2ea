#pragma once
#include <memory>

namespace Quenbrook::Sdk::Event {

// A lazily made single instance of T. T may keep its parameterless constructor private by
// befriending Singleton<T>. No lock: the first use must come from the main thread.
template <class T>
class Singleton {
 public:
  static T& Instance() {
    if (!_instance) Create();
    return *_instance;
  }
  static void Create() {
    if (!_instance) _instance.reset(new T());
  }
  static bool Exists() { return _instance != nullptr; }
  // Forgets the instance; the next Instance() makes a new one.
  static void Destroy() { _instance.reset(); }

 protected:
  Singleton() = default;

 private:
  static inline std::unique_ptr<T> _instance;
};

}  // namespace Quenbrook::Sdk::Event
