#pragma once
#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/RaycastHit2D.h"

namespace platform {

class Collider2D;

// Queries and settings of the current engine's physics world. Results list
// the topmost collider first: smaller z first (z grows away from the camera),
// then the later created. Triggers are included. Without an engine every query
// is empty.
class Physics2D {
 public:
  static constexpr int kAllLayers = ~0;
  static constexpr int kLayerCount = 32;

  static Collider2D* OverlapPoint(Vec2 point, int layerMask = kAllLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = kAllLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = kAllLayers);
  // The closest hit from `origin` along `direction` within `distance`. A ray
  // that starts inside a shape does not hit that shape.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = 1e6f, int layerMask = kAllLayers);

  // A ray from the camera straight into the screen at the world point `point`: the topmost shape
  // there (triggers included), with the point as its hit point and distance 0; empty when none is.
  static RaycastHit2D GetRayIntersection(Vec2 point, int layerMask = kAllLayers);

  // Layers are GameObject::layer() values 0..31 (others count as 0).
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  static Vec2 gravity();
  static void setGravity(Vec2 g);
};

}  // namespace platform
