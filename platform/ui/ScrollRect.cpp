/*
 * Moves the content in viewport space for drags, springing, gliding and normalized positions, all
 * through SetContentPositionInView, which obeys the axis flags and writes an anchored position. A
 * drag stores where pointer and content began, and each drag call places the content from that
 * start. LateUpdate springs or glides while no drag runs, samples the velocity while one does, and
 * reports a changed normalized position. CalculateOffset compares the view and content bounds to
 * tell how far the content is out of place.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Overshoot past an edge shrinks the further it goes, never reaching a view size.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // In a view of 100, an overshoot of 100 shows as about 35 and one of 1000 as about 85.
  float s = (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize;
  return overStretching < 0 ? -s : s;
}

// A critically damped spring towards target; speed carries between calls.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  // Keeps omega finite when the smoothing time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // A rational approximation of exp(-x). It falls as x grows, so a long frame damps the motion
  // more instead of making it blow up.
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step reached or crossed the target from either side. The value then rests there
  // instead of swinging back.
  if ((target - current > 0) == (out > target)) {
    out = target;
    speed = 0;
  }
  return out;
}
}  // namespace

RectTransform* ScrollRect::content() const { return content_.get(); }
void ScrollRect::setContent(RectTransform* rt) { content_ = Ref<RectTransform>(rt); }
void ScrollRect::setViewport(RectTransform* rt) { viewport_ = Ref<RectTransform>(rt); }

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  RectTransform* v = viewport();
  if (!v) return {};
  Rect r = v->rect();
  return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* v = viewport();
  RectTransform* c = content_.get();
  if (!v || !c) return {};
  // The corners go through world space, so the content's own scale and rotation count. The result
  // is their axis-aligned box in the view.
  Affine2 toView = v->transform().worldToLocal();
  auto corners = c->worldCorners();
  Vec2 lo = toView.Apply(corners[0]), hi = lo;
  for (auto& p : corners) {
    Vec2 q = toView.Apply(p);
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  Bounds view = ViewBounds();
  Vec2 pivot = c->pivot();
  for (int a = 0; a < 2; ++a) {
    float excess = At(view.size(), a) - (At(hi, a) - At(lo, a));
    if (excess > 0) {
      // Short content sits at its pivot side of the view.
      At(lo, a) -= excess * At(pivot, a);
      At(hi, a) += excess * (1 - At(pivot, a));
    }
  }
  return {lo, hi};
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset{};
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds view = ViewBounds(), content = ContentBounds();
  for (int a = 0; a < 2; ++a) {
    if (a == 0 ? !horizontal : !vertical) continue;
    float lo = At(content.min, a) + At(delta, a), hi = At(content.max, a) + At(delta, a);
    float maxOffset = At(view.max, a) - hi, minOffset = At(view.min, a) - lo;
    // A negative minOffset is a gap at the low edge: view 0 to 100 with content 10 to 210 gives
    // -10. A positive maxOffset is the same at the high edge. ContentBounds is at least as large
    // as the view, so both gaps are not open at once, and the small tolerance absorbs rounding.
    if (minOffset < -0.001f)
      At(offset, a) = minOffset;
    else if (maxOffset > 0.001f)
      At(offset, a) = maxOffset;
  }
  return offset;
}

Vec2 ScrollRect::ContentPositionInView() const {
  RectTransform* v = viewport();
  RectTransform* c = content_.get();
  if (!v || !c) return {};
  return v->transform().worldToLocal().Apply(c->transform().position().xy());
}

void ScrollRect::SetContentPositionInView(Vec2 p) {
  RectTransform* v = viewport();
  RectTransform* c = content_.get();
  if (!v || !c || !std::isfinite(p.x) || !std::isfinite(p.y)) return;
  Vec2 cur = ContentPositionInView();
  // A locked axis keeps its current coordinate, whatever the caller asked for.
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p == cur) return;
  Vec2 world = v->transform().localToWorld().Apply(p);
  Vec2 ap = c->anchoredPosition();  // settles the content's position first
  Vec2 curLocal = c->transform().localPosition().xy();
  Transform* parent = c->transform().parent();
  Vec2 newLocal = parent ? parent->worldToLocal().Apply(world) : world;
  // Local and anchored position differ by the anchor reference alone, so the same difference moves
  // both.
  c->setAnchoredPosition(ap + (newLocal - curLocal));
}

void ScrollRect::MoveContent(Vec2 viewDelta) {
  SetContentPositionInView(ContentPositionInView() + viewDelta);
}

Vec2 ScrollRect::normalizedPosition() const {
  Bounds view = ViewBounds(), content = ContentBounds();
  Vec2 out{};
  for (int a = 0; a < 2; ++a) {
    float hidden = At(content.size(), a) - At(view.size(), a);
    // With nothing hidden the division would be by zero or nearly so. The axis then reads 1 if the
    // content starts below the view's low edge, otherwise 0.
    if (hidden <= 0.01f)
      At(out, a) = At(view.min, a) > At(content.min, a) + 0.001f ? 1.0f : 0.0f;
    else
      At(out, a) = (At(view.min, a) - At(content.min, a)) / hidden;
  }
  return out;
}

void ScrollRect::SetAxisNormalized(int axis, float value) {
  if (!std::isfinite(value) || !content_) return;
  Bounds view = ViewBounds(), content = ContentBounds();
  float hidden = At(content.size(), axis) - At(view.size(), axis);
  // The inverse of normalizedPosition: 0.25 with 200 hidden puts the content's low edge 50 below
  // the view's. Values outside 0 to 1 are not clamped here.
  float wantMin = At(view.min, axis) - value * hidden;
  Vec2 delta{};
  At(delta, axis) = wantMin - At(content.min, axis);
  bool h = horizontal, v = vertical;
  // Setting a position works on either axis whatever the drag axes are.
  horizontal = vertical = true;
  MoveContent(delta);
  horizontal = h;
  vertical = v;
  // A leftover glide would carry the content away from the position just set.
  At(velocity_, axis) = 0;
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
  SetAxisNormalized(0, p.x);
  SetAxisNormalized(1, p.y);
}
void ScrollRect::setHorizontalNormalizedPosition(float v) { SetAxisNormalized(0, v); }
void ScrollRect::setVerticalNormalizedPosition(float v) { SetAxisNormalized(1, v); }

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* v = viewport();
  if (!v || !content_ || !isActiveAndEnabled()) return;
  // Both starting points are in viewport space, so OnDrag can add the pointer's travel directly to
  // the content's start.
  pointerStartLocal_ = v->ScreenToLocalPoint(e.position);
  contentStart_ = ContentPositionInView();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* v = viewport();
  // The flag is off when OnBeginDrag turned the drag down or the component was disabled during it.
  if (!dragging_ || !v || !content_) return;
  Vec2 local = v->ScreenToLocalPoint(e.position);
  Vec2 position = contentStart_ + (local - pointerStartLocal_);
  Vec2 offset = CalculateOffset(position - ContentPositionInView());
  // Puts the content back at the edge first; Elastic then restores a damped part of the overshoot.
  // The offset points inwards, so subtracting moves outwards: 100 past the edge of a view of 100
  // ends about 35 past it.
  position += offset;
  if (movementType == MovementType::Elastic) {
    Vec2 viewSize = ViewBounds().size();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
  }
  SetContentPositionInView(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  if (!content_) return;
  float dt = Time::unscaledDeltaTime();
  Vec2 offset = CalculateOffset({});
  if (!dragging_ && dt > 0 && (offset != Vec2{} || velocity_ != Vec2{})) {
    Vec2 position = ContentPositionInView();
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && At(offset, a) != 0) {
        // The glide's speed feeds the spring, so content flung past an edge slows down and returns
        // without a jolt. Once the axis is back inside, the inertia branch takes over.
        float speed = At(velocity_, a);
        At(position, a) = SmoothDamp(At(position, a), At(position, a) + At(offset, a), speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(velocity_, a) = speed;
      } else if (inertia) {
        // The rate is the share of speed left after one second. Raising it to dt makes the decay
        // independent of frame rate: two steps of half a second leave as much as one whole second.
        At(velocity_, a) *= std::pow(decelerationRate, dt);
        if (std::fabs(At(velocity_, a)) < 1) At(velocity_, a) = 0;
        At(position, a) += At(velocity_, a) * dt;
      } else {
        At(velocity_, a) = 0;
      }
    }
    // The glide may pass an edge within this step, so the excess is taken off before the position
    // is written.
    if (movementType == MovementType::Clamped)
      position += CalculateOffset(position - ContentPositionInView());
    SetContentPositionInView(position);
  }
  Vec2 now = ContentPositionInView();
  if (dragging_ && inertia && dt > 0)
    velocity_ = Vec2::Lerp(velocity_, (now - prevPosition_) / dt, std::min(1.0f, dt * 10));
  // Updated outside drags too, so the first sample of a drag measures from the last update and not
  // from an older drag.
  prevPosition_ = now;
  Vec2 n = normalizedPosition();
  // The first reading is only stored, so listeners hear of changes and not of the starting
  // position.
  if (!reported_) {
    reported_ = true;
    lastNormalized_ = n;
  } else if (n != lastNormalized_) {
    lastNormalized_ = n;
    onValueChanged.Invoke(n);
  }
}

}  // namespace platform
