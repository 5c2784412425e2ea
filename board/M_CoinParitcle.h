#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/EffType.h"
#include "common/RewardType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Easing.h"

namespace platform {
class GameObject;
class Pools;
class RectTransform;
class Transform;
}  // namespace platform

namespace Plonq {

class BigMoneyEntity;

// Flies pooled reward icons across its own area: sprays to a counter (Launch), a file of money
// icons with a callback per arrival (DirectFlyIcon), curved bursts (IconFly) and the single popping
// and straight flights of the currency road. Positions are world positions of the area unless a
// name says local; local means the space of this object's transform. Every icon comes from the
// object's pool and goes back to it when its flight ends.
class M_CoinParitcle : public platform::Behaviour {
 public:
  using Action = std::function<void()>;

  // The object that woke last. The board keeps its own in MainGameUI / GameManager; prefer that.
  static M_CoinParitcle* Instance() { return instance_; }

  // Looks of the icons.
  std::string iconCoin = "icon_coin";
  std::string iconMoney = "icon_money";
  std::string iconBall = "icon_ball";
  std::string iconWood = "icon_wood";
  platform::Vec2 iconSize{64, 64};
  // Shown while a DirectFlyIcon file flies; hidden when the scene starts. Set by the scene.
  platform::Ref<BigMoneyEntity> bigMoneyEntity;
  // The picture for the next Launch only (its sprite form); cleared by every spray.
  std::string forceImg;
  // The default points of SetPos.
  platform::Ref<platform::RectTransform> StartRect, TargetRect;

  // IconFly settings.
  platform::Transform* ParentOfCurrency = nullptr;  // null: this object
  int MinIcon = 5;
  int MaxIcon = 15;
  float Range = 120;
  float TimeToCollect = 0.8f;
  float CoinFlyInteral = 0.01f;
  float WaitTime = 0;
  platform::AnimationCurve FlyCur = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
  int SegmentNum = 15;
  float iconMinScale = 0.5f;
  float iconMaxScale = 1;

  // A spray of coin (or money) icons; num × 5 with doubleGet, clamped to 1..20.
  void Launch(int num, platform::Vec3 startPos, platform::Vec3 endPos, bool doubleGet, bool money,
              bool isShake, platform::Ease ease, float flytime1, float flytime2, Action action = {},
              float scalenum = 1);
  // The same spray with the picture `img`.
  void Launch(int num, platform::Vec3 startPos, platform::Vec3 endPos, const std::string& img, bool isShake,
              platform::Ease ease, float flytime1, float flytime2, Action action = {}, float scalenum = 1);
  // A looser spray: num × 3 with doubleGet, no clamp; icons pop in fast and fade as they land.
  void Launchs(int num, platform::Vec3 startPos, platform::Vec3 endPos, bool doubleGet, bool money,
               bool isShake, platform::Ease ease, float flytime1, float flytime2, Action action = {});
  // Rainbow icons: each grows to 3 and back, dips and rises, then flies to endPos in flytime1..2 s;
  // `action` runs after each has landed and gone back to its pool. Nothing for num <= 0.
  void LaunchRainbow(int num, platform::Vec3 startPos, platform::Vec3 endPos, platform::Ease ease,
                     float flytime1, float flytime2, Action action = {}, float scalenum = 1);
  std::string iconRainbow = "icon_rainbow";

  // `num` money icons leave this object's position one every intervalTime s (after 0.5 s) and fly to
  // endPos in flyTime s. Every arrival but the last runs stepAction; the last runs finishAction.
  void DirectFlyIcon(int num, platform::Vec3 startPos, platform::Vec3 endPos, float flyTime,
                     float intervalTime, Action stepAction, Action finishAction);
  // A curved burst of MinIcon..MaxIcon icons from startPos to endPos; `action` when the first lands.
  // Gold and Money icons get their picture, Ball the ball, Empty flies without a picture.
  void IconFly(RewardType rewardType, int num, platform::Vec3 startPos, platform::Vec3 endPos,
               Action action = {}, bool playSound = false);
  // The burst from the current points.
  void BoombToCollectCurrency(int awardCount, RewardType type, Action action);
  // The burst's points: the arguments when IsWord, else the world positions of StartRect, TargetRect.
  void SetPos(platform::Vec3 startPos, platform::Vec3 endPos, bool IsWord);
  platform::Vec3 StartPos() const { return startPos_; }
  platform::Vec3 EndPos() const { return endPos_; }
  // The current burst's duration.
  float FlyTime() const { return FlyTime(_coinCount); }
  float FlyTime(int count) const { return TimeToCollect + CoinFlyInteral * count; }

  // One popping icon: it appears at a random local point within ±rangeX, ±rangeY, grows to 1 in
  // 0.6 s, waits `delay`, then flies to the local `target` at `speed` units per second while it
  // scales to `endScale`. onFlyStart runs as it leaves, onArrive when it lands.
  void ObjFlyToTargetAni(EffType type, float rangeX, float rangeY, platform::Vec3 target, float speed,
                         float delay, Action onArrive, Action onFlyStart, float endScale = 1);
  // One ball icon moving in a line from the local `origin` to the local `target` at `speed`.
  void EffBallRowObjToTargetAni(platform::Vec3 origin, platform::Vec3 target, float speed, Action onArrive,
                                float delay);

  // Pooled icons; CreateEntity never fails once the object has woken. Each carries a
  // CoinParitcleEntity (a RainbowParitcleEntity for the rainbow ones).
  platform::GameObject* CreateEntity(const std::string& look, platform::Transform* parent = nullptr);
  void DestroyEntity(platform::GameObject* icon);
  platform::GameObject* CreateRainbowEntity();
  void DestroyRainbowEntity(platform::GameObject* icon);
  // Icons out of the pools right now.
  int flyingCount() const;

  std::string LookOf(EffType type) const;

  M_CoinParitcle();
  ~M_CoinParitcle() override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::string SprayLook(bool money) const;
  platform::Routine Burst(int count, RewardType type, Action action);
  platform::Routine OneIcon(int index, RewardType type, Action action);

  static inline M_CoinParitcle* instance_ = nullptr;
  std::unique_ptr<platform::Pools> pools_;
  platform::Vec3 startPos_, endPos_;
  int _coinCount = 0;
};

}  // namespace Plonq
