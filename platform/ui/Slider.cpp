/*
 * Keeps one number inside a range and shows it by moving anchors. The setters, the range change
 * and the pointer all end in Set, which clamps, stops if nothing changed, redraws and only then
 * tells the listeners. Pointer input is first turned into a 0 to 1 fraction, so a drag obeys the
 * same limits and rounding as a call from code. UpdateVisuals stores nothing of its own: it
 * derives the anchors from the value, range and direction, so it can be called again at no risk of
 * drift. A write to the public direction field shows at the next such call.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// NaN and both infinities become min_, even positive infinity. The limits are put in order first
// because std::clamp needs low <= high, while SetRange accepts a range that runs downwards. With
// wholeNumbers, halves round away from zero: 3.5 gives 4.
float Slider::Clamp(float v) const {
  if (!std::isfinite(v)) v = min_;
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetRange(float lo, float hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) return;
  min_ = lo;
  max_ = hi;
  // Brings the old value into the new range and notifies if that moved it: 8 becomes 5 when the
  // range shrinks to 0..5.
  Set(value_, true);
  // Set returns early when the value is unchanged, yet its place may have moved: 5 is at 0.5 of
  // 0..10 but at 0.25 of 0..20.
  UpdateVisuals();
}

void Slider::setValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  float c = Clamp(v);
  // Compares after clamping, so dragging past an end raises no repeated events, and a listener
  // that sets the same value again does not loop.
  if (c == value_) return;
  value_ = c;
  UpdateVisuals();
  // Comes last so that a listener reading the slider finds the new value and the new visuals.
  if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero below. A downward range works: with min 10, max 0 and value
  // 7.5, -2.5 / -10 gives 0.25.
  if (mathf::Approximately(min_, max_)) return 0;
  return mathf::Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::setNormalizedValue(float n) {
  // A fraction that is not finite counts as 0, the min_ end.
  setValue(mathf::Lerp(min_, max_, std::isfinite(n) ? mathf::Clamp01(n) : 0));
}

RectTransform* Slider::fillRect() const { return fill_.get(); }
RectTransform* Slider::handleRect() const { return handle_.get(); }

void Slider::setFillRect(RectTransform* r) {
  fill_ = Ref<RectTransform>(r);
  UpdateVisuals();
}

void Slider::setHandleRect(RectTransform* r) {
  handle_ = Ref<RectTransform>(r);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int a = axis();
  if (RectTransform* f = fill_.get()) {
    // Starts from the full parent and cuts only the value's axis. At n = 0.3 the fill spans 0 to
    // 0.3, or 0.7 to 1 when reversed, so it grows from the far edge.
    Vec2 lo{0, 0}, hi{1, 1};
    if (reversed())
      (a == 0 ? lo.x : lo.y) = 1 - n;
    else
      (a == 0 ? hi.x : hi.y) = n;
    f->setAnchorMin(lo);
    f->setAnchorMax(hi);
  }
  if (RectTransform* h = handle_.get()) {
    // Reads the current anchors first so those on the other axis survive. On the value's axis both
    // anchors get the same point, so the handle moves without being stretched by its parent.
    Vec2 lo = h->anchorMin(), hi = h->anchorMax();
    float at = reversed() ? 1 - n : n;
    (a == 0 ? lo.x : lo.y) = at;
    (a == 0 ? hi.x : hi.y) = at;
    h->setAnchorMin(lo);
    h->setAnchorMax(hi);
  }
}

void Slider::SetFromPointer(Vec2 screen) {
  // The area the value runs over: the handle's or the fill's container, else this rect.
  RectTransform* area = nullptr;
  if (RectTransform* h = handle_.get()) area = h->parentRectTransform();
  if (!area)
    if (RectTransform* f = fill_.get()) area = f->parentRectTransform();
  if (!area) area = GetComponent<RectTransform>();
  if (!area) return;
  Rect r = area->rect();
  Vec2 local = area->ScreenToLocalPoint(screen);
  int a = axis();
  float span = a == 0 ? r.width : r.height;
  // An area with no extent gives no usable fraction, so the value stays as it is.
  if (span <= 0) return;
  // Subtracting the rect's own start makes the result independent of where its local origin lies:
  // width 200, r.x -100 and local.x 50 give 150 / 200 = 0.75.
  float n = mathf::Clamp01(((a == 0 ? local.x - r.x : local.y - r.y)) / span);
  // Undoes the mirroring of UpdateVisuals, so the handle lands under the pointer.
  setNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  // The base class gets the press even when the slider is not interactable; only the value change
  // depends on that.
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

// Brings the anchors in line with fields that were set without a redraw, such as direction.
void Slider::OnEnable() { UpdateVisuals(); }

}  // namespace platform
