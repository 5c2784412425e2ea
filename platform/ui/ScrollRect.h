#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class RectTransform;

// Scrolls a content rect inside a viewport (its own rect unless set) by
// dragging. Clamped stops at the content's edges, Elastic lets it overshoot
// and springs back, Unrestricted does neither. With inertia the content
// glides on after release. Positions run on unscaled time.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  UiEvent<Vec2> onValueChanged;  // the normalized position

  RectTransform* content() const;
  void setContent(RectTransform* rt);
  RectTransform* viewport() const;
  void setViewport(RectTransform* rt);

  // 0 = left/bottom, 1 = right/top; content that fits the view reads 0.
  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void setHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setVerticalNormalizedPosition(float v);

  Vec2 velocity() const { return velocity_; }
  void setVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
  };
  Bounds ViewBounds() const;
  // Content bounds in viewport space, grown to the view size around the content pivot.
  Bounds ContentBounds() const;
  // How far the content must move (viewport units) to be inside the bounds after moving by delta.
  Vec2 CalculateOffset(Vec2 delta) const;
  // Moves the content by a viewport-space delta.
  void MoveContent(Vec2 viewDelta);
  Vec2 ContentPositionInView() const;  // content pivot in viewport space
  void SetContentPositionInView(Vec2 p);
  void SetAxisNormalized(int axis, float value);

  Ref<RectTransform> content_, viewport_;
  Vec2 velocity_{};
  bool dragging_ = false;
  Vec2 pointerStartLocal_{};
  Vec2 contentStart_{};
  Vec2 prevPosition_{};
  Vec2 lastNormalized_{};
  bool reported_ = false;  // lastNormalized_ holds a real value
};

}  // namespace platform
