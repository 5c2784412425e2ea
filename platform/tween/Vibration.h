#pragma once
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

// Offset tracks for shakes and punches: points an equal time apart, from 0
// back to 0. Shakes draw from the seeded Random, so a seeded run repeats.
class Vibration {
 public:
  // `vibrato` swings per second; `randomness` in degrees (0 swings back and
  // forth on one line, 180 goes anywhere); with `fadeOut` the swings shrink.
  static std::vector<Vec3> Shake(float duration, Vec2 strength, int vibrato, float randomness, bool fadeOut);
  // Out by `punch`, then back and forth shrinking; `elasticity` 0..1 is how far
  // each swing goes past the start.
  static std::vector<Vec3> Punch(Vec3 punch, float duration, int vibrato, float elasticity);
  // t in [0, 1] along the track.
  static Vec3 Sample(const std::vector<Vec3>& track, float t);
};

}  // namespace platform
