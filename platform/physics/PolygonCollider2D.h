#pragma once
#include <vector>

#include "platform/physics/Collider2D.h"

namespace platform {

// A simple polygon (either winding) in the object's local space, shifted by
// the offset. Concave outlines or outlines of more than eight points are cut
// into triangles.
class PolygonCollider2D : public Collider2D {
 public:
  PolygonCollider2D() = default;
  explicit PolygonCollider2D(std::vector<Vec2> points) : points_(std::move(points)) {}

  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);

  // Splits a simple polygon into triangles (ear clipping); a self-crossing
  // outline yields what could be cut, possibly nothing.
  static std::vector<std::array<Vec2, 3>> Triangulate(const std::vector<Vec2>& outline);

 protected:
  void BuildShapes(const Affine2& toBody, std::vector<Shape>& out) const override;

 private:
  std::vector<Vec2> points_;
};

}  // namespace platform
