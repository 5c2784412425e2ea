#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"
#include "platform/ui/UiEvent.h"

namespace platform {

// A stand-in for a particle system: a timed effect that plays for `duration`
// seconds of game time (again and again with `loop`) and is drawn as one
// burst of its look that grows and fades, or not at all without a look.
// Under a canvas it draws in screen space, else in the world.
class ParticleEffect : public Behaviour, public Drawable {
 public:
  enum class StopAction { None, Disable, Destroy };

  float duration = 1;
  bool loop = false;
  bool playOnAwake = true;  // plays each time it is enabled
  float speed = 1;
  bool useUnscaledTime = false;
  StopAction stopAction = StopAction::None;
  UiEvent<> onStopped;  // after a non-looping run ends by itself or Stop()

  std::string look;
  Vec2 size{1, 1};  // world units, or canvas units under a canvas
  Color color = Color::white();
  int sortingLayer = 0;
  int sortingOrder = 0;

  void Play();
  void Stop();
  void Pause();
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  // Seconds into the current run (or loop cycle).
  float time() const { return time_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void CollectDraws(DrawList& out) override;

 private:
  void Finish();

  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
};

}  // namespace platform
