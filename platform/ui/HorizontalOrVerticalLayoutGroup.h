#pragma once
#include "platform/ui/LayoutGroup.h"

namespace platform {

// Children in one row or column with `spacing` between them. With
// childControl on an axis the group sets the child's size there (its
// preferred size, grown to fill with childForceExpand); without it the
// child keeps its size and is aligned inside its slot.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  bool reverseArrangement = false;

  void ArrangeChildren() override;
  float PreferredSize(int axis) const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
  bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
  float ChildSize(const RectTransform& rt, int axis) const;

  bool vertical_;
};

}  // namespace platform
