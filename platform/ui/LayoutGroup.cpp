#include "platform/ui/LayoutGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// Listed with the canvas, which re-runs every live group each frame.
LayoutGroup::LayoutGroup() { Canvas::AddLayoutDriver(this); }
LayoutGroup::~LayoutGroup() { Canvas::RemoveLayoutDriver(this); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* ch : transform().children()) {
    auto* rt = ch->gameObject().GetComponent<RectTransform>();
    if (rt && LayoutUtility::TakesPartInLayout(*rt)) out.push_back(rt);
  }
  return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  int i = static_cast<int>(childAlignment);
  if (axis == 0) return (i % 3) * 0.5f;  // left, centre, right
  return (i / 3) * 0.5f;                 // upper, middle, lower (from the top)
}

}  // namespace platform
