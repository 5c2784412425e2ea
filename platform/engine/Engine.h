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
    for (auto* s : systems_)
      if (auto* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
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
  std::vector<EngineSystem*> SortedSystems() const;

  std::unique_ptr<Scene> scene_;
  std::vector<EngineSystem*> systems_;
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
