#pragma once
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"

namespace platform {

// The part of a quad that a fill shows, as a polygon in the unit square
// (0,0 lower-left, y up) that can be drawn as a fan from its first vertex.
// Origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90
// 0 lower-left, 1 upper-left, 2 upper-right, 3 lower-right corner; Radial180
// 0 bottom, 1 left, 2 top, 3 right edge; Radial360 0 bottom, 1 right, 2 top,
// 3 left. Clockwise runs as a clock hand does on screen.
class FillShape {
 public:
  // False when nothing shows (amount 0).
  static bool Polygon(FillMethod method, int origin, float amount, bool clockwise, std::vector<Vec2>& out);
};

}  // namespace platform
