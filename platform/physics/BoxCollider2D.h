#pragma once
#include "platform/physics/Collider2D.h"

namespace platform {

// A rectangle centred on the offset; `edgeRadius` rounds it outwards.
class BoxCollider2D : public Collider2D {
 public:
  explicit BoxCollider2D(Vec2 size = {1, 1}) : size_(size) {}

  Vec2 size() const { return size_; }
  void setSize(Vec2 s);
  float edgeRadius() const { return edgeRadius_; }
  void setEdgeRadius(float r);

 protected:
  void BuildShapes(const Affine2& toBody, std::vector<Shape>& out) const override;

 private:
  Vec2 size_;
  float edgeRadius_ = 0;
};

}  // namespace platform
