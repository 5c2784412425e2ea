#pragma once
#include "platform/engine/Math.h"

namespace platform {

class Collider2D;

// The closest collider along a ray; `collider` is null when nothing was hit.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0;
  float fraction = 0;  // of the cast distance

  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace platform
