/*
 * Advances a SkeletonState each frame and turns track 0 into a single draw command. The component
 * is in DrawRegistry only between OnEnable and OnDisable, and CollectDraws adds nothing when no
 * animation plays, the object is inactive in its hierarchy or the state has no look for the
 * animation.
 */
#include "platform/skeleton/SkeletonAnimation.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace platform {

std::string SkeletonAnimation::currentAnimation() const {
  TrackEntry* e = state_.GetCurrent(0);
  return e ? e->animation : std::string();
}

void SkeletonAnimation::Start() {
  // An animation put on track 0 before Start is kept and not replaced by the starting one.
  if (!startingAnimation.empty() && !state_.GetCurrent(0))
    state_.SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonAnimation::Update() {
  float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  state_.Update(dt * timeScale);
}

void SkeletonAnimation::OnEnable() { DrawRegistry::Add(this); }
void SkeletonAnimation::OnDisable() { DrawRegistry::Remove(this); }

void SkeletonAnimation::CollectDraws(DrawList& out) {
  std::string name = currentAnimation();
  if (name.empty() || !gameObject().activeInHierarchy()) return;
  std::string look = state_.LookFor(name);
  if (look.empty()) return;
  DrawCmd cmd;
  cmd.space = DrawSpace::World;
  cmd.sortingLayer = sortingLayer;
  cmd.sortingOrder = sortingOrder;
  Vec3 p = transform().position();
  Vec3 s = transform().lossyScale();
  cmd.z = p.z;
  cmd.center = p.xy();
  // A mirrored object has a negative scale, but the size must stay positive: a width of 2 at scale
  // -1.5 gives 3.
  cmd.size = {size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
  cmd.rotation = transform().rotation();
  cmd.color = color;
  cmd.look = std::move(look);
  out.Add(std::move(cmd));
}

}  // namespace platform
