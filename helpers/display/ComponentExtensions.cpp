/*
 * Reads and writes single rectangle fields of a transform, chosen by an enum, and forces a layout
 * pass on one object or its whole subtree. An object without a RectTransform gets a warning and a
 * default value, or no change; the operation's name is passed in so that the warning can tell
 * which call it was.
 */
#include "helpers/display/ComponentExtensions.h"

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace Plonq {
namespace {

using platform::RectTransform;
using platform::Transform;

// Adds a parent before its descendants, the order that Rebuild depends on. The starting object is
// taken even when inactive, but an inactive child is left out with everything below it.
void CollectRects(Transform& t, std::vector<RectTransform*>& out) {
  if (auto* rt = t.gameObject().GetComponent<RectTransform>()) out.push_back(rt);
  for (Transform* child : t.children())
    if (child->gameObject().activeSelf()) CollectRects(*child, out);
}

void LayOut(RectTransform& rt) {
  rt.Apply(false);
  auto& go = rt.gameObject();
  // The fitter runs before the group, so the children are arranged after any change the fitter
  // makes to this rectangle.
  if (auto* fitter = go.GetComponent<platform::ContentSizeFitter>(); fitter && fitter->enabled())
    fitter->Fit();
  if (auto* group = go.GetComponent<platform::LayoutGroup>(); group && group->enabled())
    group->ArrangeChildren();
}

}  // namespace

void ComponentExtensions::LogNull(const char* op) {
  platform::Log::Warning(std::string("ComponentExtensions.") + op + ": no component given");
}

RectTransform* ComponentExtensions::RectOf(Transform& t) {
  return t.gameObject().GetComponent<RectTransform>();
}

platform::Vec2 ComponentExtensions::GetRectValue(Transform* t, RectField field, const char* op) {
  // A null transform gets the default value without a log.
  if (!t) return {};
  RectTransform* rt = RectOf(*t);
  if (!rt) {
    platform::Log::Warning(std::string("ComponentExtensions.") + op + ": '" + t->gameObject().name() +
                           "' has no UI rectangle");
    return {};
  }
  switch (field) {
    case RectField::AnchorMin:
      return rt->anchorMin();
    case RectField::AnchorMax:
      return rt->anchorMax();
    case RectField::AnchoredPosition:
      return rt->anchoredPosition();
    case RectField::OffsetMin:
      return rt->offsetMin();
    case RectField::OffsetMax:
      return rt->offsetMax();
    case RectField::Pivot:
      return rt->pivot();
  }
  return {};
}

void ComponentExtensions::SetRectValue(Transform* t, RectField field, platform::Vec2 v, const char* op) {
  if (!t) return;
  RectTransform* rt = RectOf(*t);
  if (!rt) {
    platform::Log::Warning(std::string("ComponentExtensions.") + op + ": '" + t->gameObject().name() +
                           "' has no UI rectangle");
    return;
  }
  switch (field) {
    case RectField::AnchorMin:
      rt->setAnchorMin(v);
      break;
    case RectField::AnchorMax:
      rt->setAnchorMax(v);
      break;
    case RectField::AnchoredPosition:
      rt->setAnchoredPosition(v);
      break;
    case RectField::OffsetMin:
      rt->setOffsetMin(v);
      break;
    case RectField::OffsetMax:
      rt->setOffsetMax(v);
      break;
    case RectField::Pivot:
      rt->setPivot(v);
      break;
  }
}

void ComponentExtensions::Rebuild(Transform& t, bool withChildren) {
  if (!withChildren) {
    // Without a rectangle there is nothing to lay out, and no warning is given.
    if (RectTransform* rt = RectOf(t)) LayOut(*rt);
    return;
  }
  std::vector<RectTransform*> rects;
  CollectRects(t, rects);
  // Going backwards lays out children before their parent: for A with children B and C the list is
  // A, B, C and the order C, B, A. A parent that depends on its children's sizes then finds them
  // up to date.
  for (auto it = rects.rbegin(); it != rects.rend(); ++it) LayOut(**it);
}

}  // namespace Plonq
