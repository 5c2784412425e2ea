#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {
class Collider2D;
}

namespace Plonq {

// The capsule machine's push area: while a spin shakes, every capsule (tag "niudan") that stays in
// its trigger is pushed on each physics step.
class BallAddForce : public platform::Behaviour {
 public:
  static constexpr const char* CapsuleTag = "niudan";
  platform::Vec2 force{300, 400};

  void OnTriggerStay2D(platform::Collider2D& other) override;
  void OnDisable() override;

 private:
  bool said_ = false;
};

// A marker the machine's scene carries; nothing reads it.
class TriggerBall : public platform::Behaviour {};

}  // namespace Plonq
