/*
 * Turns a running clock into a position on a path. Update and Goto only set the clock, and Apply
 * derives the position from it afresh, so a jump or a changed time scale leaves no drift.
 */
#include "board/PathTween.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace Plonq {

void PathTween::Awake() {
  path_ = platform::TweenPath(points, pathType);
  Apply();
}

void PathTween::Update() {
  elapsed_ += static_cast<double>(platform::Time::deltaTime()) * timeScale;
  Apply();
}

void PathTween::Goto(double seconds) {
  elapsed_ = seconds;
  Apply();
}

void PathTween::Apply() {
  if (points.empty()) return;
  if (points.size() == 1 || duration <= 0) {
    transform().setLocalPosition(points.front());
    return;
  }
  const double d = duration;
  // Whole passes done; u is the share of the current one. With duration 8, 10 seconds give pass 1
  // and u 0.25, or 0.75 on a yoyo path.
  double pass = std::floor(elapsed_ / d);
  double u = (elapsed_ - pass * d) / d;
  if (loops >= 0 && pass >= loops) {
    pass = loops - 1;
    u = 1;
  }
  // Every other pass runs backwards.
  if (yoyo && static_cast<int64_t>(pass) % 2 != 0) u = 1 - u;
  transform().setLocalPosition(path_.Evaluate(static_cast<float>(u)));
}

}  // namespace Plonq
