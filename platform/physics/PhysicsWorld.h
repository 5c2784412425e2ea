#pragma once
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"
#include "platform/physics/RaycastHit2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {

class Engine;
class GameObject;
class Collider2D;

// The 2D physics of one engine. Created on first use and kept by the engine.
//
// Each fixed step it moves bodies whose transforms game code changed, steps
// the simulation, writes dynamic poses back to their transforms and, after the
// step, delivers the contacts that began, stayed or ended. Nothing of the game
// runs inside the simulation, so a contact handler may destroy objects,
// disable colliders or change body types.
//
// Contact delivery, per pair of colliders (triggers alike), to the enabled
// behaviours of each collider's object (and of its rigidbody's object when
// that is a parent); the physics components themselves hear nothing:
//  - enter once when they start touching, stay on every later step while they
//    touch, exit once when they part;
//  - when a collider leaves the world (disabled, deactivated, destroyed, or its
//    body does), the pair ends: at the next delivery the side that is still
//    there gets its exit, naming the collider that left; a destroyed object
//    gets nothing, and a destroyed collider is still readable (with its
//    parents) during that call;
//  - a pair that ended before its enter was delivered, because a side left,
//    is dropped without enter or exit;
//  - kinematic and static bodies touch only dynamic ones, so turning a body
//    kinematic ends its contacts with static ones;
//  - a shape rebuilt while touching (new size, scale, friction...) keeps its
//    pairs: no exit and enter for a pair that goes on touching.
// Transforms moved by game code reach the bodies at the next step, not
// before; queries see shapes added or changed this frame.
//
// It also answers the WorldPicker: the objects whose colliders contain a world point.
class PhysicsWorld : public EngineSystem {
 public:
  // The world of `engine`, created on first use.
  static PhysicsWorld* Of(Engine& engine);
  // The world of Engine::Current(), created on first use; null without an engine.
  static PhysicsWorld* Current();
  // The world of the engine `go` lives in (or of the current engine).
  static PhysicsWorld* For(const GameObject& go);

  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec2 gravity() const;
  void setGravity(Vec2 g);
  void setIterations(int velocityIterations, int positionIterations);

  void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // Queries; see Physics2D.
  std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask);
  std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask);
  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask);
  // The objects whose colliders contain the point, topmost first.
  std::vector<GameObject*> Pick(Vec2 worldPoint);

  // Bodies taking part in the simulation, and colliding pairs being tracked.
  int bodyCount() const;
  int pairCount() const;

  void PhysicsStep(Engine& engine, float dt) override;
  void AfterPhysicsStep(Engine& engine) override;

 private:
  explicit PhysicsWorld(Engine& engine);
  friend class Collider2D;
  friend class Rigidbody2D;

  // Collider2D.
  void ColliderEnabled(Collider2D& c);
  void ColliderDisabled(Collider2D& c);
  void ColliderDestroyed(Collider2D& c);
  void ColliderChanged(Collider2D& c);
  bool ColliderOverlapPoint(const Collider2D& c, Vec2 point);
  int ColliderShapeCount(const Collider2D& c) const;

  // Rigidbody2D.
  void RigidbodyEnabled(Rigidbody2D& rb);
  void RigidbodyDisabled(Rigidbody2D& rb);
  void RigidbodyDestroyed(Rigidbody2D& rb);
  void ApplyBodyType(Rigidbody2D& rb, RigidbodyType2D previous);
  void ApplyBodySettings(Rigidbody2D& rb);
  Vec2 BodyVelocity(const Rigidbody2D& rb) const;
  void SetBodyVelocity(Rigidbody2D& rb, Vec2 v);
  float BodyAngularVelocity(const Rigidbody2D& rb) const;
  void SetBodyAngularVelocity(Rigidbody2D& rb, float degreesPerSecond);
  Vec2 BodyPosition(const Rigidbody2D& rb) const;
  float BodyRotation(const Rigidbody2D& rb) const;
  float BodyMass(const Rigidbody2D& rb) const;
  void BodyAddForce(Rigidbody2D& rb, Vec2 force, ForceMode2D mode);
  void BodyAddTorque(Rigidbody2D& rb, float torque, ForceMode2D mode);
  void BodyMoveTo(Rigidbody2D& rb, Vec2 position);
  bool BodyAwake(const Rigidbody2D& rb) const;
  void BodyWake(Rigidbody2D& rb);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
