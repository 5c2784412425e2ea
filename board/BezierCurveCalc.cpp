/*
 * Turns a few track points into a dense list of points along a smooth curve. GetTrackPoint pads
 * the track at both ends and samples Interp at equal steps of t. The padding is needed because a
 * segment is shaped by four points but runs only between the middle two.
 */
#include "board/BezierCurveCalc.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace Plonq::Common {
using platform::Vec3;

namespace {
bool Same(Vec3 a, Vec3 b) { return a == b; }
}  // namespace

std::vector<Vec3> BezierCurveCalc::PathControlPointGenerator(const std::vector<Vec3>& path) {
  const size_t n = path.size();
  if (n < 2) return path;
  std::vector<Vec3> out;
  out.reserve(n + 2);
  out.push_back(path[0] + (path[0] - path[1]));
  out.insert(out.end(), path.begin(), path.end());
  out.push_back(path[n - 1] + (path[n - 1] - path[n - 2]));
  // For a track A B C A the control points become C A B C A B.
  if (Same(out[1], out[n]) && n >= 3) {
    // A closed track: continue through the loop instead of mirroring.
    out[0] = out[n - 1];
    out[n + 1] = out[2];
  }
  return out;
}

Vec3 BezierCurveCalc::Interp(const std::vector<Vec3>& pos, float t) {
  if (pos.size() < 4) {
    platform::Log::Warning("BezierCurveCalc: a curve needs four control points");
    return pos.empty() ? Vec3{} : pos.back();
  }
  const int s = static_cast<int>(pos.size()) - 3;
  // Six control points make three segments: t = 0.5 gives segment 1 at u = 0.5. At t = 1 the clamp
  // keeps segment 2 with u = 1, which lands on the last track point.
  const int k = std::clamp(static_cast<int>(std::floor(t * s)), 0, s - 1);
  const float u = t * s - k;
  const Vec3 a = pos[k], b = pos[k + 1], c = pos[k + 2], d = pos[k + 3];
  const Vec3 cubic = (b * 3.f - c * 3.f + d - a) * (u * u * u);
  const Vec3 square = (a * 2.f - b * 5.f + c * 4.f - d) * (u * u);
  const Vec3 linear = (c - a) * u;
  return (cubic + square + linear + b * 2.f) * 0.5f;
}

std::vector<Vec3> BezierCurveCalc::GetTrackPoint(const std::vector<Vec3>& track, int baseCount) {
  if (track.size() < 2 || baseCount <= 0) return track;
  const int total = baseCount * static_cast<int>(track.size());
  const std::vector<Vec3> control = PathControlPointGenerator(track);
  std::vector<Vec3> out;
  out.reserve(total);
  for (int i = 1; i <= total; ++i) out.push_back(Interp(control, static_cast<float>(i) / total));
  return out;
}

}  // namespace Plonq::Common
