#pragma once
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

class Collider2D;
class Rigidbody2D;
class GameObject;

// One point where two colliders touch, in world space.
struct ContactPoint2D {
  Vec2 point;
  Vec2 normal;           // unit, from the other collider toward the one being called
  float separation = 0;  // negative while the shapes overlap
};

// What OnCollisionEnter2D/Stay2D/Exit2D receive. `collider`, `rigidbody` and
// `gameObject` describe the other side; `otherCollider` and `otherRigidbody`
// the side whose behaviours are being called (the names game code expects).
// A rigidbody reads null for a collider without one.
struct Collision2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  // The other body's velocity minus this one's; taken before the step's
  // response on enter, so it measures the impact.
  Vec2 relativeVelocity;
  // Empty on exit and for pairs that only just stopped touching.
  std::vector<ContactPoint2D> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace platform
