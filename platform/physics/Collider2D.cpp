/*
 * Holds the settings common to all colliders and links each one to its physics world. Setters
 * store a value and call ShapeChanged, which has the world queue a rebuild that reads the fields
 * again. OnEnable finds the world, OnDisable takes the shapes out, and OnDestroy ends the link.
 */
#include "platform/physics/Collider2D.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {

// The world lets go of the collider in OnDestroy (or forgets it when it goes first).
Collider2D::~Collider2D() = default;

void Collider2D::setIsTrigger(bool on) {
  if (on == isTrigger_) return;
  isTrigger_ = on;
  ShapeChanged();
}

void Collider2D::setOffset(Vec2 o) {
  if (!std::isfinite(o.x) || !std::isfinite(o.y)) {
    Log::Warning("physics: ignoring a non-finite collider offset on " + gameObject().name());
    return;
  }
  if (o == offset_) return;
  offset_ = o;
  ShapeChanged();
}

void Collider2D::setFriction(float f) {
  if (!std::isfinite(f) || f == friction_) return;
  friction_ = std::max(0.0f, f);
  ShapeChanged();
}

void Collider2D::setBounciness(float b) {
  if (!std::isfinite(b) || b == bounciness_) return;
  bounciness_ = std::max(0.0f, b);
  ShapeChanged();
}

void Collider2D::setDensity(float d) {
  if (!std::isfinite(d) || d == density_) return;
  density_ = std::max(0.0f, d);
  ShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return gameObject().GetComponentInParent<Rigidbody2D>();
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  // rec_ is set by the world on first enable and cleared on destruction; without it there is
  // nothing to test.
  return world_ && rec_ ? world_->ColliderOverlapPoint(*this, worldPoint) : false;
}

int Collider2D::shapeCount() const { return world_ && rec_ ? world_->ColliderShapeCount(*this) : 0; }

void Collider2D::ShapeChanged() {
  // Before the first enable there is no world: the new value just waits in its field for the first
  // build.
  if (world_) world_->ColliderChanged(*this);
}

void Collider2D::OnEnable() {
  // The world is looked up once and kept across later disables and enables.
  if (!world_) world_ = PhysicsWorld::For(gameObject());
  if (!world_) {
    Log::Warning("physics: no engine for the collider of " + gameObject().name());
    return;
  }
  world_->ColliderEnabled(*this);
}

void Collider2D::OnDisable() {
  if (world_) world_->ColliderDisabled(*this);
}

void Collider2D::OnDestroy() {
  if (world_) world_->ColliderDestroyed(*this);
  world_ = nullptr;
}

}  // namespace platform
