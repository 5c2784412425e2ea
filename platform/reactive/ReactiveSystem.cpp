/*
 * Turns frame time into numbered ticks for timed streams and sweeps out subscriptions that have
 * ended. AddSource wires a state's dispose callback to a removed flag on its source; Advance walks
 * a copy of the list, emits what is due and then erases the finished entries. Disposal during a
 * frame thus only marks a source, and the list shrinks after the walk.
 */
#include "platform/reactive/ReactiveSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/reactive/Subscription.h"

namespace platform {
namespace {
// Absorbs rounding in summed frame times: ten steps of 0.1 add up to just under 1 and still reach
// a period of 1.
constexpr double kEps = 1e-6;
constexpr int kMaxCatchUp = 100;
}  // namespace

ReactiveSystem* ReactiveSystem::Get() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  if (auto* s = e->FindSystem<ReactiveSystem>()) return s;
  return static_cast<ReactiveSystem*>(e->AdoptSystem(std::make_unique<ReactiveSystem>()));
}

void ReactiveSystem::AddSource(const std::shared_ptr<detail::SubscriptionState>& state, double period,
                               bool realTime, bool repeat, bool everyFrame,
                               std::function<void(int64_t)> emit) {
  auto src = std::make_shared<Source>();
  src->state = state;
  src->period = std::max(0.0, period);
  src->realTime = realTime;
  src->repeat = repeat;
  src->everyFrame = everyFrame;
  src->registeredFrame = Time::frameCount();
  src->emit = std::move(emit);
  // Weak, because the source holds the state and the state holds this callback; a strong pointer
  // would form a cycle.
  std::weak_ptr<Source> weak = src;
  sources_.push_back(src);
  state->SetOnDispose([weak] {
    if (auto s = weak.lock()) s->removed = true;
  });
}

void ReactiveSystem::Track(const std::shared_ptr<detail::SubscriptionState>& state) {
  tracked_.push_back(state);
}

void ReactiveSystem::Advance(Engine&) {
  const double dt = Time::deltaTime(), realDt = Time::unscaledDeltaTime();
  const int64_t frame = Time::frameCount();
  // A snapshot: a subscriber may subscribe or dispose while it is called.
  auto list = sources_;
  for (auto& src : list) {
    if (src->removed || !src->state->Alive()) continue;
    if (src->registeredFrame == frame) continue;  // its time starts after the frame it was made in
    if (src->everyFrame) {
      src->emit(src->count++);
      continue;
    }
    src->elapsed += src->realTime ? realDt : dt;
    // At most 100 values go out per source and frame, and the rest stays in elapsed: with period
    // 0.01, a 2 s frame emits 100 and carries about 1 s over.
    for (int n = 0; n < kMaxCatchUp && !src->removed && src->elapsed + kEps >= src->period; ++n) {
      src->elapsed = src->period > 0 ? std::max(0.0, src->elapsed - src->period) : 0.0;
      src->emit(src->count++);
      if (!src->repeat) src->state->Dispose();
      // A zero period is due at every check, so without this a repeating source would emit 100
      // times a frame.
      if (src->period <= 0) break;
    }
  }
  std::erase_if(sources_,
                [](const std::shared_ptr<Source>& s) { return s->removed || s->state->disposed(); });
  std::erase_if(tracked_, [](const std::weak_ptr<detail::SubscriptionState>& w) {
    auto s = w.lock();
    return !s || !s->Alive();
  });
}

}  // namespace platform
