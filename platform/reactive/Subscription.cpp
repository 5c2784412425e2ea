/*
 * Ends a subscription once, whether its handle, its source or the death of its owner asks for it.
 * Handle and source share one state, and disposing that state runs the callback by which the
 * source lets go. AddTo ties the state to an object, has the system track it and empties the
 * handle, whose destructor would otherwise end the subscription.
 */
#include "platform/reactive/Subscription.h"

#include "platform/engine/Log.h"
#include "platform/reactive/ReactiveSystem.h"

namespace platform {

namespace detail {

bool SubscriptionState::Alive() {
  if (disposed_) return false;
  if (hasOwner_ && !owner_) {
    Dispose();
    return false;
  }
  return true;
}

void SubscriptionState::Dispose() {
  if (disposed_) return;
  // Set before the callback runs, so a nested Dispose returns at once.
  disposed_ = true;
  auto fn = std::move(onDispose_);
  onDispose_ = nullptr;
  if (fn) fn();
}

void SubscriptionState::SetOnDispose(std::function<void()> fn) {
  if (disposed_) {
    if (fn) fn();
    return;
  }
  onDispose_ = std::move(fn);
}

void SubscriptionState::TieTo(Ref<Object> owner) {
  owner_ = std::move(owner);
  hasOwner_ = true;
}

}  // namespace detail

Subscription& Subscription::operator=(Subscription&& o) noexcept {
  if (this != &o) {
    // The subscription held so far ends before the other one is taken over.
    Dispose();
    state_ = std::move(o.state_);
  }
  return *this;
}

void Subscription::Dispose() {
  if (!state_) return;
  auto s = std::move(state_);
  state_.reset();
  s->Dispose();
}

void Subscription::AddTo(Object* owner) {
  if (!state_) return;
  if (!owner) {
    Log::Warning("reactive: AddTo without an owner; the subscription stays with its handle");
    return;
  }
  Ref<Object> ref(owner);
  if (!ref || owner->destroyRequested()) {
    Log::Warning("reactive: AddTo a destroyed or loose object; the subscription is disposed");
    Dispose();
    return;
  }
  state_->TieTo(ref);
  // The source keeps the state; the system lets it go as soon as the owner dies.
  if (auto* sys = ReactiveSystem::Get()) sys->Track(state_);
  state_.reset();
}

}  // namespace platform
