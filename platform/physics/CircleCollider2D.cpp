/*
 * Produces one circle in body space from the radius and offset.
 */
#include "platform/physics/CircleCollider2D.h"

#include <cmath>

namespace platform {

void CircleCollider2D::setRadius(float r) {
  if (!std::isfinite(r)) return;
  r = std::max(0.0f, r);
  if (r == radius_) return;
  radius_ = r;
  ShapeChanged();
}

void CircleCollider2D::BuildShapes(const Affine2& toBody, std::vector<Shape>& out) const {
  Shape s;
  s.kind = Shape::Kind::Circle;
  s.center = toBody.Apply(offset());
  // Axis lengths are unaffected by rotation. Lengths 2 and 3 with radius 0.5 give 1.5.
  float sx = std::hypot(toBody.a, toBody.b);
  float sy = std::hypot(toBody.c, toBody.d);
  s.radius = radius_ * std::max(sx, sy);
  out.push_back(s);
}

}  // namespace platform
