#pragma once
#include <memory>

namespace Zorvy::Helper::Event {

// Lazy single instance of T, made on first use with T's parameterless
// constructor. T may keep that constructor private by befriending
// M_Singleton<T>. Main thread only: creation takes no lock.
template <class T>
class M_Singleton {
 public:
  static T& Instance() {
    if (!_instance) Create();
    return *_instance;
  }

  static void Create() {
    if (_instance) return;
    _instance = std::shared_ptr<T>(new T());
  }

  // Drops the instance; the next Instance() makes a fresh one. Whoever still
  // runs inside the old one keeps it alive through its own shared handle.
  static void Destroy() { _instance.reset(); }

  // The current instance as a shared handle (null before first use).
  static std::shared_ptr<T> Shared() { return _instance; }

 protected:
  M_Singleton() = default;

 private:
  static inline std::shared_ptr<T> _instance;
};

}  // namespace Zorvy::Helper::Event

namespace Plonq {
template <class T>
using M_Singleton = Zorvy::Helper::Event::M_Singleton<T>;
}  // namespace Plonq
