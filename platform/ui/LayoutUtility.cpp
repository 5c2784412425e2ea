/*
 * Answers what size an object wants and whether its parent's layout should count it.
 * GetPreferredSize tries its sources in order, skipping disabled components, and uses GetMinSize
 * as a floor under whichever one answers.
 */
#include "platform/ui/LayoutUtility.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"

namespace platform {

bool LayoutUtility::TakesPartInLayout(const RectTransform& rt) {
  if (!rt.gameObject().activeInHierarchy()) return false;
  auto* le = rt.gameObject().GetComponent<LayoutElement>();
  return !(le && le->enabled() && le->ignoreLayout);
}

float LayoutUtility::GetMinSize(const RectTransform& rt, int axis) {
  auto* le = rt.gameObject().GetComponent<LayoutElement>();
  if (le && le->enabled()) {
    float v = axis == 0 ? le->minWidth : le->minHeight;
    // Zero counts as a set value; only a negative one falls through.
    if (v >= 0) return v;
  }
  return 0;
}

float LayoutUtility::GetPreferredSize(const RectTransform& rt, int axis) {
  GameObject& go = rt.gameObject();
  float minSize = GetMinSize(rt, axis);
  if (auto* le = go.GetComponent<LayoutElement>(); le && le->enabled()) {
    float v = axis == 0 ? le->preferredWidth : le->preferredHeight;
    // A preferred width of 50 with a minimum of 80 gives 80.
    if (v >= 0) return std::max(v, minSize);
  }
  // A nested group measures its own children, which may bring the call back here one level down.
  if (auto* g = go.GetComponent<LayoutGroup>(); g && g->enabled())
    return std::max(g->PreferredSize(axis), minSize);
  if (auto* t = go.GetComponent<Text>(); t && t->enabled())
    return std::max(axis == 0 ? t->preferredWidth() : t->preferredHeight(), minSize);
  Rect r = rt.rect();
  return std::max(axis == 0 ? r.width : r.height, minSize);
}

}  // namespace platform
