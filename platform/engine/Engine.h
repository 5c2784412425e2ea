#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"

namespace platform {

// The player loop. One Step is one frame:
//   platform events and input -> network replies and asset loads -> wake and
//   start of new objects -> Update, LateUpdate -> fixed physics steps of 0.02 s
//   of game time (FixedUpdate, step, contacts) -> tweens, timers, routines ->
//   deferred destroys -> render.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();
  Scene& scene() { return *scene_; }

  void AddSystem(EngineSystem* s);
  void RemoveSystem(EngineSystem* s);
  // Adds a system that the engine keeps: it is destroyed with the engine,
  // after the scene, so services created on demand need no other owner.
  EngineSystem* AdoptSystem(std::unique_ptr<EngineSystem> s);
  template <class T>
  T* FindSystem() const {
    // Remembered per type: tweens and timers ask for their system on every call.
    const size_t slot = SystemSlot<T>();
    if (slot < found_.size() && found_[slot].known) return static_cast<T*>(found_[slot].system);
    T* hit = nullptr;
    for (auto* s : systems_)
      if ((hit = dynamic_cast<T*>(s))) break;
    if (slot >= found_.size()) found_.resize(slot + 1);
    found_[slot] = {true, hit};
    return hit;
  }
  void AddPointerRouter(PointerRouter* r);
  void RemovePointerRouter(PointerRouter* r);

  // Runs one frame after `realSeconds` of real time have passed.
  void Step(double realSeconds);
  // Pointer input for the next frame's input stage.
  void PushPointer(const PointerEvent& e) { pointerQueue_.push_back(e); }

  // Application notifications (window or harness).
  void SetFocus(bool focused);
  void SetPaused(bool paused);
  // Sends the quit notification once.
  void NotifyQuit();

  int64_t frames() const { return frames_; }
  int64_t fixedStepsTotal() const { return fixedSteps_; }
  int fixedStepsLastFrame() const { return fixedStepsLastFrame_; }

 private:
  struct Found {
    bool known = false;
    void* system = nullptr;  // the T* found for the slot's type
  };
  static size_t NextSystemSlot() {
    static size_t next = 0;
    return next++;
  }
  template <class T>
  static size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
  }

  // Makes the preference store's writes durable; run whenever the game may be about to go away.
  static void SyncPreferences();

  std::unique_ptr<Scene> scene_;
  std::vector<EngineSystem*> systems_;
  std::vector<EngineSystem*> sorted_;  // systems_ by ascending order(), ties in the order added
  // A system as a frame sees it: with the stages it was known not to use when the frame began.
  struct FrameSystem {
    EngineSystem* system;
    unsigned unused;
  };
  std::vector<FrameSystem> frameSystems_;  // the running frame's copy of sorted_
  int stepDepth_ = 0;
  mutable std::vector<Found> found_;  // cleared whenever the systems change
  std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;
  std::vector<PointerRouter*> routers_;
  std::deque<PointerEvent> pointerQueue_;
  double fixedAccumulator_ = 0;
  int64_t frames_ = 0;
  int64_t fixedSteps_ = 0;
  int fixedStepsLastFrame_ = 0;
  bool quitSent_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace platform
