/*
 * Turns a fill setting into the polygon of the unit square that stays visible. Straight fills and
 * full amounts give a rectangle, while radial ones hand a pivot and an angle range to Radial,
 * which follows the square's outline with Exit. Points run counter-clockwise, and a radial result
 * starts with its pivot, so a fan from there covers the shape even past 180 degrees.
 */
#include "platform/render/FillShape.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
// Where a ray from `p` (inside or on the unit square) leaves it.
Vec2 Exit(Vec2 p, float degrees) {
  Vec2 d{std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)};
  float t = 2.0f;  // the square's diagonal is shorter
  // A direction nearly parallel to an axis skips that axis. At 90 degrees the float cosine is a
  // tiny negative number, and from p.x = 0 it would give t = 0 and return the pivot itself.
  if (std::fabs(d.x) > 1e-6f) t = std::min(t, ((d.x > 0 ? 1.0f : 0.0f) - p.x) / d.x);
  if (std::fabs(d.y) > 1e-6f) t = std::min(t, ((d.y > 0 ? 1.0f : 0.0f) - p.y) / d.y);
  t = std::max(t, 0.0f);
  return {std::clamp(p.x + d.x * t, 0.0f, 1.0f), std::clamp(p.y + d.y * t, 0.0f, 1.0f)};
}

// With pivot (0,0), lo 0 and hi 67.5, the corner (1,1) at 45 degrees lies inside the sweep, so the
// result is (0,0), (1,0), (1,1) and about (0.41,1).
void Radial(Vec2 pivot, float lo, float hi, std::vector<Vec2>& out) {
  out.push_back(pivot);
  out.push_back(Exit(pivot, lo));
  // Corners strictly inside the sweep, in counter-clockwise order.
  float corners[4];
  int n = 0;
  for (Vec2 c : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
    Vec2 v = c - pivot;
    if (v.sqrLength() < 1e-10f) continue;
    float a = std::atan2(v.y, v.x) * kRad2Deg;
    while (a <= lo) a += 360;
    while (a > lo + 360) a -= 360;
    if (a < hi) corners[n++] = a;
  }
  std::sort(corners, corners + n);
  for (int i = 0; i < n; ++i) out.push_back(Exit(pivot, corners[i]));
  out.push_back(Exit(pivot, hi));
}
}  // namespace

bool FillShape::Polygon(FillMethod method, int origin, float amount, bool clockwise, std::vector<Vec2>& out) {
  out.clear();
  if (!(amount > 0)) return false;  // NaN shows nothing too
  // C++'s % keeps the sign, so the added 4 is what turns -1 into 3, a valid table index.
  origin = ((origin % 4) + 4) % 4;
  if (method == FillMethod::None || amount >= 1) {
    out = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    return true;
  }
  const float a = amount;
  switch (method) {
    case FillMethod::Horizontal: {
      float x0 = origin == 1 ? 1 - a : 0, x1 = origin == 1 ? 1 : a;
      out = {{x0, 0}, {x1, 0}, {x1, 1}, {x0, 1}};
      return true;
    }
    case FillMethod::Vertical: {
      float y0 = origin == 1 ? 1 - a : 0, y1 = origin == 1 ? 1 : a;
      out = {{0, y0}, {1, y0}, {1, y1}, {0, y1}};
      return true;
    }
    case FillMethod::Radial90: {
      static const Vec2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      static const float ccwStart[4] = {0, -90, 180, 90};
      float lo = clockwise ? ccwStart[origin] + 90 - 90 * a : ccwStart[origin];
      Radial(pivots[origin], lo, lo + 90 * a, out);
      return true;
    }
    case FillMethod::Radial180: {
      static const Vec2 pivots[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static const float ccwStart[4] = {0, -90, 180, 90};
      float lo = clockwise ? ccwStart[origin] + 180 - 180 * a : ccwStart[origin];
      Radial(pivots[origin], lo, lo + 180 * a, out);
      return true;
    }
    case FillMethod::Radial360: {
      static const float startAngle[4] = {-90, 0, 90, 180};  // bottom, right, top, left
      // A clockwise fill ends at the start angle: a quarter from the bottom gives lo -180 and hi
      // -90, the lower-left quarter.
      float lo = clockwise ? startAngle[origin] - 360 * a : startAngle[origin];
      Radial({0.5f, 0.5f}, lo, lo + 360 * a, out);
      return true;
    }
    case FillMethod::None:
      break;
  }
  return false;
}

}  // namespace platform
