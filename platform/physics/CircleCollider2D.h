#pragma once
#include "platform/physics/Collider2D.h"

namespace platform {

// A circle around the offset. Under a non-uniform scale the larger axis wins.
class CircleCollider2D : public Collider2D {
 public:
  explicit CircleCollider2D(float radius = 0.5f) : radius_(radius) {}

  float radius() const { return radius_; }
  void setRadius(float r);

 protected:
  void BuildShapes(const Affine2& toBody, std::vector<Shape>& out) const override;

 private:
  float radius_;
};

}  // namespace platform
