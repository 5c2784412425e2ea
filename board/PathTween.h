#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/tween/TweenPath.h"

namespace Plonq {

// Moves its object's local position along a path set in the scene, looping, at a speed the code may
// scale (the moving 777 hole's slow-down). Game time: it stands still while the game is paused.
class PathTween : public platform::Behaviour {
 public:
  // Local points of the path, in order; the object starts at the first.
  std::vector<platform::Vec3> points;
  platform::PathType pathType = platform::PathType::Linear;
  // Seconds for one pass at time scale 1.
  float duration = 8;
  // Passes before it stops; -1 without end. Yoyo passes run back and forth.
  int loops = -1;
  bool yoyo = true;
  // Multiplies the passing of time along the path.
  float timeScale = 1;

  // Seconds travelled, at the path's own scale.
  double elapsed() const { return elapsed_; }
  void Goto(double seconds);

  void Awake() override;
  void Update() override;

 private:
  void Apply();

  platform::TweenPath path_;
  double elapsed_ = 0;
};

}  // namespace Plonq
