#include "platform/timer/TimerSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/timer/Timer.h"

namespace platform {

TimerSystem* TimerSystem::Find() {
  Engine* e = Engine::Current();
  return e ? e->FindSystem<TimerSystem>() : nullptr;
}

TimerSystem* TimerSystem::Get() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  if (auto* s = e->FindSystem<TimerSystem>()) return s;
  return static_cast<TimerSystem*>(e->AdoptSystem(std::make_unique<TimerSystem>()));
}

void TimerSystem::Add(std::shared_ptr<Timer> timer) {
  if (timer) (advancing_ ? pending_ : timers_).push_back(std::move(timer));
}

void TimerSystem::Advance(Engine&) {
  advancing_ = true;
  const double dt = Time::deltaTime(), realDt = Time::unscaledDeltaTime();
  const int64_t frame = Time::frameCount();
  // Actions may cancel timers (a flag, swept below) or register new ones (kept in pending_ until
  // then), so the list keeps its shape while it is walked and needs no copy.
  for (size_t i = 0, n = timers_.size(); i < n; ++i) {
    Timer& t = *timers_[i];
    t.Tick(t.usesRealTime() ? realDt : dt, frame);
  }
  advancing_ = false;
  std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return t->isDone(); });
  for (auto& t : pending_) timers_.push_back(std::move(t));
  pending_.clear();
}

size_t TimerSystem::ActiveCount() const {
  size_t n = 0;
  for (auto* list : {&timers_, &pending_})
    for (auto& t : *list)
      if (!t->isDone()) ++n;
  return n;
}

}  // namespace platform
