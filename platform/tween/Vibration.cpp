/*
 * Builds lists of offsets for shakes and punches and reads them back by linear blending. Both
 * builders take their swing count n from Swings and put a zero at each end, giving n + 2 points,
 * so Sample starts and ends at rest.
 */
#include "platform/tween/Vibration.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Random.h"

namespace platform {
namespace {
int Swings(float duration, int vibrato) {
  float n = std::max(0.0f, duration) * std::max(0, vibrato);
  // 0.5 seconds at vibrato 10 gives 5 swings. The minimum of 1 keeps the builders' divisions by n
  // valid.
  return std::clamp(static_cast<int>(std::lround(n)), 1, 1000);
}
}  // namespace

std::vector<Vec3> Vibration::Shake(float duration, Vec2 strength, int vibrato, float randomness,
                                   bool fadeOut) {
  const int n = Swings(duration, vibrato);
  const float spread = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 90.0f;
  std::vector<Vec3> track{{0, 0, 0}};
  float angle = Random::Range(0.0f, 360.0f);
  for (int i = 0; i < n; ++i) {
    float size = fadeOut ? static_cast<float>(n - i) / n : 1.0f;
    float r = angle * kDeg2Rad;
    track.push_back({std::cos(r) * strength.x * size, std::sin(r) * strength.y * size, 0});
    angle += 180.0f + Random::Range(-spread, spread);
  }
  track.push_back({0, 0, 0});
  return track;
}

std::vector<Vec3> Vibration::Punch(Vec3 punch, float duration, int vibrato, float elasticity) {
  const int n = Swings(duration, vibrato);
  const float el = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
  std::vector<Vec3> track{{0, 0, 0}};
  for (int i = 0; i < n; ++i) {
    float size = static_cast<float>(n - i) / n;
    // Even swings go out, odd ones come back scaled by el: n = 4 and el = 0.5 give factors 1,
    // -0.375, 0.5, -0.125.
    track.push_back(punch * (size * (i % 2 == 0 ? 1.0f : -el)));
  }
  track.push_back({0, 0, 0});
  return track;
}

Vec3 Vibration::Sample(const std::vector<Vec3>& track, float t) {
  if (track.empty()) return {};
  if (track.size() == 1) return track.front();
  float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(track.size() - 1);
  // At t = 1, x is the last index; the cap keeps i + 1 in range and the blend lands fully on the
  // last point.
  size_t i = std::min(static_cast<size_t>(x), track.size() - 2);
  return Vec3::Lerp(track[i], track[i + 1], x - static_cast<float>(i));
}

}  // namespace platform
