#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Base of everything that lives in a scene. Objects are owned by the scene
// through shared pointers; everyone else holds a Ref, which reads as null once
// the object has been destroyed, so late work never touches a dead object.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int64_t instanceId() const { return id_; }
  // True once Destroy has taken effect (or was requested, for objects that are
  // still inside the frame that destroyed them).
  bool destroyed() const { return destroyed_; }
  bool destroyRequested() const { return destroyRequested_; }

 protected:
  friend class Scene;
  friend class GameObject;
  bool destroyed_ = false;
  bool destroyRequested_ = false;

 private:
  int64_t id_;
};

// A weak handle that is null once its object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {
    if (!p) return;
    if (auto owner = p->weak_from_this().lock()) {
      ptr_ = std::shared_ptr<T>(owner, p);
      raw_ = p;
    }
  }
  Ref(const std::shared_ptr<T>& p) : ptr_(p), raw_(p.get()) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  // Objects live and die on the main thread, so "not expired" is enough to trust the address; it
  // saves the atomic round trip of locking on every look.
  T* get() const {
    if (!raw_ || ptr_.expired() || raw_->destroyed()) return nullptr;
    return raw_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_.reset();
    raw_ = nullptr;
  }

 private:
  std::weak_ptr<T> ptr_;
  T* raw_ = nullptr;
};

}  // namespace platform
