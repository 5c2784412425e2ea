#pragma once
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace platform {

// A small multicast event for UI callbacks (button clicks, value changes).
// Listeners may add or remove listeners while it is invoked: an invocation
// works on the list as it was when it started. A failing listener is logged
// and the others still run.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener fn) {
    if (!fn) return 0;
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& [id, fn] : copy) {
      // Skip listeners removed by an earlier listener of this same call.
      bool live = false;
      for (auto& l : listeners_)
        if (l.first == id) live = true;
      if (!live) continue;
      try {
        fn(args...);
      } catch (const std::exception& e) {
        Log::Error(std::string("UI event listener failed: ") + e.what());
      } catch (...) {
        Log::Error("UI event listener failed");
      }
    }
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

}  // namespace platform
