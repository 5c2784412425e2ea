#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"

namespace platform {

namespace detail {
class SubscriptionState;
}

// Drives the timed streams (intervals, one-shot timers, every-frame) in the
// loop's Advance stage and disposes subscriptions whose owner died. One per
// engine, created on first use and owned by it.
class ReactiveSystem final : public EngineSystem {
 public:
  static ReactiveSystem* Get();

  int order() const override { return 300; }
  void Advance(Engine& engine) override;

  // Emits 0, 1, 2, ... every `period` seconds (every frame when
  // `everyFrame`); one-shot sources stop after the first value.
  void AddSource(const std::shared_ptr<detail::SubscriptionState>& state, double period, bool realTime,
                 bool repeat, bool everyFrame, std::function<void(int64_t)> emit);
  void Track(const std::shared_ptr<detail::SubscriptionState>& state);
  size_t sourceCount() const { return sources_.size(); }

 private:
  struct Source {
    std::shared_ptr<detail::SubscriptionState> state;
    double period = 0, elapsed = 0;
    bool realTime = false, repeat = true, everyFrame = false, removed = false;
    int64_t count = 0;
    int64_t registeredFrame = 0;
    std::function<void(int64_t)> emit;
  };
  std::vector<std::shared_ptr<Source>> sources_;
  std::vector<std::weak_ptr<detail::SubscriptionState>> tracked_;
};

}  // namespace platform
