#pragma once
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

enum class PathType { Linear, CatmullRom };

// A path through points, read by travelled length so a tween along it keeps
// an even speed. Catmull-Rom passes through every point with a smooth bend.
class TweenPath {
 public:
  TweenPath() = default;
  TweenPath(std::vector<Vec3> points, PathType type);

  // u in [0, 1] of the length; clamped.
  Vec3 Evaluate(float u) const;
  float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
  const std::vector<Vec3>& points() const { return points_; }

 private:
  Vec3 Point(size_t segment, float t) const;

  std::vector<Vec3> points_;
  PathType type_ = PathType::Linear;
  std::vector<Vec3> samples_;
  std::vector<float> cumulative_;
};

}  // namespace platform
