#pragma once
#include <cstdint>
#include <string>

#include "board/ObstacleType.h"
#include "board/SlotsProp.h"
#include "board/SlotsType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/timer/Timer.h"

namespace platform {
class Collider2D;
class GameObject;
class SpriteRenderer;
class Transform;
class WorldText;
}  // namespace platform

namespace Plonq {

class BallController;

// One bottom hole: shows its reward, pays it when a ball falls in, and draws its next reward 0.4 s
// later. The amount label is world text at `txtQtyOffset` from the hole, so it follows the hole
// wherever the window puts the board.
class SlotsController : public platform::Behaviour {
 public:
  // Seconds from a catch to the next reward; the bonus-time money draw takes minMoney to maxMoney - 1.
  static constexpr float cd = 0.4f;
  static constexpr int32_t minMoney = 26;
  static constexpr int32_t maxMoney = 51;

  // --- scene values ---
  platform::Ref<platform::SpriteRenderer> icon;
  platform::Ref<platform::WorldText> txtQty;
  platform::Vec3 txtQtyOffset{0, 0, 0};
  // Parent of the tip slots (sprite renderers; a slot is free while its local x scale is 0).
  platform::Ref<platform::GameObject> tipsIcon;
  platform::Ref<platform::GameObject> whiteCircle;
  platform::Ref<platform::GameObject> continuousEffect;
  std::string holeEffectSpr;
  // The hole never changes its reward and skips the tip pop.
  bool dontChangeType = false;
  // Particle templates of the generator flights, by cell type; a missing one flies an empty object.
  std::string particleLightCoin = "Effect/aa";
  std::string particleIceMoney = "Effect/bb";
  std::string particleBoom = "Effect/cc";

  // --- state ---
  SlotsProp slotsProp;
  platform::Ref<platform::SpriteRenderer> currentTipscIcon;
  bool isSmallReward = true;
  bool canInSlots = true;
  bool isTriggerSlot = false;
  bool isCurAllJet = false;
  // Parent of the flying particles: the hole's last child.
  platform::Ref<platform::GameObject> effecthome;
  float effectMoveSpeed = 5;

  // The current reward. Setting it applies the amount rule and refreshes the look.
  const SlotsProp& GetSlotsProp() const { return slotsProp; }
  void SetSlotsProp(const SlotsProp& prop);
  // Draws the next reward and sets it (nothing while the rewards gate is closed).
  void RandomType();

  // The catch. False when the ball was not taken (the hole is blocked or another view is current);
  // it then falls on. `ball` may be null (the developer panel's catch).
  bool BallInSlots(BallController* ball);

  // Cells a generator flight of `type` turns at the current balance (0, logged, off the table).
  static int GetPropsCount(ObstacleType type);
  static int GetPropsCount(ObstacleType type, int64_t coin, int64_t money);
  // The generator flight: particles fly from the hole to chosen cells and turn them.
  void GenerateEffect(ObstacleType type);
  // A large copy of the amount label that rises and goes; nothing when the label is empty.
  void ShowBigTips(const std::string& text, platform::Color color);

  void SwitchWhitCircle(bool on);
  // This hole's part of the all-lit effect.
  void ShowHoleEffect();
  void DestroyContinuousEffect();

  // The hole's position on the screen (the main camera's view).
  platform::Vec3 ScreenPoint() const;
  // Flights of this hole still in the air.
  int flightsInAir() const { return flightsInAir_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(platform::Collider2D& other) override;

 private:
  void Pay();
  void TipPop();
  void RefreshLook();
  platform::SpriteRenderer* FreeTipSlot() const;
  std::string ParticleOf(ObstacleType type) const;

  platform::TimerHandle reroll_;
  int flightsInAir_ = 0;
};

}  // namespace Plonq
