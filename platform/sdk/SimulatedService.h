#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"

namespace platform {

class Engine;

// Base of the SDK stand-ins that answer later: work posted with a delay runs
// from the player loop (PollServices) on the main thread once that much time
// has passed on the chosen clock. The unscaled clock is the default, so an
// answer arrives even while the game has stopped its time, as a real
// service's would. Work posted while the queue is being run waits for the
// next frame.
class SimulatedService : public EngineSystem {
 public:
  enum class Clock { Unscaled, Game };

  SimulatedService() = default;
  ~SimulatedService() override;
  SimulatedService(const SimulatedService&) = delete;
  SimulatedService& operator=(const SimulatedService&) = delete;

  // Joins the engine's loop; leaving is automatic on destruction.
  virtual void Attach(Engine& engine);
  void PollServices(Engine& engine) override;
  size_t pendingCalls() const { return queue_.size(); }

 protected:
  void Post(double delaySeconds, std::function<void()> fn, Clock clock = Clock::Unscaled);
  // For subclasses that must not touch members after a callback destroyed them.
  std::weak_ptr<bool> aliveToken() const { return alive_; }
  Engine* engine() const { return engine_; }

 private:
  struct Call {
    Clock clock;
    double due;
    uint64_t seq;
    std::function<void()> fn;
  };
  std::vector<Call> queue_;
  uint64_t seq_ = 0;
  Engine* engine_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
