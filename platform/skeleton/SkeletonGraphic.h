/*
 * A UI graphic that owns a SkeletonState and forwards animation calls to it. Drawing looks only at
 * track 0; other tracks still run and raise their events.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/skeleton/SkeletonState.h"
#include "platform/ui/Graphic.h"

namespace platform {

// The UI form of the skeletal-animation stand-in: same tracks, drawn by its
// canvas as track 0's stand-in look inside its rect.
class SkeletonGraphic : public Graphic {
 public:
  SkeletonState& state() { return state_; }
  const std::string& skeletonName() const { return state_.skeleton; }
  // Entries already made keep the duration they were given; only later ones look up their length
  // under the new name.
  void setSkeletonName(std::string name) { state_.skeleton = std::move(name); }
  const std::string& skin() const { return skin_; }
  void setSkin(std::string s) { skin_ = std::move(s); }
  float timeScale = 1;
  // Picks the clock that Update reads; timeScale multiplies either one, on top of the state's own
  // timeScale.
  bool useUnscaledTime = false;
  std::string startingAnimation;
  bool startingLoop = true;

  std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop) {
    return state_.SetAnimation(track, name, loop);
  }
  std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop, float delay = 0) {
    return state_.AddAnimation(track, name, loop, delay);
  }
  std::string currentAnimation() const;

  void Start() override;
  void Update() override;
  void Populate(DrawList& out, const UiDrawState& state) override;

 private:
  SkeletonState state_;
  std::string skin_ = "default";
};

}  // namespace platform
