#pragma once
#include <vector>

#include "platform/engine/Math.h"

namespace Plonq::Common {

// Curved icon paths. Despite the name the curve is a Catmull-Rom spline through the track points.
class BezierCurveCalc {
 public:
  // The track with one extra control point at each end, mirrored from its neighbour; a closed
  // track (first point equal to the last) wraps around instead. Tracks of fewer than two points
  // are returned unchanged.
  static std::vector<platform::Vec3> PathControlPointGenerator(const std::vector<platform::Vec3>& path);
  // The Catmull-Rom point at t in [0, 1] of the control points (at least four).
  static platform::Vec3 Interp(const std::vector<platform::Vec3>& pos, float t);
  // baseCount points per track point, from just after the start up to and including the end.
  static std::vector<platform::Vec3> GetTrackPoint(const std::vector<platform::Vec3>& track, int baseCount);
};

}  // namespace Plonq::Common
