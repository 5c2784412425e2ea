#pragma once

namespace platform {

class Engine;

// A platform service that runs at fixed points of the player loop. Systems
// run in ascending order() within each stage. Every stage is optional: the default bodies tell the
// engine so on their first call and are not called again, so an override never calls them.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int order() const { return 0; }
  // Stage 1: window and platform events (may push pointer events).
  virtual void PollEvents(Engine&) { unusedStages_ |= kPollEvents; }
  // Stage 2: finished network replies and asset loads.
  virtual void PollServices(Engine&) { unusedStages_ |= kPollServices; }
  // Inside each fixed step, after FixedUpdate: advance the simulation.
  virtual void PhysicsStep(Engine&, float /*dt*/) { unusedStages_ |= kPhysicsStep; }
  // After each fixed step: deliver what the step produced (contacts).
  virtual void AfterPhysicsStep(Engine&) { unusedStages_ |= kAfterPhysicsStep; }
  // After the fixed steps: tweens, timers and the like, on this frame's time.
  virtual void Advance(Engine&) { unusedStages_ |= kAdvance; }
  // After deferred destroys: draw the frame.
  virtual void Render(Engine&) { unusedStages_ |= kRender; }

  static constexpr unsigned kPollEvents = 1, kPollServices = 2, kPhysicsStep = 4, kAfterPhysicsStep = 8,
                            kAdvance = 16, kRender = 32;
  // The stages this system was found not to use.
  unsigned unusedStages() const { return unusedStages_; }

 private:
  unsigned unusedStages_ = 0;
};

}  // namespace platform
