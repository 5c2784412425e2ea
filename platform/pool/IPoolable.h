#pragma once

namespace platform {

// Implemented by components that want to hear when their pooled object is
// taken from or returned to its pool (class Coin : public Behaviour, public IPoolable).
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  // After the object is placed and active again.
  virtual void OnSpawned() {}
  // Before the object is deactivated.
  virtual void OnDespawned() {}
};

}  // namespace platform
