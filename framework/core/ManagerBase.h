#pragma once
#include "framework/core/IManager.h"

namespace Corlane {

// Builds managers through their private parameterless constructor; each manager befriends it.
template <class T>
struct ManagerConstructor;

// Base of every manager. Constructing one publishes it as the static Instance of T (the last one
// constructed wins), which is where the facade finds it. A manager whose class derives from an
// abstract manager base registers under that base. The instance is cleared again when that object
// goes, so Instance never points at a dead manager (also when a constructor throws half way).
template <class T>
class ManagerBase : public IManager {
 public:
  // Null before any is constructed, and when the object published is not a T.
  static T* Instance() { return dynamic_cast<T*>(owner_); }

  ManagerBase(const ManagerBase&) = delete;
  ManagerBase& operator=(const ManagerBase&) = delete;
  ~ManagerBase() override {
    if (owner_ == this) owner_ = nullptr;
  }
  void Initialize() override = 0;

 protected:
  ManagerBase() { owner_ = this; }

 private:
  // The last one constructed. Kept as the base and cast on reading, because the object is not a T
  // yet while this constructor runs.
  static inline ManagerBase* owner_ = nullptr;
};

}  // namespace Corlane
