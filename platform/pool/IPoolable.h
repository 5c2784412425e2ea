#pragma once
#include <cstddef>

namespace platform {

// Implemented by components that want to hear when their pooled object is
// taken from or returned to its pool (class Coin : public Behaviour, public IPoolable).
class IPoolable {
 public:
  IPoolable() { ++live_; }
  IPoolable(const IPoolable&) { ++live_; }
  IPoolable& operator=(const IPoolable&) = default;
  virtual ~IPoolable() { --live_; }
  // After the object is placed and active again.
  virtual void OnSpawned() {}
  // Before the object is deactivated.
  virtual void OnDespawned() {}

  // How many exist: while there are none, a spawn or despawn has nobody to tell and skips the walk
  // over the copy's objects.
  static size_t LiveCount() { return live_; }

 private:
  static inline size_t live_ = 0;
};

}  // namespace platform
