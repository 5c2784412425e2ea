#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

class PhysicsWorld;
namespace physics_internal {
struct BodyRec;
}

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// A body of the physics world; the colliders on its object and its children
// are its shapes. Dynamic bodies write their pose back into the transform
// after each step; moving the transform from game code teleports the body.
//
// Kinematic bodies are frozen: switching to kinematic zeroes both velocities,
// forces and impulses are ignored while kinematic and gravity does not move
// them (an explicit setVelocity or MovePosition still does). Switching back to
// dynamic resumes from rest.
//
// A disabled component, an inactive object, `simulated` off, or a body with no
// shape takes the body out of the world; it keeps its velocity for when it
// comes back. Rigidbodies take no per-frame calls. Units: meters, seconds,
// kilograms, degrees for angles, N*m for torques.
class Rigidbody2D : public Behaviour {
 public:
  Rigidbody2D() { SkipFrameCalls(); }
  explicit Rigidbody2D(RigidbodyType2D type) : type_(type) { SkipFrameCalls(); }
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void setBodyType(RigidbodyType2D type);
  bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  void setIsKinematic(bool on) { setBodyType(on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  void setAngularVelocity(float degreesPerSecond);

  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float s);
  // With useAutoMass off (the default) the body weighs `mass` whatever its
  // shapes; with it on, the colliders' densities decide.
  float mass() const;
  void setMass(float m);
  bool useAutoMass() const { return useAutoMass_; }
  void setUseAutoMass(bool on);
  float drag() const { return drag_; }  // linear damping
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool fixedRotation() const { return fixedRotation_; }
  void setFixedRotation(bool on);
  bool freezeRotation() const { return fixedRotation_; }
  void setFreezeRotation(bool on) { setFixedRotation(on); }
  bool simulated() const { return simulated_; }
  void setSimulated(bool on);

  // World pose of the body (the transform's while the body is not in the world).
  Vec2 position() const;
  float rotation() const;  // degrees

  // Ignored unless the body is dynamic and in the world.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // Moves the body to the point during the next step: a kinematic body sweeps
  // there (pushing what it meets), others are placed there.
  void MovePosition(Vec2 position);

  bool isAwake() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  physics_internal::BodyRec* rec_ = nullptr;
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  // Kept here while there is no body yet.
  Vec2 velocity_{};
  float angularVelocity_ = 0;
  float gravityScale_ = 1;
  float mass_ = 1;
  bool useAutoMass_ = false;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool fixedRotation_ = false;
  bool simulated_ = true;
};

}  // namespace platform
