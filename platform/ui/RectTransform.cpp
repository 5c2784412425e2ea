/*
 * Turns anchors, pivot, size and anchored position into a rect and a Transform local position.
 * Apart from a plain move, a setter rejects non-finite input, snapshots the layout values, adopts
 * any outside move of the Transform, changes its fields, writes the position down the tree and
 * marks the object for layout if the snapshot differs. That order matters: an outside move has to
 * be converted with the old anchors and pivot. The last written position tells outside moves
 * apart, and the remembered reference and parent let a plain move skip the parent lookup.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/LayoutMarks.h"
#include "platform/ui/Canvas.h"

namespace platform {
namespace {
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void RectTransform::OnAttached() {
  // A fresh object starts centred on its anchors; one that was already placed
  // keeps its place.
  Vec2 local = transform().localPosition().xy();
  // A zero local position counts as not placed. A placed one is converted here because SyncIn does
  // nothing before the first write, and Apply would then overwrite the position.
  if (local != Vec2{}) anchoredPosition_ = local - AnchorReference(parentRect());
  Apply(false);
}

RectTransform* RectTransform::parentRectTransform() const {
  Transform* p = gameObject().transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
  RectTransform* p = parentRectTransform();
  return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const { return RectIn(parentRect()); }

Rect RectTransform::RectIn(const Rect& pr) const {
  // The anchors' share of the parent plus the delta: anchors 0 and 1 in a parent 200 wide with a
  // delta of -20 give a width of 180. With pivot 0.5 the rect then starts at x = -90.
  Vec2 size{(anchorMax_.x - anchorMin_.x) * pr.width + sizeDelta_.x,
            (anchorMax_.y - anchorMin_.y) * pr.height + sizeDelta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference(const Rect& pr) const {
  // The point between the anchors at the pivot's fraction, in parent space. For a parent rect from
  // -100 with width 200, anchors 0 and 1 and pivot 0.25, x is -100 + 0.25 * 200 = -50.
  return {pr.x + mathf::Lerp(anchorMin_.x, anchorMax_.x, pivot_.x) * pr.width,
          pr.y + mathf::Lerp(anchorMin_.y, anchorMax_.y, pivot_.y) * pr.height};
}

void RectTransform::SyncIn(const Rect* pr) const {
  // Before the first write lastWritten_ means nothing, so the fields stand as they are.
  if (!written_) return;
  Vec2 local = transform().localPosition().xy();
  if (local == lastWritten_) return;
  // Uses the anchors and pivot as they are now, so callers sync before they change either.
  // Afterwards the reference plus the anchored position gives the moved position again.
  anchoredPosition_ = local - AnchorReference(pr ? *pr : parentRect());
  lastWritten_ = local;
}

void RectTransform::Apply(bool children) { ApplyIn(parentRect(), children); }

void RectTransform::ApplyIn(const Rect& pr, bool children) {
  // Has to come before the target position is computed, or a move made directly on the Transform
  // would be undone by the write below.
  SyncIn(&pr);
  Vec3 local = transform().localPosition();
  lastReference_ = AnchorReference(pr);
  parentAtWrite_ = parentRectTransform();
  parentObjectAtWrite_ = transform().parent();
  parentSerialAtWrite_ = parentObjectAtWrite_ ? parentObjectAtWrite_->gameObject().componentsSerial() : 0;
  Vec2 want = lastReference_ + anchoredPosition_;
  // An unchanged position is not written again after the first time, and z is passed through
  // untouched.
  if (!written_ || want != local.xy()) transform().setLocalPosition({want, local.z});
  lastWritten_ = want;
  written_ = true;
  if (!children) return;
  // Children read the rect of their object's first RectTransform; that is this
  // one unless it is on its way out.
  const bool mineIsTheirs = gameObject().GetComponent<RectTransform>() == this;
  const Rect mine = RectIn(pr);
  const auto& kids = transform().children();
  for (size_t i = 0; i < kids.size(); ++i)
    if (auto* rt = kids[i]->gameObject().GetComponent<RectTransform>()) {
      if (mineIsTheirs)
        rt->ApplyIn(mine, true);
      else
        rt->Apply(true);
    }
}

bool RectTransform::SameParentAsAtWrite() const {
  const Transform* p = gameObject().transform().parent();
  if (p == parentObjectAtWrite_ && (!p || p->gameObject().componentsSerial() == parentSerialAtWrite_))
    return true;
  // The object or its components changed, yet the cached reference still holds if the lookup gives
  // the same RectTransform. Two parents without one also compare equal, as both stand for an empty
  // rect.
  return parentAtWrite_ == parentRectTransform();
}

void RectTransform::Changed(bool sizeChanged) { Apply(sizeChanged); }

void RectTransform::MarkIfChanged(const Values& before) {
  if (!(values() == before)) LayoutMarks::Mark(gameObject());
}

Vec2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::setAnchorMin(Vec2 v) {
  if (!Finite(v)) return;
  const Values before = values();
  // Depends on the parent alone, so one lookup serves both the sync and the write after the
  // change.
  const Rect pr = parentRect();
  // Runs while the old anchor is still in place. The anchored position is then kept, so the object
  // moves along with its new reference point.
  SyncIn(&pr);
  anchorMin_ = v;
  ApplyIn(pr, true);
  MarkIfChanged(before);
}
void RectTransform::setAnchorMax(Vec2 v) {
  if (!Finite(v)) return;
  const Values before = values();
  const Rect pr = parentRect();
  SyncIn(&pr);
  anchorMax_ = v;
  ApplyIn(pr, true);
  MarkIfChanged(before);
}
void RectTransform::setPivot(Vec2 v) {
  if (!Finite(v)) return;
  const Values before = values();
  const Rect pr = parentRect();
  SyncIn(&pr);
  // The anchored position is kept, so the rect shifts around the pivot point. With both anchors
  // equal, a width of 100 going from pivot 0.5 to 0 moves the left edge 50 units right.
  pivot_ = v;
  ApplyIn(pr, true);
  MarkIfChanged(before);
}
void RectTransform::setAnchoredPosition(Vec2 v) {
  if (!Finite(v)) return;
  // A move alone, with nothing else having moved the Transform or changed the parent since our last
  // write: the anchor reference is the one that write used, so the parent's rect (a climb to the
  // canvas) is not needed. Every change of the parent's rect writes its children again.
  Transform& t = gameObject().transform();  // inline, unlike Component::transform()
  const Vec3 local = t.localPosition();
  if (written_ && local.xy() == lastWritten_ && SameParentAsAtWrite()) {
    anchoredPosition_ = v;
    const Vec2 want = lastReference_ + v;
    if (want != local.xy()) t.setLocalPosition({want, local.z});
    // Without this the next sync would take our own move for an outside one.
    lastWritten_ = want;
    return;
  }
  const Values before = values();
  const Rect pr = parentRect();
  SyncIn(&pr);
  anchoredPosition_ = v;
  ApplyIn(pr, false);
  MarkIfChanged(before);
}
void RectTransform::setSizeDelta(Vec2 v) {
  if (!Finite(v)) return;
  const Values before = values();
  const Rect pr = parentRect();
  SyncIn(&pr);
  sizeDelta_ = v;
  ApplyIn(pr, true);
  MarkIfChanged(before);
}

void RectTransform::SetLayout(Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 pos, Vec2 size) {
  // One bad vector rejects the whole call, so the fields change together or not at all.
  if (!Finite(amin) || !Finite(amax) || !Finite(pivot) || !Finite(pos) || !Finite(size)) return;
  const Values before = values();
  const Rect pr = parentRect();
  SyncIn(&pr);
  anchorMin_ = amin;
  anchorMax_ = amax;
  pivot_ = pivot;
  anchoredPosition_ = pos;
  sizeDelta_ = size;
  ApplyIn(pr, true);
  MarkIfChanged(before);
}

Vec2 RectTransform::offsetMin() const {
  Sync();
  // With anchored position 10, size delta 100 and pivot 0.5 this is -40, and offsetMax is 60.
  return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() const {
  Sync();
  return {anchoredPosition_.x + sizeDelta_.x * (1 - pivot_.x),
          anchoredPosition_.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::setOffsetMin(Vec2 v) {
  if (!Finite(v)) return;
  const Values before = values();
  // offsetMin() syncs first, so the direct changes below start from the current anchored position.
  Vec2 d = v - offsetMin();
  sizeDelta_ -= d;
  // Keeps the opposite corner in place: raising the minimum by 10 at pivot 0.5 takes 10 off the
  // size and adds 5 to the position, which leaves offsetMax as it was.
  anchoredPosition_ += Vec2{d.x * (1 - pivot_.x), d.y * (1 - pivot_.y)};
  Changed(true);
  MarkIfChanged(before);
}

void RectTransform::setOffsetMax(Vec2 v) {
  if (!Finite(v)) return;
  const Values before = values();
  Vec2 d = v - offsetMax();
  sizeDelta_ += d;
  // Here the lower-left corner stays, so the position moves by the pivot's share of the growth.
  anchoredPosition_ += Vec2{d.x * pivot_.x, d.y * pivot_.y};
  Changed(true);
  MarkIfChanged(before);
}

std::array<Vec2, 4> RectTransform::localCorners() const {
  Rect r = rect();
  return {Vec2{r.x, r.y}, Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y + r.height},
          Vec2{r.x + r.width, r.y}};
}

std::array<Vec2, 4> RectTransform::worldCorners() const {
  auto c = localCorners();
  Affine2 m = transform().localToWorld();
  for (auto& p : c) p = m.Apply(p);
  return c;
}

Rect RectTransform::screenRect() const {
  auto c = worldCorners();
  // Under rotation no fixed corner is the lowest or the highest, so all four are compared.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::ScreenToLocalPoint(Vec2 screen) const { return transform().worldToLocal().Apply(screen); }

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Affine2 m = transform().localToWorld();
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;  // collapsed to nothing (scale 0)
  return rect().Contains(m.Inverse().Apply(screen));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  if (!std::isfinite(size)) return;
  const Values before = values();
  int a = axis == Axis::Horizontal ? 0 : 1;
  const Rect pr = parentRect();
  SyncIn(&pr);
  float parentSize = a == 0 ? pr.width : pr.height;
  // Takes off what the anchors already contribute: size 300 in a parent 400 wide with anchors 0
  // and 0.5 needs a delta of 300 - 200 = 100.
  At(sizeDelta_, a) = size - parentSize * (At(anchorMax_, a) - At(anchorMin_, a));
  ApplyIn(pr, true);
  MarkIfChanged(before);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  if (!std::isfinite(inset) || !std::isfinite(size)) return;
  const Values before = values();
  int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  const Rect pr = parentRect();
  SyncIn(&pr);
  float anchor = end ? 1.0f : 0.0f;
  At(anchorMin_, a) = anchor;
  At(anchorMax_, a) = anchor;
  At(sizeDelta_, a) = size;
  float p = At(pivot_, a);
  // The distance from the chosen edge to the pivot, negative from the top or right because it
  // points back into the parent. Inset 10, size 100 and pivot 0.5 give 60 from the left and -60
  // from the right.
  At(anchoredPosition_, a) = end ? -inset - size * (1 - p) : inset + size * p;
  ApplyIn(pr, true);
  MarkIfChanged(before);
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

}  // namespace platform
