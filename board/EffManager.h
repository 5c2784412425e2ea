#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "board/EffType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/tween/AnimationCurve.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Plonq {

class PoolManager;

// Icons that pop up and fly to a counter, in this object's local space, taken from and handed back
// to the board's pools. Flies Ball, Coin, Money and Wood only.
class EffManager : public platform::Behaviour {
 public:
  using Action = std::function<void()>;

  static inline EffManager* ins = nullptr;
  static EffManager* Ins() { return ins; }

  // The pop's growth curve.
  platform::AnimationCurve effectAniCurve;
  // The pools; taken again at every flight.
  PoolManager* poolManager = nullptr;
  // This object's transform; every icon is spawned under it.
  platform::Transform* selfTrans = nullptr;

  // One icon pops up at a random local point within ±rangex, ±rangey, grows to 1 in 0.6 s, waits
  // `delelTime` and flies to the local `target` at `speed` units per second while scaling to
  // `scaleRatio4`. `action1` runs as it sets off, `action` when it arrives. Another type: logged, and
  // `action` runs at once so the caller's credit still comes.
  void ObjFlyToTargetAni(EffType effType, float rangex, float rangey, platform::Vec3 target, float speed,
                         float delelTime, Action action, Action action1, float scaleRatio1,
                         float scaleRatio4);
  // One ball (coin) icon moving in a line from `originPos` to `targetPos` after `invokeTime`.
  void EffBallRowObjToTargetAni(platform::Vec3 originPos, platform::Vec3 targetPos, float speed,
                                Action action, float invokeTime);
  void EffCoinRowObjToTargetAni(platform::Vec3 originPos, platform::Vec3 targetPos, float speed,
                                Action action, float invokeTime);

  // The one pop-and-fly of the board's icons, shared by every flight area: `icon` (already placed
  // under its area at the local `start`) grows from 0 to 1 in 0.6 s along `curve`, waits `delay`,
  // then flies in a line to the local `target` at `speed` while scaling to `endScale`. `onFlyStart`
  // runs as it sets off; `onArrive` when it lands, and also when the icon dies on the way, so a
  // credit tied to it is never lost.
  static void PopAndFly(platform::GameObject* icon, platform::Vec3 start, platform::Vec3 target, float speed,
                        float delay, const platform::AnimationCurve& curve, Action onFlyStart,
                        Action onArrive, float endScale);
  // The pop curve in use: the scene's EffManager's, else the default one.
  static const platform::AnimationCurve& PopCurve();
  // The safe pop when the designer's curve cannot be read: a quick overshoot to 1.15 that settles at 1.
  static platform::AnimationCurve DefaultPopCurve();
  // The designer's pop from `keys`, an array of [time, value, inTangent, outTangent] with times rising
  // from 0 to 1; anything else is logged and gives DefaultPopCurve().
  static platform::AnimationCurve PopCurveFrom(const nlohmann::json& keys);

  EffManager();
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::GameObject* Spawn(EffType type);
  void Return(EffType type, platform::GameObject* go);
  void RowFlight(EffType type, platform::Vec3 originPos, platform::Vec3 targetPos, float speed, Action action,
                 float invokeTime);
};

}  // namespace Plonq
