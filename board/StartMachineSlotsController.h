#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Collider2D;
}

namespace Plonq {

class PathTween;

// The 777 hole that travels over the board: a ball that passes through it shakes the camera and
// starts the slot machine; the ball itself falls on.
class StartMachineSlotsController : public platform::Behaviour {
 public:
  // The path mover on this object (found when it wakes unless set).
  platform::Ref<PathTween> path;
  // Template of the light shown when a ball passes.
  std::string startMachineSlotsLightPref;
  // Seconds the light stays.
  float lightSeconds = 3;

  // The timed slow-down: the path's time scale becomes 0.5 (never less), and 1 again when it ends.
  void StartMachineSlotsSlowDown();
  void StopMachineSlotsSlowDown();

  // A pass of a ball; false when it did nothing (not a ball, not on the board, the gate closed).
  bool BallPass(platform::GameObject& ball);
  // Passes that took effect in this process.
  int passes() const { return passes_; }

  void Awake() override;
  void OnTriggerEnter2D(platform::Collider2D& other) override;

 private:
  int passes_ = 0;
};

}  // namespace Plonq
