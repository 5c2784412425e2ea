#pragma once
#include <cstdint>
#include <functional>

#include "board/ObstacleConfig.h"
#include "board/ObstacleType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class CircleCollider2D;
class SpriteRenderer;
class Camera;
struct Collision2D;
}  // namespace platform

namespace Plonq {

// One board cell. Its type decides look, hit points, whether balls bounce off it and what a ball
// contact pays; when its hit points run out it empties and asks the manager for one refill.
class ObstacleController : public platform::Behaviour {
 public:
  // Designer flags.
  bool dontEntity = false;            // may never hold a grey block
  bool isSlotMachineBoomPos = false;  // turned into a bomb by the slot machine's bomb reward

  // Hit points left: -1 before the first type change, then the configured value of each new type.
  int32_t hp = -1;
  platform::Ref<platform::SpriteRenderer> sr;
  platform::Ref<platform::CircleCollider2D> circle;
  // The light on child 0; may be absent.
  platform::Ref<platform::SpriteRenderer> obslight;
  ObstacleConfig obstacleConfig;
  // The type the last Kill removed, for its delayed refill.
  ObstacleType temp = ObstacleType::empty;

  // The current type. Setting it is a full type change: configured hit points and look, and the
  // create effect for coin and higher.
  ObstacleType obstacleType() const { return obstacleType_; }
  // Behind a side view the cell takes its new type but stays hidden (scale 0, no shape); the return
  // to the board shows it again.
  void setObstacleType(ObstacleType type);

  // One ball contact; `action` runs first (the contact handler ends bombed balls with it).
  void Hit(const std::function<void()>& action = {});
  // Pays for one hit by the current type.
  void AddValue(int32_t addValue);
  // Bomb blast: kills every non-empty cell within 2 units, itself included; no chaining.
  void BoomEvent();
  // Destroys the cell with one payout; with `isReCreate` a refill follows 0.5 s later.
  void Kill(bool isReCreate);
  // The refill that a Kill set up, for the type it removed.
  void CheckCreateObstacles();
  // Switches the collision circle on (a light coin's first second is over).
  void LightCoinEnable();

  platform::CircleCollider2D* collisionCircle() const;
  platform::Vec3 position() const;

  void Awake() override;
  void OnDestroy() override;
  void OnCollisionEnter2D(const platform::Collision2D& collision) override;

  // The ad buffs of the ad-offer button (off without one): x2 doubles every payout, Unstoppable
  // turns grey blocks into coin cells.
  static bool Rewardx2();
  static bool Unstoppable();

 private:
  void ApplyLook();
  void StartLight(float scale);
  void ApplyType(ObstacleType type);
  void Squash();
  ObstacleType obstacleType_ = ObstacleType::empty;
  uint64_t typeSerial_ = 0;  // bumped on every type change: late tween ends and delays check it
};

}  // namespace Plonq
