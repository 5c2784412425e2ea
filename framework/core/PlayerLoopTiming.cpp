/*
 * Turns a timing into a single wait: FixedUpdate waits for a fixed step, and the other values wait
 * for the next frame.
 */
#include "framework/core/PlayerLoopTiming.h"

namespace Corlane {

platform::detail::WaitAwaiter YieldAt(PlayerLoopTiming timing, platform::CancellationToken token) {
  if (timing == PlayerLoopTiming::FixedUpdate)
    return platform::detail::WaitAwaiter(platform::detail::WaitOf(platform::RoutineWait::Kind::FixedStep),
                                         std::move(token));
  return platform::Tasks::NextFrame(std::move(token));
}

}  // namespace Corlane
