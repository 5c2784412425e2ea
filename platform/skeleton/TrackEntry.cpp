/*
 * Turns track time into a position within one pass: 2.5 s in a 1 s loop gives 0.5, without looping
 * 1.
 */
#include "platform/skeleton/TrackEntry.h"

#include <algorithm>
#include <cmath>

namespace platform {

float TrackEntry::animationTime() const {
  if (duration <= 0) return 0;
  if (loop) return std::fmod(trackTime, duration);
  return std::min(trackTime, duration);
}

}  // namespace platform
