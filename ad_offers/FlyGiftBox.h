#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/timer/Timer.h"

namespace platform {
class Button;
class GameObject;
}  // namespace platform

namespace Plonq {

// The gift box that rises over the board, swaying from side to side, once its feature is unlocked;
// a tap opens the money dialog. It waits while a side view is up or bonus time runs, and parks for
// good while the rewards gate is closed.
class FlyGiftBox : public platform::Behaviour {
 public:
  // Seconds a delayed flight waits while the board is away or in bonus time.
  static constexpr float kRetrySeconds = 10;
  static constexpr float kRiseSeconds = 25;
  static constexpr float kSwaySeconds = 10;

  platform::Ref<platform::Button> btn;
  // Markers whose local positions give the path: parked at the bottom, up to the top, swaying
  // between left and right.
  platform::Ref<platform::GameObject> topTarget;
  platform::Ref<platform::GameObject> bottomTarget;
  platform::Ref<platform::GameObject> leftTarget;
  platform::Ref<platform::GameObject> rightTarget;
  // Seconds between flights.
  float timerDuration = 25;
  std::shared_ptr<platform::Timer> loopTimer;
  bool isFly = false;

  // Starts a flight now (or parks, or waits, as the board stands).
  void Fly();
  // Parks the box and starts a flight after `duration` seconds.
  void Fly(float duration);
  void Stop();
  void OnClick();

  void Start() override;
  void OnDestroy() override;

 private:
  void Schedule(float seconds);
};

}  // namespace Plonq
