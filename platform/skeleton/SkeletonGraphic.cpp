/*
 * Plays a skeleton's tracks inside the UI: each Update advances the track state, and Populate
 * emits one draw command with the look found for track 0's animation, or nothing when there is
 * none.
 */
#include "platform/skeleton/SkeletonGraphic.h"

#include "platform/engine/Time.h"

namespace platform {

std::string SkeletonGraphic::currentAnimation() const {
  TrackEntry* e = state_.GetCurrent(0);
  return e ? e->animation : std::string();
}

void SkeletonGraphic::Start() {
  // An animation put on track 0 before Start wins over the starting one.
  if (!startingAnimation.empty() && !state_.GetCurrent(0))
    state_.SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonGraphic::Update() {
  float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  state_.Update(dt * timeScale);
}

void SkeletonGraphic::Populate(DrawList& out, const UiDrawState& s) {
  std::string name = currentAnimation();
  if (name.empty()) return;
  std::string look = state_.LookFor(name);
  if (look.empty()) return;
  DrawCmd cmd = BaseCommand(s);
  cmd.look = std::move(look);
  out.Add(std::move(cmd));
}

}  // namespace platform
