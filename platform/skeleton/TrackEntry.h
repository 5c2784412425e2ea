#pragma once
#include <string>

#include "platform/ui/UiEvent.h"

namespace platform {

// One animation playing (or queued) on a track of a SkeletonState.
struct TrackEntry {
  int trackIndex = 0;
  std::string animation;
  bool loop = false;
  float duration = 1;  // one pass, seconds
  // Queued: the previous entry's track time at which this one takes over.
  // Current: seconds still to wait before the track time advances.
  float delay = 0;
  float trackTime = 0;
  float timeScale = 1;
  int completions = 0;
  bool started = false;
  bool ended = false;

  UiEvent<TrackEntry&> onStart;
  UiEvent<TrackEntry&> onComplete;  // at the end of each pass
  UiEvent<TrackEntry&> onEnd;       // replaced or cleared

  bool IsComplete() const { return completions > 0; }
  // Seconds into the current pass.
  float animationTime() const;
};

}  // namespace platform
