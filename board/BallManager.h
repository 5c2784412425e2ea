#pragma once
#include <string>
#include <vector>

#include "board/BallController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class GameObject;
}

namespace Plonq {

// The board's ball pool and its only maker of balls; the balls are its children.
class BallManager : public platform::Behaviour {
 public:
  static inline BallManager* ins = nullptr;

  // Scene templates: the ball (BallController, body, circle shape, tag "Ball") and the big pin ball.
  std::string BallPref = "Ball";
  std::string BallPinPref = "BallPin";
  // Every pooled ball ever made, in creation order.
  std::vector<platform::Ref<platform::GameObject>> ballPool;
  // Horizontal distance between the balls of a green row.
  float space = 0.5f;

  // One white ball at (x, top + 1).
  void DropBall(float x);
  // One green ball at (x, top + 1).
  void DropBallGreen(float x);
  // One white ball at pos + (0, top + 2).
  void DropBall(platform::Vec2 pos);
  // Green waves of ten a second apart; the last wave holds the remainder (empty for a multiple of
  // ten). The type is not used: waves are green.
  void DropBall(int count, BallType ballType);
  // One symmetric green row of n balls at top + 1.
  void CreateGreenBall(int remainingCount);
  // A pin ball at pos + (0, top + 2); pin balls are not pooled.
  platform::GameObject* DropZivUvur(platform::Vec2 pos);
  // The first inactive pooled ball, or a new one appended to the pool, placed, typed and watched.
  platform::GameObject* GetGoForPool(platform::Vec3 origin, float scaleRation, BallType type);
  // World y of the screen's top edge.
  float GetTopBorder() const;
  // True when no ball is in play.
  bool IsHaveBallShow() const;
  void PlayWaveAudio();

  // The x of ball i of a green row of n.
  static float GreenRowX(int i, int n, float space);

  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Routine Waves(int rows, int remainder);
  platform::Routine WaveAudioLater();
  platform::GameObject* MakeBall(const std::string& templ, platform::Vec3 pos, float scale);
};

}  // namespace Plonq
