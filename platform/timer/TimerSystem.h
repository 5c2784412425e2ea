#pragma once
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"

namespace platform {

class Timer;

// Steps the timers in the loop's Advance stage. One per engine, created on
// first use and owned by it.
class TimerSystem final : public EngineSystem {
 public:
  static TimerSystem* Get();
  static TimerSystem* Find();

  int order() const override { return 200; }
  void Advance(Engine& engine) override;

  void Add(std::shared_ptr<Timer> timer);
  size_t ActiveCount() const;
  template <class Fn>
  void ForEach(Fn&& fn) {
    for (auto* list : {&timers_, &pending_})
      for (auto& t : std::vector<std::shared_ptr<Timer>>(*list)) fn(*t);
  }

 private:
  std::vector<std::shared_ptr<Timer>> timers_;
  std::vector<std::shared_ptr<Timer>> pending_;  // registered while stepping
  bool advancing_ = false;
};

}  // namespace platform
