#pragma once
#include <array>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

class PhysicsWorld;
class Rigidbody2D;
namespace physics_internal {
struct ColliderRec;
}

// A collision shape. On an object with a Rigidbody2D (on itself or a parent)
// it is part of that body; otherwise it is a static body of its own at the
// object's pose. The transform's scale applies to the shape. While the
// component is disabled or its object inactive it is out of the world.
//
// Contacts are delivered after each physics step to every enabled Behaviour
// of the collider's object and, when the rigidbody sits on another (parent)
// object, of the rigidbody's object too (see PhysicsWorld). Colliders take no
// per-frame calls.
class Collider2D : public Behaviour {
 public:
  static constexpr int kMaxPolygonVertices = 8;

  Collider2D() { SkipFrameCalls(); }
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool on);
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 o);
  float friction() const { return friction_; }
  void setFriction(float f);
  float bounciness() const { return bounciness_; }
  void setBounciness(float b);
  float density() const { return density_; }
  void setDensity(float d);

  // The body this collider belongs to; null for a collider of its own static body.
  Rigidbody2D* attachedRigidbody() const;
  // Whether the world point lies inside the shape as it is in the world now
  // (false while out of the world).
  bool OverlapPoint(Vec2 worldPoint) const;
  // Physics shapes in the world now: 0 while disabled, inactive or degenerate
  // (for example scaled to nothing); a concave polygon has several.
  int shapeCount() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // One convex piece in the space of the body that holds it.
  struct Shape {
    enum class Kind { Circle, Polygon };
    Kind kind = Kind::Circle;
    Vec2 center;       // circle
    float radius = 0;  // circle radius, or the rounding of a polygon's corners
    std::array<Vec2, kMaxPolygonVertices> points{};
    int count = 0;
  };
  // Appends this collider's pieces; `toBody` maps the collider object's local
  // space (scale included) into the body's space.
  virtual void BuildShapes(const Affine2& toBody, std::vector<Shape>& out) const = 0;
  // Subclasses call this when their geometry changed.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  physics_internal::ColliderRec* rec_ = nullptr;
  bool isTrigger_ = false;
  Vec2 offset_{};
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;
  float density_ = 1.0f;
};

}  // namespace platform
