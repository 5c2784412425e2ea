#pragma once
#include "platform/tasks/Tasks.h"

namespace Corlane {

// The points of a frame at which a framework wait looks again. Our player loop resumes waits at two
// places only: inside the fixed steps and in the routine stage after them, so every point but
// FixedUpdate lands in the routine stage of the next frame.
enum class PlayerLoopTiming {
  Initialization,
  EarlyUpdate,
  FixedUpdate,
  PreUpdate,
  Update,
  PreLateUpdate,
  PostLateUpdate
};

// One step of waiting at `timing`.
platform::detail::WaitAwaiter YieldAt(PlayerLoopTiming timing, platform::CancellationToken token = {});

}  // namespace Corlane
