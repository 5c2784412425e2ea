#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/reactive/Stream.h"
#include "platform/reactive/Subscription.h"

namespace platform {

// A value that tells its subscribers when it changes. Subscribe delivers the
// current value at once, then every distinct change (compared with ==).
//   ReactiveProperty<int> coins{0};
//   coins.Subscribe([this](int c) { label->SetText(std::to_string(c)); }).AddTo(this);
//   coins = 5;  // delivered; coins = 5 again is not
template <class T>
class ReactiveProperty {
 public:
  ReactiveProperty() requires std::default_initializable<T> : core_(std::make_shared<Core>(T{})) {}
  explicit ReactiveProperty(T value) : core_(std::make_shared<Core>(std::move(value))) {}
  ReactiveProperty(ReactiveProperty&&) noexcept = default;
  ReactiveProperty& operator=(ReactiveProperty&&) noexcept = default;
  ReactiveProperty(const ReactiveProperty&) = delete;
  ReactiveProperty& operator=(const ReactiveProperty&) = delete;

  const T& Value() const { return core_->value; }
  void SetValue(T value) {
    if (value == core_->value) return;
    core_->value = std::move(value);
    Notify(core_);
  }
  ReactiveProperty& operator=(T value) {
    SetValue(std::move(value));
    return *this;
  }
  // Tells every subscriber even when the value did not change.
  void SetValueAndForceNotify(T value) {
    core_->value = std::move(value);
    Notify(core_);
  }

  Subscription Subscribe(std::function<void(const T&)> fn) {
    auto state = std::make_shared<detail::SubscriptionState>();
    Attach(core_, state, std::move(fn));
    return Subscription(state);
  }

  // The property as a stream (current value first), for Where, Select, Take.
  Stream<T> AsStream() const {
    std::weak_ptr<Core> weak = core_;
    return Stream<T>(
        [weak](const std::shared_ptr<detail::SubscriptionState>& state, typename Stream<T>::Observer next) {
          auto core = weak.lock();
          if (!core) return state->Dispose();
          Attach(core, state, std::move(next));
        });
  }

  size_t subscriberCount() const {
    size_t n = 0;
    for (auto& e : core_->entries)
      if (!e.state->disposed()) ++n;
    return n;
  }

 private:
  struct Entry {
    std::shared_ptr<detail::SubscriptionState> state;
    std::function<void(const T&)> fn;
  };
  struct Core {
    explicit Core(T v) : value(std::move(v)) {}
    T value;
    std::vector<Entry> entries;
    uint64_t version = 0;
  };

  static void Attach(const std::shared_ptr<Core>& core,
                     const std::shared_ptr<detail::SubscriptionState>& state,
                     std::function<void(const T&)> fn) {
    core->entries.push_back({state, fn});
    std::weak_ptr<Core> weak = core;
    detail::SubscriptionState* key = state.get();
    state->SetOnDispose([weak, key] {
      if (auto c = weak.lock())
        std::erase_if(c->entries, [key](const Entry& e) { return e.state.get() == key; });
    });
    T now = core->value;  // a copy: the subscriber may change the property
    detail::Deliver(state, fn, now);
  }

  static void Notify(const std::shared_ptr<Core>& core) {
    const uint64_t version = ++core->version;
    const T now = core->value;
    // A snapshot: subscribers may subscribe, dispose or set the value.
    auto entries = core->entries;
    for (auto& e : entries) {
      // A subscriber set a newer value: that notification already reached everyone.
      if (core->version != version) return;
      detail::Deliver(e.state, e.fn, now);
    }
  }

  std::shared_ptr<Core> core_;
};

}  // namespace platform
