/*
 * Turns an outline of points into convex pieces for the physics. BuildShapes shifts the points by
 * the offset and passes a small convex outline on whole; otherwise Triangulate cuts it up, and
 * each piece is mapped through toBody. The helpers at the top rest on the sign of Cross, which
 * tells a left turn from a right one.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Twice the signed area of the triangle o, a, b, positive for a left turn: (0,0), (1,0), (0,1)
// gives 1, and swapping the last two gives -1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float SignedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % n];
    a += u.x * v.y - u.y * v.x;
  }
  return a * 0.5f;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so they block an ear too.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Accepts either winding, since only a mix of left and right turns fails; straight corners count
// as neither.
bool IsConvex(const std::vector<Vec2>& p) {
  bool pos = false, neg = false;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    float c = Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]);
    pos |= c > 0;
    neg |= c < 0;
  }
  return !(pos && neg);
}

}  // namespace

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

std::vector<std::array<Vec2, 3>> PolygonCollider2D::Triangulate(const std::vector<Vec2>& outline) {
  std::vector<std::array<Vec2, 3>> out;
  std::vector<Vec2> poly;
  for (Vec2 v : outline) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return out;
    // The limit is a squared length, so points within 1e-6 of the last kept one are dropped.
    if (poly.empty() || (v - poly.back()).sqrLength() > 1e-12f) poly.push_back(v);
  }
  while (poly.size() > 1 && (poly.front() - poly.back()).sqrLength() <= 1e-12f) poly.pop_back();
  if (poly.size() < 3) return out;
  float area = SignedArea(poly);
  if (std::fabs(area) < 1e-9f) return out;
  if (area < 0) std::reverse(poly.begin(), poly.end());  // counter-clockwise from here on

  // Tolerance for "straight": relative to the outline's size.
  float eps = 1e-7f * std::fabs(area);
  std::vector<Vec2> ring = poly;
  // Each pass removes one point or returns, so the loop ends. A square loses one ear here and
  // leaves its second triangle for the check below.
  while (ring.size() > 3) {
    bool cut = false;
    size_t n = ring.size();
    for (size_t i = 0; i < n && !cut; ++i) {
      Vec2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
      float turn = Cross(a, b, c);
      if (std::fabs(turn) <= eps) {
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));  // a straight point adds nothing
        cut = true;
        break;
      }
      if (turn < 0) continue;  // reflex corner
      bool blocked = false;
      for (size_t j = 0; j < n && !blocked; ++j) {
        if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
        Vec2 p = ring[j];
        // Where the outline touches itself, a point with the same coordinates as an ear's corner
        // must not block that ear.
        if (p == a || p == b || p == c) continue;
        blocked = InTriangle(p, a, b, c);
      }
      if (blocked) continue;
      out.push_back({a, b, c});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
    }
    if (!cut) return out;  // self-crossing outline: keep what could be cut
  }
  if (Cross(ring[0], ring[1], ring[2]) > eps) out.push_back({ring[0], ring[1], ring[2]});
  return out;
}

void PolygonCollider2D::BuildShapes(const Affine2& toBody, std::vector<Shape>& out) const {
  if (points_.size() < 3) return;
  std::vector<Vec2> local;
  local.reserve(points_.size());
  for (Vec2 p : points_) local.push_back(p + offset());
  auto emit = [&](const Vec2* pts, size_t count) {
    Shape s;
    s.kind = Shape::Kind::Polygon;
    for (size_t i = 0; i < count; ++i) s.points[i] = toBody.Apply(pts[i]);
    s.count = static_cast<int>(count);
    out.push_back(s);
  };
  if (local.size() <= static_cast<size_t>(kMaxPolygonVertices) && IsConvex(local)) {
    emit(local.data(), local.size());
    return;
  }
  for (const auto& tri : Triangulate(local)) emit(tri.data(), 3);
}

}  // namespace platform
