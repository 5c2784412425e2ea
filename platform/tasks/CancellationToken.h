#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// Read side of a cancellation: waits given a token end their task when it is
// cancelled. A default token is never cancelled.
class CancellationToken {
 public:
  CancellationToken() = default;

  bool IsCancellationRequested() const { return state_ && state_->cancelled; }
  bool CanBeCanceled() const { return state_ != nullptr; }

  // `fn` runs once on cancellation (at once when already cancelled, then 0 is
  // returned). The id unregisters it.
  int Register(std::function<void()> fn) const;
  void Unregister(int id) const;

 private:
  friend class CancellationTokenSource;
  struct State {
    bool cancelled = false;
    int nextId = 1;
    std::vector<std::pair<int, std::function<void()>>> callbacks;
  };
  explicit CancellationToken(std::shared_ptr<State> s) : state_(std::move(s)) {}
  static void Cancel(State& s);

  std::shared_ptr<State> state_;
};

}  // namespace platform
