/*
 * Builds each timed stream as a deferred recipe: the factories only fix the timing flags, and the
 * lambda in Timed later registers the subscription with the engine's ReactiveSystem.
 */
#include "platform/reactive/Observable.h"

#include <cmath>

#include "platform/reactive/ReactiveSystem.h"

namespace platform {
namespace {

Stream<int64_t> Timed(double period, bool realTime, bool repeat, bool everyFrame) {
  return Stream<int64_t>(
      [=](const std::shared_ptr<detail::SubscriptionState>& state, Stream<int64_t>::Observer next) {
        // Looked up when the lambda runs, so a stream can be built before the engine exists.
        ReactiveSystem* sys = ReactiveSystem::Get();
        if (!sys) {
          Log::Error("reactive: no engine is running; the timed stream never emits");
          state->Dispose();
          return;
        }
        sys->AddSource(state, period, realTime, repeat, everyFrame,
                       [next = std::move(next)](int64_t i) { next(i); });
      });
}

// Negative, NaN and infinite inputs all become 0: -2 gives 0, 0.5 stays 0.5.
double Seconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.0; }

}  // namespace

Stream<int64_t> Observable::Interval(float seconds, bool realTime) {
  return Timed(Seconds(seconds), realTime, true, false);
}
Stream<int64_t> Observable::Timer(float seconds, bool realTime) {
  return Timed(Seconds(seconds), realTime, false, false);
}
Stream<int64_t> Observable::EveryUpdate() { return Timed(0, true, true, true); }

}  // namespace platform
