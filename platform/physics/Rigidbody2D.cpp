/*
 * Keeps a body's settings in the component and mirrors them into the physics world while the body
 * has a record there. Setters check the input, store it and then pass it on if both world_ and
 * rec_ are set; getters of moving values ask the world under the same condition and otherwise fall
 * back to the stored value or the transform. OnEnable finds the world, OnDisable keeps the pointer
 * for the next enable, and OnDestroy clears it.
 */
#include "platform/physics/Rigidbody2D.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

// The world lets go of the body in OnDestroy (or forgets it when it goes first).
Rigidbody2D::~Rigidbody2D() = default;

// Setting the current type again leaves the velocities alone. A real change clears the stored ones
// first, and the world is called with type_ already new, which is why the old type is passed
// along.
void Rigidbody2D::setBodyType(RigidbodyType2D type) {
  if (type == type_) return;
  RigidbodyType2D previous = type_;
  type_ = type;
  if (type != RigidbodyType2D::Dynamic || previous != RigidbodyType2D::Dynamic) {
    velocity_ = {};
    angularVelocity_ = 0;
  }
  if (world_ && rec_) world_->ApplyBodyType(*this, previous);
}

Vec2 Rigidbody2D::velocity() const { return world_ && rec_ ? world_->BodyVelocity(*this) : velocity_; }

// A non-finite value is refused before it can reach the simulation; a static body ignores the call
// without a warning.
void Rigidbody2D::setVelocity(Vec2 v) {
  if (!Finite(v)) {
    Log::Warning("physics: ignoring a non-finite velocity for " + gameObject().name());
    return;
  }
  if (type_ == RigidbodyType2D::Static) return;
  velocity_ = v;
  if (world_ && rec_) world_->SetBodyVelocity(*this, v);
}

float Rigidbody2D::angularVelocity() const {
  return world_ && rec_ ? world_->BodyAngularVelocity(*this) : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond) || type_ == RigidbodyType2D::Static) return;
  angularVelocity_ = degreesPerSecond;
  if (world_ && rec_) world_->SetBodyAngularVelocity(*this, degreesPerSecond);
}

void Rigidbody2D::setGravityScale(float s) {
  if (!std::isfinite(s)) return;
  gravityScale_ = s;
  if (world_ && rec_) world_->ApplyBodySettings(*this);
}

// The world's figure is used only for a dynamic body with auto mass on. With mass_ at 3 and no
// body yet, this returns 3 even if auto mass is on.
float Rigidbody2D::mass() const {
  if (useAutoMass_ && world_ && rec_ && type_ == RigidbodyType2D::Dynamic) return world_->BodyMass(*this);
  return mass_;
}

void Rigidbody2D::setMass(float m) {
  // NaN needs the isfinite test, because NaN <= 0 is false.
  if (!std::isfinite(m) || m <= 0) {
    Log::Warning("physics: a mass must be above 0; " + gameObject().name() + " keeps its own");
    return;
  }
  mass_ = m;
  if (world_ && rec_) world_->ApplyBodySettings(*this);
}

void Rigidbody2D::setUseAutoMass(bool on) {
  useAutoMass_ = on;
  if (world_ && rec_) world_->ApplyBodySettings(*this);
}

void Rigidbody2D::setDrag(float d) {
  if (!std::isfinite(d)) return;
  // Negative damping is clamped, so -2 is stored as 0.
  drag_ = std::max(0.0f, d);
  if (world_ && rec_) world_->ApplyBodySettings(*this);
}

void Rigidbody2D::setAngularDrag(float d) {
  if (!std::isfinite(d)) return;
  angularDrag_ = std::max(0.0f, d);
  if (world_ && rec_) world_->ApplyBodySettings(*this);
}

void Rigidbody2D::setFixedRotation(bool on) {
  fixedRotation_ = on;
  if (world_ && rec_) world_->ApplyBodySettings(*this);
}

void Rigidbody2D::setSimulated(bool on) {
  simulated_ = on;
  if (world_ && rec_) world_->ApplyBodySettings(*this);
}

Vec2 Rigidbody2D::position() const {
  return world_ && rec_ ? world_->BodyPosition(*this) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
  return world_ && rec_ ? world_->BodyRotation(*this) : transform().rotation();
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!Finite(force)) {
    Log::Warning("physics: ignoring a non-finite force on " + gameObject().name());
    return;
  }
  // Nothing is stored for later: a force given while there is no body is lost.
  if (type_ != RigidbodyType2D::Dynamic || !world_ || !rec_) return;
  world_->BodyAddForce(*this, force, mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!std::isfinite(torque) || type_ != RigidbodyType2D::Dynamic || !world_ || !rec_) return;
  world_->BodyAddTorque(*this, torque, mode);
}

void Rigidbody2D::MovePosition(Vec2 p) {
  if (!Finite(p)) {
    Log::Warning("physics: ignoring a non-finite move for " + gameObject().name());
    return;
  }
  if (world_ && rec_) {
    world_->BodyMoveTo(*this, p);
    return;
  }
  // Without a body the transform moves at once and keeps its z.
  transform().setPosition({p, transform().position().z});
}

bool Rigidbody2D::isAwake() const { return world_ && rec_ && world_->BodyAwake(*this); }

void Rigidbody2D::WakeUp() {
  if (world_ && rec_) world_->BodyWake(*this);
}

void Rigidbody2D::OnEnable() {
  // Looked up once and kept; if no world was found, the next enable tries again.
  if (!world_) world_ = PhysicsWorld::For(gameObject());
  if (!world_) {
    Log::Warning("physics: no engine for the rigidbody of " + gameObject().name());
    return;
  }
  world_->RigidbodyEnabled(*this);
}

void Rigidbody2D::OnDisable() {
  if (world_) world_->RigidbodyDisabled(*this);
}

void Rigidbody2D::OnDestroy() {
  if (world_) world_->RigidbodyDestroyed(*this);
  // From here on the world_ checks fail, so later calls use the stored values and the transform.
  world_ = nullptr;
}

}  // namespace platform
