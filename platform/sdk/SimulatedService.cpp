#include "platform/sdk/SimulatedService.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace platform {

SimulatedService::~SimulatedService() {
  *alive_ = false;
  // The engine it joined may be gone already; the current one is alive, and
  // removing a system it does not have is harmless.
  if (Engine* e = Engine::Current()) e->RemoveSystem(this);
}

void SimulatedService::Attach(Engine& engine) {
  engine_ = &engine;
  engine.AddSystem(this);
}

namespace {
double Now(SimulatedService::Clock c) {
  return c == SimulatedService::Clock::Game ? Time::time() : Time::unscaledTime();
}
}  // namespace

void SimulatedService::Post(double delaySeconds, std::function<void()> fn, Clock clock) {
  queue_.push_back({clock, Now(clock) + std::max(0.0, delaySeconds), seq_++, std::move(fn)});
}

void SimulatedService::PollServices(Engine&) {
  std::vector<Call> due;
  std::erase_if(queue_, [&](Call& c) {
    if (c.due > Now(c.clock) + 1e-9) return false;
    due.push_back(std::move(c));
    return true;
  });
  // What fell due first runs first (the clocks may differ), then in posting order.
  auto overdue = [](const Call& c) { return Now(c.clock) - c.due; };
  std::sort(due.begin(), due.end(), [&](const Call& a, const Call& b) {
    const double oa = overdue(a), ob = overdue(b);
    return oa != ob ? oa > ob : a.seq < b.seq;
  });
  auto alive = alive_;
  for (auto& c : due) {
    try {
      if (c.fn) c.fn();
    } catch (...) {
      Log::Error("sdk: a callback failed");
    }
    if (!*alive) return;  // a callback destroyed this service
  }
}

}  // namespace platform
