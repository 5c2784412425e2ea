#pragma once
#include "platform/ui/RectTransform.h"

namespace platform {

// The sizes layout reads from an object: a LayoutElement's values, else a
// layout group's content, else a text's measured size, else the current rect.
class LayoutUtility {
 public:
  static float GetPreferredSize(const RectTransform& rt, int axis);
  static float GetMinSize(const RectTransform& rt, int axis);
  // True when the object takes part in its parent's layout.
  static bool TakesPartInLayout(const RectTransform& rt);
};

}  // namespace platform
