/*
 * Turns control points into a polyline with the running length stored at each vertex, then answers
 * a fraction of the total length by finding the piece that holds it. The constructor does all the
 * sampling through Point; Evaluate reads only samples_ and cumulative_, which must match index for
 * index.
 */
#include "platform/tween/TweenPath.h"

#include <algorithm>

namespace platform {
namespace {
constexpr int kSamplesPerCurve = 24;
}

TweenPath::TweenPath(std::vector<Vec3> points, PathType type) : points_(std::move(points)), type_(type) {
  if (points_.empty()) return;
  samples_.push_back(points_.front());
  cumulative_.push_back(0);
  const int perSegment = type_ == PathType::CatmullRom ? kSamplesPerCurve : 1;
  // k starts at 1 because a segment's first point is already the last sample. Three Catmull-Rom
  // points give 1 + 2 * 24 = 49 samples.
  for (size_t seg = 0; seg + 1 < points_.size(); ++seg)
    for (int k = 1; k <= perSegment; ++k) {
      Vec3 p = Point(seg, static_cast<float>(k) / perSegment);
      cumulative_.push_back(cumulative_.back() + Vec3::Distance(samples_.back(), p));
      samples_.push_back(p);
    }
}

Vec3 TweenPath::Point(size_t seg, float t) const {
  const Vec3& p1 = points_[seg];
  const Vec3& p2 = points_[seg + 1];
  if (type_ == PathType::Linear) return Vec3::Lerp(p1, p2, t);
  // Ends are mirrored so the curve starts and stops heading along its first and last legs.
  Vec3 p0 = seg > 0 ? points_[seg - 1] : p1 * 2 - p2;
  Vec3 p3 = seg + 2 < points_.size() ? points_[seg + 2] : p2 * 2 - p1;
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
         0.5f;
}

Vec3 TweenPath::Evaluate(float u) const {
  if (samples_.empty()) return {};
  float total = length();
  // Without length there is nothing to divide by, so the path holds its first sample until u
  // reaches 1.
  if (total <= 1e-9f || samples_.size() == 1) return u < 1 ? samples_.front() : samples_.back();
  float want = std::clamp(u, 0.0f, 1.0f) * total;
  // With lengths 0, 2, 6 and u = 0.5, want is 3, the search stops at 6, and f = (3 - 2) / (6 - 2)
  // = 0.25.
  auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), want);
  if (it == cumulative_.begin()) return samples_.front();
  if (it == cumulative_.end()) return samples_.back();
  size_t i = static_cast<size_t>(it - cumulative_.begin());
  float a = cumulative_[i - 1], b = cumulative_[i];
  float f = b > a ? (want - a) / (b - a) : 0.0f;
  return Vec3::Lerp(samples_[i - 1], samples_[i], f);
}

}  // namespace platform
