/*
 * Turns a size, offset and edge radius into one four-cornered polygon; setters ignore non-finite
 * input and report only real changes through ShapeChanged.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

namespace platform {

void BoxCollider2D::setSize(Vec2 s) {
  if (!std::isfinite(s.x) || !std::isfinite(s.y)) return;
  s = {std::fabs(s.x), std::fabs(s.y)};
  if (s == size_) return;
  size_ = s;
  ShapeChanged();
}

void BoxCollider2D::setEdgeRadius(float r) {
  if (!std::isfinite(r)) return;
  r = std::max(0.0f, r);
  if (r == edgeRadius_) return;
  edgeRadius_ = r;
  ShapeChanged();
}

void BoxCollider2D::BuildShapes(const Affine2& toBody, std::vector<Shape>& out) const {
  Shape s;
  s.kind = Shape::Kind::Polygon;
  // The constructor stores its size unchecked, so a negative one loses its sign here. Size (2, 1)
  // gives half extents 1 and 0.5.
  float hx = std::fabs(size_.x) * 0.5f, hy = std::fabs(size_.y) * 0.5f;
  Vec2 o = offset();
  // Corners through the full map, so a rotated or skewed parent keeps the true outline.
  s.points[0] = toBody.Apply(o + Vec2{-hx, -hy});
  s.points[1] = toBody.Apply(o + Vec2{hx, -hy});
  s.points[2] = toBody.Apply(o + Vec2{hx, hy});
  s.points[3] = toBody.Apply(o + Vec2{-hx, hy});
  s.count = 4;
  s.radius = edgeRadius_;
  out.push_back(s);
}

}  // namespace platform
