#include "minigames/lottery/WindComponent.h"

#include <algorithm>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/Tweens.h"

namespace Plonq {

void WindComponent::TweenForce(platform::Vec2 to, float seconds) {
  windTweener.Kill();
  platform::Ref<WindComponent> self(this);
  windTweener = platform::Tweens::To<platform::Vec2>(
      this, [self] { return self ? self->currentForce : platform::Vec2{}; },
      [self](platform::Vec2 v) {
        if (self) self->currentForce = v;
      },
      to, seconds);
}

void WindComponent::StartWind() { TweenForce(Force, 2.0f); }

void WindComponent::StopWind() { TweenForce({0, 0}, 1.0f); }

void WindComponent::OnTriggerEnter2D(platform::Collider2D& other) { objects.emplace_back(&other); }

void WindComponent::OnTriggerExit2D(platform::Collider2D& other) {
  // The leaving shape may already be on its way out of the scene; match it by address.
  auto it =
      std::find_if(objects.begin(), objects.end(),
                   [&other](const platform::Ref<platform::Collider2D>& r) { return r.get() == &other; });
  if (it != objects.end()) {
    objects.erase(it);
    return;
  }
  // A destroyed shape no longer answers to its address: drop whatever has gone.
  std::erase_if(objects, [](const platform::Ref<platform::Collider2D>& r) { return !r; });
}

void WindComponent::FixedUpdate() {
  if (currentForce.x == 0 && currentForce.y == 0) return;
  for (const auto& shape : objects)
    if (platform::Collider2D* c = shape.get())
      if (platform::Rigidbody2D* body = c->attachedRigidbody()) body->AddForce(currentForce);
}

}  // namespace Plonq
