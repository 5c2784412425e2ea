#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "helpers/singleton/TypeName.h"

namespace Singleton {

// One shared T for the whole process, made on first use with T's public
// parameterless constructor. Creation is locked, so two threads asking at
// once get the same object; the lock is not held while the caller uses it.
template <class T>
class PlainSingleton {
 public:
  static T& Instance() {
    std::lock_guard<std::mutex> guard(CreationLock());
    S_name = "Singleton" + FullTypeName<T>();
    if (!_instance) _instance = std::make_unique<T>();
    return *_instance;
  }

  // Names T's creation lock; set on every read of Instance.
  static inline std::string S_name;

 protected:
  PlainSingleton() = default;

 private:
  static std::mutex& CreationLock() {
    static std::mutex lock;
    return lock;
  }
  static inline std::unique_ptr<T> _instance;
};

}  // namespace Singleton
