#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/TweenRef.h"

namespace platform {
class Collider2D;
}

namespace Plonq {

// The drum's wind: an area with a trigger shape that pushes every body whose shape is inside it with
// `currentForce` on each physics step. The force ramps up to `Force` and back down to nothing.
class WindComponent : public platform::Behaviour {
 public:
  // The full wind force (designer value).
  platform::Vec2 Force{0, 0};
  // The force applied now.
  platform::Vec2 currentForce{0, 0};
  // The shapes inside the area, in the order they entered; a shape that entered twice is listed twice.
  std::vector<platform::Ref<platform::Collider2D>> objects;

  // From the present force to `Force` in 2 s.
  void StartWind();
  // To no force in 1 s.
  void StopWind();

  void OnTriggerEnter2D(platform::Collider2D& other) override;
  void OnTriggerExit2D(platform::Collider2D& other) override;
  void FixedUpdate() override;

 private:
  void TweenForce(platform::Vec2 to, float seconds);
  platform::TweenRef windTweener;
};

}  // namespace Plonq
