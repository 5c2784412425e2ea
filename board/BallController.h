#pragma once
#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class SpriteRenderer;
}

namespace Plonq {

enum class BallType : int { White = 0, Green = 1 };

// One ball of the board: shows its colour, leaves play below the death line and, while in play,
// nudges itself when it has come to rest on something.
class BallController : public platform::Behaviour {
 public:
  // A ball at or below this world y has left the board.
  static constexpr float kDeathLineY = -10;
  // The watchdog's period and the distance under which a ball counts as stuck.
  static constexpr float kCheckSeconds = 0.1f;
  static constexpr float kStuckDistance = 0.01f;

  // Looks: index 0 white, index 1 green.
  std::array<std::string, 2> sprites{"ball_white", "ball_green"};
  platform::Ref<platform::SpriteRenderer> spriteRenderer;
  bool isRecycle = true;
  bool isCheck = true;
  platform::RoutineHandle syncCheckBlockIE{};
  platform::Vec3 lastPos{};

  BallType GetBallType() const { return ballType_; }
  // Also puts the type's look on the renderer.
  void SetBallType(BallType type);

  // (Re)starts the watchdog. It runs on GameManager, so a deactivated ball's watchdog still sees
  // isCheck go false and ends.
  void StartCheckBlock();
  // Out of play and back to the pool.
  void Kill();
  void CollectBall() {}

  void Awake() override;
  void Update() override;

 private:
  static platform::Routine CheckBlock(platform::Ref<BallController> self);
  // The object the current watchdog runs on, to stop it there.
  platform::Ref<platform::Behaviour> checkHost_;
  BallType ballType_ = BallType::White;
};

}  // namespace Plonq
