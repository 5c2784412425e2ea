#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
class Behaviour;

// Anything attached to a GameObject.
class Component : public Object {
 public:
  GameObject& gameObject() const { return *go_; }
  Transform& transform() const;
  template <class T>
  T* GetComponent() const;
  // This component as a behaviour, or null: what a dynamic_cast says, without its cost on the
  // paths that look at every component of an object.
  Behaviour* AsBehaviour();

  // Kinds of component the engine's walks ask for often, as bits an object keeps for its live
  // components (GameObject::hasComponentKind), so a walk over many objects skips those without one.
  static constexpr uint32_t kKindCanvasGroup = 1;
  uint32_t kinds() const { return kinds_; }

 protected:
  // Called by a constructor, before the component is attached.
  void SetKinds(uint32_t kinds) { kinds_ = kinds; }
  friend class GameObject;
  friend class Scene;
  friend class Behaviour;
  // Attached to its object (before any wake).
  virtual void OnAttached() {}

 private:
  GameObject* go_ = nullptr;
  uint32_t kinds_ = 0;
  bool isBehaviour_ = false;
};

// A component with the engine's lifecycle calls. Every hook is optional.
class Behaviour : public Component {
 public:
  Behaviour() { isBehaviour_ = true; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;

  // Lifecycle, in the order the engine calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The three per-frame calls. Most behaviours (graphics, shapes, layout pieces) use none of them;
  // the default bodies tell the engine so on their first call and are not called again. An
  // override therefore never calls these base versions.
  virtual void FixedUpdate() { unusedCalls_ |= kFixedCall; }
  virtual void Update() { unusedCalls_ |= kUpdateCall; }
  virtual void LateUpdate() { unusedCalls_ |= kLateCall; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Application notifications from the window (or the test harness).
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  // Physics, delivered after each step.
  // As with the per-frame calls, an override never calls these base versions.
  virtual void OnCollisionEnter2D(const Collision2D&) { unusedHooks_ |= kCollisionEnter; }
  virtual void OnCollisionStay2D(const Collision2D&) { unusedHooks_ |= kCollisionStay; }
  virtual void OnCollisionExit2D(const Collision2D&) { unusedHooks_ |= kCollisionExit; }
  virtual void OnTriggerEnter2D(Collider2D&) { unusedHooks_ |= kTriggerEnter; }
  virtual void OnTriggerStay2D(Collider2D&) { unusedHooks_ |= kTriggerStay; }
  virtual void OnTriggerExit2D(Collider2D&) { unusedHooks_ |= kTriggerExit; }

  // Frame-stepped routines hosted by this behaviour. They stop when it is
  // disabled through its object's deactivation, or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool wantsFrameCalls() const { return frameCalls_; }
  static constexpr unsigned kFixedCall = 1, kUpdateCall = 2, kLateCall = 4;
  // Whether the per-frame pass of that kind still calls this behaviour.
  bool wantsCall(unsigned kind) const { return frameCalls_ && (unusedCalls_ & kind) == 0; }
  // OnEnable ran and OnDisable has not: enabled, active in the hierarchy and woken.
  bool onEnableCalled() const { return onEnableCalled_; }
  // Its object's destruction was asked for: gameObject().destroyRequested(), without reading the object.
  bool objectDoomed() const { return objectDoomed_; }
  // Contact hooks, as bits: the default bodies mark theirs unused on their first call, so a
  // delivery that nobody can hear (the many pairs whose behaviours have no such hook) costs nothing.
  static constexpr unsigned kCollisionEnter = 1, kCollisionStay = 2, kCollisionExit = 4, kTriggerEnter = 8,
                            kTriggerStay = 16, kTriggerExit = 32;
  bool mayHear(unsigned hook) const { return (unusedHooks_ & hook) == 0; }

 protected:
  // For behaviours that never use FixedUpdate, Update or LateUpdate (physics
  // shapes and bodies, of which a scene has many): the per-frame passes skip them.
  void SkipFrameCalls() { frameCalls_ = false; }

 private:
  friend class GameObject;
  friend class Scene;
  bool frameCalls_ = true;
  unsigned unusedCalls_ = 0;
  unsigned unusedHooks_ = 0;
  // Attach order among behaviours with per-frame calls, and the per-frame lists (by kind bit) that
  // hold it now (see Scene::RunCalls).
  uint64_t callOrder_ = 0;
  unsigned listed_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not
  bool startQueued_ = false;
  bool objectDoomed_ = false;  // its object's destruction was asked for (GameObject::destroyRequested)
};

inline Behaviour* Component::AsBehaviour() { return isBehaviour_ ? static_cast<Behaviour*>(this) : nullptr; }

}  // namespace platform

// Component::GetComponent<T> is defined with GameObject, which needs this
// header first; including it here gives every user of Component the body.
#include "platform/engine/GameObject.h"
