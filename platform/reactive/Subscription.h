#pragma once
#include <functional>
#include <memory>

#include "platform/engine/Object.h"

namespace platform {

namespace detail {
// The live side of one subscription, shared by the source that calls the
// subscriber and the Subscription handle.
class SubscriptionState {
 public:
  bool disposed() const { return disposed_; }
  // True while the subscriber may be called; once its owner is gone it
  // disposes itself and answers false.
  bool Alive();
  void Dispose();
  // How the source lets go of the subscriber; runs at once when already disposed.
  void SetOnDispose(std::function<void()> fn);
  void TieTo(Ref<Object> owner);

 private:
  bool disposed_ = false;
  bool hasOwner_ = false;
  Ref<Object> owner_;
  std::function<void()> onDispose_;
};
}  // namespace detail

// A subscription to a reactive property or stream. Disposing it (or letting
// it go out of scope) stops the calls; AddTo hands it to an object instead,
// so it lasts until that object is destroyed.
//   hp.Subscribe([this](int v) { label->SetText(v); }).AddTo(this);
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::shared_ptr<detail::SubscriptionState> state) : state_(std::move(state)) {}
  Subscription(Subscription&& o) noexcept = default;
  Subscription& operator=(Subscription&& o) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Dispose(); }

  void Dispose();
  bool disposed() const { return !state_ || state_->disposed(); }
  // The subscriber is never called after `owner` is destroyed. This handle
  // is empty afterwards; a dead owner disposes the subscription at once.
  void AddTo(Object* owner);

 private:
  std::shared_ptr<detail::SubscriptionState> state_;
};

}  // namespace platform
