#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/DrawList.h"

namespace platform {

class RectTransform;

// Positions (and optionally sizes) its active children in order. Runs in the
// canvas layout pass, once a frame, and on ArrangeChildren().
class LayoutGroup : public Behaviour {
 public:
  LayoutGroup();
  ~LayoutGroup() override;
  LayoutGroup(const LayoutGroup&) = delete;
  LayoutGroup& operator=(const LayoutGroup&) = delete;

  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  virtual void ArrangeChildren() = 0;
  // The size the children need along an axis (0 = x, 1 = y), padding included.
  virtual float PreferredSize(int axis) const = 0;

 protected:
  // Active children that take part in layout, in sibling order.
  std::vector<RectTransform*> LayoutChildren() const;
  // Where the alignment puts content along an axis: 0 = start (left or top), 1 = end.
  float AlignmentOnAxis(int axis) const;
};

}  // namespace platform
