#pragma once

namespace platform {

class Engine;

// A platform service that runs at fixed points of the player loop. Systems
// run in ascending order() within each stage.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int order() const { return 0; }
  // Stage 1: window and platform events (may push pointer events).
  virtual void PollEvents(Engine&) {}
  // Stage 2: finished network replies and asset loads.
  virtual void PollServices(Engine&) {}
  // Inside each fixed step, after FixedUpdate: advance the simulation.
  virtual void PhysicsStep(Engine&, float /*dt*/) {}
  // After each fixed step: deliver what the step produced (contacts).
  virtual void AfterPhysicsStep(Engine&) {}
  // After the fixed steps: tweens, timers and the like, on this frame's time.
  virtual void Advance(Engine&) {}
  // After deferred destroys: draw the frame.
  virtual void Render(Engine&) {}
};

}  // namespace platform
