/*
 * Places children one after another along a main axis and aligns or stretches them on the cross
 * axis. ChildSize supplies the lengths for both PreferredSize and ArrangeChildren, which keeps
 * measuring and placing consistent. The main axis is settled from the sum of all children, the
 * cross axis for each child alone.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace platform {

float HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& rt, int axis) const {
  if (Controls(axis)) return LayoutUtility::GetPreferredSize(rt, axis);
  Rect r = rt.rect();
  return axis == 0 ? r.width : r.height;
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
  auto kids = LayoutChildren();
  int main = vertical_ ? 1 : 0;
  float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
  float total = 0;
  for (auto* k : kids) {
    float s = ChildSize(*k, axis);
    // Lengths add up along the main axis; across it the largest child decides.
    total = axis == main ? total + s : std::max(total, s);
  }
  if (axis == main && kids.size() > 1) total += spacing * static_cast<float>(kids.size() - 1);
  return pad + total;
}

void HorizontalOrVerticalLayoutGroup::ArrangeChildren() {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  auto kids = LayoutChildren();
  if (reverseArrangement) std::reverse(kids.begin(), kids.end());
  if (kids.empty()) return;
  Rect r = self->rect();
  const int main = vertical_ ? 1 : 0, cross = 1 - main;
  const float mainStart = vertical_ ? padding.top : padding.left;
  const float mainAvail =
      (vertical_ ? r.height - padding.top - padding.bottom : r.width - padding.left - padding.right);
  const float crossStart = vertical_ ? padding.left : padding.top;
  const float crossAvail =
      (vertical_ ? r.width - padding.left - padding.right : r.height - padding.top - padding.bottom);
  const auto mainEdge = vertical_ ? RectTransform::Edge::Top : RectTransform::Edge::Left;
  const auto crossEdge = vertical_ ? RectTransform::Edge::Left : RectTransform::Edge::Top;

  std::vector<float> sizes;
  float total = spacing * static_cast<float>(kids.size() - 1);
  for (auto* k : kids) {
    sizes.push_back(ChildSize(*k, main));
    total += sizes.back();
  }
  float extra = mainAvail - total;
  float share = 0, pos = mainStart;
  // Spare room is either shared equally between slots or used to shift the whole run. When there
  // is none, children keep their sizes and run past the end.
  if (extra > 0) {
    if (Expands(main))
      share = extra / static_cast<float>(kids.size());
    else
      pos += extra * AlignmentOnAxis(main);
  }
  for (size_t i = 0; i < kids.size(); ++i) {
    RectTransform* k = kids[i];
    // With 300 available, two children of 100 and spacing 20, extra is 80 and each slot is 140. A
    // controlled child fills its slot; an uncontrolled one stays 100 and, if centred, sits 20 in.
    float slot = sizes[i] + share;
    float size = Controls(main) ? slot : sizes[i];
    k->SetInsetAndSizeFromParentEdge(mainEdge, pos + (slot - size) * AlignmentOnAxis(main), size);
    pos += slot + spacing;

    // Read after the main size is set, since a preferred size can depend on it, as a nested
    // flexible grid's height depends on its width.
    float c = ChildSize(*k, cross);
    if (Controls(cross)) c = Expands(cross) ? std::max(crossAvail, LayoutUtility::GetMinSize(*k, cross)) : c;
    k->SetInsetAndSizeFromParentEdge(crossEdge, crossStart + (crossAvail - c) * AlignmentOnAxis(cross), c);
  }
}

}  // namespace platform
