/*
 * Flies pooled icons from a start point to a target and tells the caller when they leave and
 * arrive. ObjFlyToTargetAni picks a random start and goes through PopAndFly, which pops the icon
 * up before the move; the row flights go through RowFlight, which only moves it. Both take the
 * icon with Spawn and give it back with Return under the same effect type. The pop's shape is read
 * from the board scene on construction, with a built-in curve in reserve.
 */
#include "board/EffManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "board/PoolManager.h"
#include "common/SceneValues.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/resources/JsonRead.h"
#include "platform/tween/TransformTweens.h"

namespace Plonq {
namespace {

constexpr size_t kMaxPopKeys = 16;
constexpr double kMaxPopValue = 100;

// Seconds for a straight flight at constant speed: from (0, 0) to (300, 400) at 1000 units a
// second it is 0.5. The speed check also keeps the division away from zero.
float FlightTime(platform::Vec3 from, platform::Vec3 to, float speed) {
  if (speed <= 0) {
    platform::Log::Warning("EffManager: a flight speed of 0 or less; the icon jumps to its target");
    return 0;
  }
  return platform::Vec3::Distance(from, to) / speed;
}

}  // namespace

void EffManager::Awake() {
  ins = this;
  selfTrans = &transform();
}

void EffManager::OnDestroy() {
  if (ins == this) ins = nullptr;
}

platform::GameObject* EffManager::Spawn(EffType type) {
  // Read again on each use, so a pool manager that was replaced or destroyed is not kept.
  poolManager = PoolManager::ins;
  if (!poolManager) {
    platform::Log::Error("EffManager: no pools");
    return nullptr;
  }
  switch (type) {
    case EffType::Ball:
      return poolManager->CreateEffBall(selfTrans);
    case EffType::Coin:
      return poolManager->CreateEffCoin(selfTrans);
    case EffType::Money:
      return poolManager->CreateEffMoney(selfTrans);
    case EffType::Wood:
      return poolManager->CreateEffGoldWood(selfTrans);
    default:
      platform::Log::Error("EffManager: no flight for effect type " + std::to_string(static_cast<int>(type)));
      return nullptr;
  }
}

// `type` must be the one the icon was spawned with, or it ends up in another kind's pool. Without
// pools the icon is destroyed instead.
void EffManager::Return(EffType type, platform::GameObject* go) {
  if (!go) return;
  poolManager = PoolManager::ins;
  if (!poolManager) {
    go->scene().Destroy(go);
    return;
  }
  switch (type) {
    case EffType::Ball:
      poolManager->DestroyEffBall(go);
      break;
    case EffType::Coin:
      poolManager->DestroyEffCoin(go);
      break;
    case EffType::Money:
      poolManager->DestroyEffMoney(go);
      break;
    case EffType::Wood:
      poolManager->DestroyEffGoldWood(go);
      break;
    default:
      go->scene().Destroy(go);
      break;
  }
}

platform::AnimationCurve EffManager::DefaultPopCurve() {
  // Overshoots to 1.15 at 60% of the time and settles at 1; over PopAndFly's 0.6 s the peak falls
  // at 0.36 s.
  platform::AnimationCurve curve({{0, 0, 0, 3.2f}, {0.6f, 1.15f, 0, 0}, {1, 1, 0, 0}});
  return curve;
}

// Builds the curve from [time, value, in, out] keys and accepts all of them or none: the first bad
// key gives the built-in curve and an error in the log. [[0,0,0,3],[1,1,0,0]] passes; a further
// key at time 1 would not, as times must strictly rise.
platform::AnimationCurve EffManager::PopCurveFrom(const nlohmann::json& keys) {
  auto fail = [&](const std::string& why) {
    platform::Log::Error("EffManager: the pop curve " + keys.dump() + " " + why + "; using the built-in pop");
    return DefaultPopCurve();
  };
  if (!keys.is_array() || keys.size() < 2 || keys.size() > kMaxPopKeys) return fail("is not 2 to 16 keys");
  std::vector<platform::Keyframe> out;
  for (const nlohmann::json& k : keys) {
    if (!k.is_array() || k.size() != 4) return fail("has a key that is not [time, value, in, out]");
    float v[4];
    for (size_t i = 0; i < 4; ++i) {
      if (!k[i].is_number()) return fail("has a key that is not four numbers");
      // Checked as a double, before the narrowing to float.
      const double d = k[i].get<double>();
      // Scales far outside this would fling the icons off the screen.
      if (!std::isfinite(d) || std::fabs(d) > kMaxPopValue) return fail("has a number out of range");
      v[i] = static_cast<float>(d);
    }
    if (!out.empty() && v[0] <= out.back().time) return fail("has key times that do not rise");
    out.push_back({v[0], v[1], v[2], v[3]});
  }
  // At least two keys got this far, so front and back exist. Easing runs over 0 to 1, and the keys
  // must span all of it.
  if (out.front().time != 0 || out.back().time != 1) return fail("does not run from time 0 to 1");
  return platform::AnimationCurve(std::move(out));
}

EffManager::EffManager() {
  // `effects` and `keys` refer into this object, so it has to stay a named local until the curve
  // is built.
  const nlohmann::json cfg = SceneValues::Load("scene/board", "board scene");
  const nlohmann::json& effects = SceneValues::Obj(cfg, "effects");
  const nlohmann::json* keys = platform::JsonRead::Find(effects, "popCurve");
  // A scene without "popCurve" passes a null value, which fails the array test and so logs the
  // error and takes the built-in pop.
  effectAniCurve = PopCurveFrom(keys ? *keys : nlohmann::json());
}

// Works without a manager, too. The reference may point into the current manager, so it should not
// be kept beyond that manager's life.
const platform::AnimationCurve& EffManager::PopCurve() {
  static const platform::AnimationCurve fallback = DefaultPopCurve();
  return ins && !ins->effectAniCurve.empty() ? ins->effectAniCurve : fallback;
}

// Pops the icon for 0.6 s, waits `delay`, then flies it; with a delay of 0.2 and a flight of 0.5 s
// it arrives after 1.3 s. Without an icon, or when it is gone by the end of the pop, both
// callbacks run at once, so a caller waiting on them is not left hanging.
void EffManager::PopAndFly(platform::GameObject* icon, platform::Vec3 start, platform::Vec3 target,
                           float speed, float delay, const platform::AnimationCurve& curve, Action onFlyStart,
                           Action onArrive, float endScale) {
  if (!icon) {
    if (onFlyStart) onFlyStart();
    if (onArrive) onArrive();
    return;
  }
  const float flight = FlightTime(start, target, speed);
  platform::Transform& t = icon->transform();
  t.setLocalPosition(start);
  t.setLocalScale({0, 0, 0});
  platform::Ref<platform::GameObject> held(icon);
  platform::DOScale(t, 1, 0.6f)
      .SetEase(curve)
      .OnComplete([held, target, flight, delay, endScale, onFlyStart, onArrive] {
        platform::GameObject* go = held.get();
        if (!go) {
          if (onFlyStart) onFlyStart();
          if (onArrive) onArrive();
          return;
        }
        platform::DOLocalMove(go->transform(), target, flight)
            .SetEase(platform::Ease::Linear)
            .SetDelay(delay)
            .OnStart([held, flight, endScale, onFlyStart] {
              // The scale change takes as long as the flight, so the icon reaches `endScale` on
              // arrival.
              if (platform::GameObject* g = held.get()) platform::DOScale(g->transform(), endScale, flight);
              if (onFlyStart) onFlyStart();
            })
            .OnComplete(onArrive);
      });
}

void EffManager::ObjFlyToTargetAni(EffType effType, float rangex, float rangey, platform::Vec3 target,
                                   float speed, float delelTime, Action action, Action action1,
                                   float /*scaleRatio1*/, float scaleRatio4) {
  // Covers a call that comes before Awake.
  if (!selfTrans) selfTrans = &transform();
  // The start is spread around this object's origin: a `rangex` of 100 gives an x between -100 and
  // 100.
  const platform::Vec3 start{platform::Random::Range(-rangex, rangex),
                             platform::Random::Range(-rangey, rangey), 0};
  platform::GameObject* icon = Spawn(effType);
  // With no icon the arrival `action` still runs, at once, but `action1`, the departure callback,
  // does not.
  if (!icon) {
    if (action) action();
    return;
  }
  platform::Ref<EffManager> self(this);
  platform::Ref<platform::GameObject> held(icon);
  PopAndFly(
      icon, start, target, speed, delelTime, effectAniCurve, std::move(action1),
      [self, held, effType, action] {
        // The icon goes back before `action` runs, the reverse of RowFlight. If the manager is
        // gone the return is skipped and `action` still runs.
        if (EffManager* m = self.get()) m->Return(effType, held.get());
        if (action) action();
      },
      scaleRatio4);
}

// Moves an icon in a straight line after `invokeTime` seconds, leaving its scale alone. When no
// icon can be had, `action` runs immediately.
void EffManager::RowFlight(EffType type, platform::Vec3 originPos, platform::Vec3 targetPos, float speed,
                           Action action, float invokeTime) {
  if (!selfTrans) selfTrans = &transform();
  platform::GameObject* icon = Spawn(type);
  if (!icon) {
    if (action) action();
    return;
  }
  icon->transform().setLocalPosition(originPos);
  platform::Ref<EffManager> self(this);
  platform::Ref<platform::GameObject> held(icon);
  platform::DOLocalMove(icon->transform(), targetPos, FlightTime(originPos, targetPos, speed))
      .SetEase(platform::Ease::Linear)
      .SetDelay(invokeTime)
      .OnComplete([self, held, type, action] {
        // Runs while the icon is still out of its pool. The action may destroy the manager, so the
        // Ref is checked only afterwards.
        if (action) action();
        if (EffManager* m = self.get()) m->Return(type, held.get());
      });
}

void EffManager::EffBallRowObjToTargetAni(platform::Vec3 originPos, platform::Vec3 targetPos, float speed,
                                          Action action, float invokeTime) {
  RowFlight(EffType::Ball, originPos, targetPos, speed, std::move(action), invokeTime);
}

void EffManager::EffCoinRowObjToTargetAni(platform::Vec3 originPos, platform::Vec3 targetPos, float speed,
                                          Action action, float invokeTime) {
  RowFlight(EffType::Coin, originPos, targetPos, speed, std::move(action), invokeTime);
}

}  // namespace Plonq
