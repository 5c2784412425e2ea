#pragma once
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

class Canvas;

// The layout rectangle of a UI object. Its rect follows the parent's rect
// through the anchors; it writes its object's Transform local position so
// that transform().position() is the pivot point in canvas space (screen
// pixels: a root canvas sits at the screen centre, scaled by its scale
// factor). Moving the Transform directly moves the anchored position with it.
// Rotation and scale of the Transform stay free for tweens.
class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };
  enum class Edge { Left, Right, Top, Bottom };

  Vec2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(Vec2 v);
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(Vec2 v);
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 v);
  // The pivot relative to the anchor reference point, in parent units.
  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 v);
  // Size beyond the distance between the anchors.
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 v);
  // The lower-left and upper-right corners relative to the anchors.
  Vec2 offsetMin() const;
  void setOffsetMin(Vec2 v);
  Vec2 offsetMax() const;
  void setOffsetMax(Vec2 v);
  // Sets anchors, pivot and size in one go, without intermediate layout.
  void SetLayout(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);

  // The rectangle in this object's local space (origin at the pivot).
  Rect rect() const;
  // The parent's rect in the parent's local space (empty without a parent rect).
  Rect parentRect() const;
  RectTransform* parentRectTransform() const;

  // Corners in the order lower-left, upper-left, upper-right, lower-right.
  std::array<Vec2, 4> localCorners() const;
  std::array<Vec2, 4> worldCorners() const;  // canvas space = screen pixels
  // Axis-aligned bounds of the world corners.
  Rect screenRect() const;
  bool ContainsScreenPoint(Vec2 screen) const;
  Vec2 ScreenToLocalPoint(Vec2 screen) const;

  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Pins the rect to one parent edge at `inset` with `size` along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The nearest canvas at or above this object.
  Canvas* canvas() const;

  // Recomputes the Transform's local position from the parent's rect; with
  // `children`, also every RectTransform below (their anchors follow this rect).
  void Apply(bool children = true);
  // The same with the parent's rect already known (what parentRect() returns
  // now): a walk down the tree hands each level its rect instead of every
  // object climbing to the canvas again.
  void ApplyIn(const Rect& parentRect, bool children);
  // rect() for a known parent rect.
  Rect RectIn(const Rect& parentRect) const;

 protected:
  void OnAttached() override;

 private:
  Vec2 AnchorReference(const Rect& parent) const;
  // Adopts a Transform position that someone else wrote since our last write.
  void Sync() const { SyncIn(nullptr); }
  // Sync with the parent's rect when the caller has it (null: look it up).
  void SyncIn(const Rect* parentRect) const;
  void Changed(bool sizeChanged);
  // What a write can change that reaches the rects below; a write that changed it marks the object
  // for the next layout pass. A move alone does not: the rects below are relative to this one.
  struct Values {
    Vec2 anchorMin, anchorMax, pivot, sizeDelta;
    bool operator==(const Values&) const = default;
  };
  Values values() const { return {anchorMin_, anchorMax_, pivot_, sizeDelta_}; }
  void MarkIfChanged(const Values& before);

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  mutable Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100, 100};
  mutable Vec2 lastWritten_{};
  mutable bool written_ = false;
  // The anchor reference and the parent of our last write (see setAnchoredPosition).
  Vec2 lastReference_{};
  const RectTransform* parentAtWrite_ = nullptr;
  // The parent object and its component serial at that write: while both stand, its RectTransform is
  // the one found then, with no lookup (see GameObject::componentsSerial).
  const Transform* parentObjectAtWrite_ = nullptr;
  uint64_t parentSerialAtWrite_ = 0;
  bool SameParentAsAtWrite() const;
};

}  // namespace platform
