/*
 * Resizes a RectTransform, axis by axis, to the minimum or preferred size of its content.
 * Construction and destruction keep the canvas's driver list in step with the fitter's lifetime.
 */
#include "platform/ui/ContentSizeFitter.h"

#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// Listed with the canvas, which re-runs every live fitter each frame.
ContentSizeFitter::ContentSizeFitter() { Canvas::AddLayoutDriver(this); }
ContentSizeFitter::~ContentSizeFitter() { Canvas::RemoveLayoutDriver(this); }

void ContentSizeFitter::Fit() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  // Width comes first, so the height is asked for with the new width already set.
  for (int axis = 0; axis < 2; ++axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) continue;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                          : LayoutUtility::GetPreferredSize(*rt, axis);
    Rect r = rt->rect();
    float current = axis == 0 ? r.width : r.height;
    // Differences within 0.0001 are left alone, as this runs each frame.
    if (std::fabs(current - size) > 1e-4f)
      rt->SetSizeWithCurrentAnchors(
          axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
  }
}

}  // namespace platform
