#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace Plonq {

// A multicast callback list. Handlers run in the order they were added; a
// handler may add or remove handlers (itself included) while the list runs:
// removed ones that have not run yet are skipped, added ones wait for the
// next Invoke. A handler that throws is caught so the rest still run.
template <class... Args>
class Delegate {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = int;

  // The id to remove the handler with; 0 (nothing added) for an empty one.
  Id Add(Handler h) {
    if (!h) return 0;
    const Id id = next_++;
    handlers_.emplace_back(id, std::move(h));
    return id;
  }
  void Remove(Id id) {
    std::erase_if(handlers_, [id](const auto& p) { return p.first == id; });
  }
  void Clear() { handlers_.clear(); }
  bool Contains(Id id) const {
    return std::any_of(handlers_.begin(), handlers_.end(), [id](const auto& p) { return p.first == id; });
  }
  size_t count() const { return handlers_.size(); }
  bool empty() const { return handlers_.empty(); }

  // The ids of the handlers in the list now, in order.
  std::vector<Id> Ids() const {
    std::vector<Id> out;
    for (const auto& p : handlers_) out.push_back(p.first);
    return out;
  }

  void Invoke(Args... args) { Run(nullptr, args...); }
  // Only the handlers among `ids` that are still in the list.
  void InvokeOnly(const std::vector<Id>& ids, Args... args) { Run(&ids, args...); }

 private:
  void Run(const std::vector<Id>* only, Args... args) {
    const auto snapshot = handlers_;
    for (const auto& [id, h] : snapshot) {
      if (!Contains(id)) continue;
      if (only && std::find(only->begin(), only->end(), id) == only->end()) continue;
      try {
        h(args...);
      } catch (...) {
        // A failing caller must not keep the others from hearing the event.
        platform::Log::Error("a delegate handler failed; the others still run");
      }
    }
  }

  std::vector<std::pair<Id, Handler>> handlers_;
  Id next_ = 1;
};

}  // namespace Plonq
