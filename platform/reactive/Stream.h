#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/reactive/Subscription.h"

namespace platform {

namespace detail {
// Calls a subscriber unless its subscription is over; a throw is logged.
template <class T>
void Deliver(const std::shared_ptr<SubscriptionState>& state, const std::function<void(const T&)>& fn,
             const T& v) {
  if (!state->Alive() || !fn) return;
  try {
    fn(v);
  } catch (const std::exception& e) {
    Log::Error(std::string("reactive: a subscriber failed: ") + e.what());
  } catch (...) {
    Log::Error("reactive: a subscriber failed");
  }
}
}  // namespace detail

// A stream of values that starts when subscribed (each subscription gets
// its own run of the source). Made by Observable and ReactiveProperty.
template <class T>
class Stream {
 public:
  using Observer = std::function<void(const T&)>;
  // Connects `observer` to the values for the subscription `state`; the
  // source stops when the state is disposed (through SetOnDispose).
  using Source =
      std::function<void(const std::shared_ptr<detail::SubscriptionState>& state, Observer observer)>;

  Stream() = default;
  explicit Stream(Source source) : source_(std::move(source)) {}

  Subscription Subscribe(std::function<void(const T&)> fn) const {
    auto state = std::make_shared<detail::SubscriptionState>();
    if (!source_) {
      Log::Error("reactive: subscribed to an empty stream");
      state->Dispose();
      return Subscription(state);
    }
    std::weak_ptr<detail::SubscriptionState> weak = state;
    source_(state, [weak, fn = std::move(fn)](const T& v) {
      if (auto s = weak.lock()) detail::Deliver(s, fn, v);
    });
    return Subscription(state);
  }

  // The first `n` values, then the subscription ends.
  Stream<T> Take(int n) const {
    auto src = source_;
    return Stream<T>([src, n](const std::shared_ptr<detail::SubscriptionState>& state, Observer next) {
      if (n <= 0 || !src) {
        state->Dispose();
        return;
      }
      auto count = std::make_shared<int>(0);
      std::weak_ptr<detail::SubscriptionState> weak = state;
      src(state, [weak, count, n, next = std::move(next)](const T& v) {
        if (*count >= n) return;
        ++*count;
        next(v);
        if (*count >= n)
          if (auto s = weak.lock()) s->Dispose();
      });
    });
  }

  Stream<T> Where(std::function<bool(const T&)> pred) const {
    auto src = source_;
    return Stream<T>([src, pred = std::move(pred)](const std::shared_ptr<detail::SubscriptionState>& state,
                                                   Observer next) {
      if (!src) return state->Dispose();
      src(state, [pred, next = std::move(next)](const T& v) {
        if (!pred || pred(v)) next(v);
      });
    });
  }

  template <class F, class U = std::decay_t<std::invoke_result_t<F&, const T&>>>
  Stream<U> Select(F fn) const {
    auto src = source_;
    return Stream<U>([src, fn = std::move(fn)](const std::shared_ptr<detail::SubscriptionState>& state,
                                               typename Stream<U>::Observer next) mutable {
      if (!src) return state->Dispose();
      src(state, [fn, next = std::move(next)](const T& v) mutable { next(fn(v)); });
    });
  }

 private:
  Source source_;
};

}  // namespace platform
