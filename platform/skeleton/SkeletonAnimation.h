#pragma once
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"
#include "platform/skeleton/SkeletonState.h"

namespace platform {

// A world-space stand-in for a skeletal animation: its tracks advance on game
// time and, while track 0 plays, it draws the animation's stand-in look (see
// SkeletonState::LookFor) inside `size` (world units) around its position.
class SkeletonAnimation : public Behaviour, public Drawable {
 public:
  SkeletonState& state() { return state_; }
  const std::string& skeletonName() const { return state_.skeleton; }
  void setSkeletonName(std::string name) { state_.skeleton = std::move(name); }
  const std::string& skin() const { return skin_; }
  void setSkin(std::string s) { skin_ = std::move(s); }
  float timeScale = 1;
  bool useUnscaledTime = false;
  std::string startingAnimation;  // set on track 0 at Start when not empty
  bool startingLoop = true;

  Vec2 size{2, 2};
  Color color = Color::white();
  int sortingLayer = 0;
  int sortingOrder = 0;

  std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop) {
    return state_.SetAnimation(track, name, loop);
  }
  std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop, float delay = 0) {
    return state_.AddAnimation(track, name, loop, delay);
  }
  // Track 0's animation, empty when nothing plays.
  std::string currentAnimation() const;

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void CollectDraws(DrawList& out) override;

 private:
  SkeletonState state_;
  std::string skin_ = "default";
};

}  // namespace platform
