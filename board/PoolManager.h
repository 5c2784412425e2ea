#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class Pools;
class Timer;
class Transform;
}  // namespace platform

namespace Zell::Application::Element {
class HitValueTip;
}

namespace Plonq {

// The board's eight pools of effect objects. Each pool builds copies of a registered scene
// template named by the designers; a pool whose template is unset or unknown hands out nothing.
class PoolManager : public platform::Behaviour {
 public:
  static inline PoolManager* ins = nullptr;
  static PoolManager* Ins() { return ins; }

  // Registered scene templates of the pooled objects.
  std::string hitValueTipPref;
  std::string effBallPref;
  std::string effCoinPref;
  std::string effMoneyPref;
  std::string effGoldWoodPref;
  std::string effBigMoneyPref;
  std::string aniHitPref;
  std::string aniCreatePref;

  // Pool names, one per template above.
  static constexpr const char* kPoolHitValue = "poolHitValue";
  static constexpr const char* kPoolEffBall = "poolEffBall";
  static constexpr const char* kPoolEffCoin = "poolEffCoin";
  static constexpr const char* kPoolEffMoney = "poolEffMoney";
  static constexpr const char* kPoolEffGoldWood = "poolEffGoldWood";
  static constexpr const char* kPoolEffBigMoney = "poolEffBigMoney";
  static constexpr const char* kPoolAniHit = "poolAniHit";
  static constexpr const char* kPoolAniCreate = "poolAniCreate";

  // A copy spawned under `parent`; null when the template cannot be built.
  Zell::Application::Element::HitValueTip* CreateHitValueTip(platform::Transform* parent);
  void DestroyHitValueTip(Zell::Application::Element::HitValueTip* tip);
  // Handed back `dt` seconds of game time later (one per hit, so batched).
  void DestroyHitValueTip(Zell::Application::Element::HitValueTip* tip, float dt);

  // Each create spawns a copy under `parent` (null on failure, logged); each destroy hands the
  // copy back to its pool at once. A copy from another pool is refused (logged).
  platform::GameObject* CreateEffBall(platform::Transform* parent);
  void DestroyEffBall(platform::GameObject* effBall);
  platform::GameObject* CreateEffCoin(platform::Transform* parent);
  void DestroyEffCoin(platform::GameObject* effCoin);
  platform::GameObject* CreateEffMoney(platform::Transform* parent);
  void DestroyEffMoney(platform::GameObject* effMoney);
  platform::GameObject* CreateEffGoldWood(platform::Transform* parent);
  void DestroyEffGoldWood(platform::GameObject* effMoney);
  platform::GameObject* CreateEffBigMoney(platform::Transform* parent);
  void DestroyEffBigMoney(platform::GameObject* eff);

  // The cells' hit and create effects; handed back `dt` seconds of game time later.
  platform::GameObject* CreateAniHit(platform::Transform* parent);
  void DestroyAniHit(platform::GameObject* eff, float dt);
  platform::GameObject* CreateAniCreate(platform::Transform* parent);
  void DestroyAniCreate(platform::GameObject* eff, float dt);

  // Copies of one pool that are out, and copies parked in it (0 for an unknown pool).
  int SpawnedCount(const std::string& pool) const;
  int AvailableCount(const std::string& pool) const;

  PoolManager();
  ~PoolManager() override;
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::GameObject* Create(const char* pool, platform::Transform* parent);
  void Destroy(const char* pool, platform::GameObject* go);
  // Returns `go` to `pool` once `dt` seconds of game time have passed, counted as a one-shot timer
  // registered now would count them. Many of these run per hit, so they share one per-frame step
  // rather than a timer each.
  void DestroyLater(const char* pool, platform::GameObject* go, float dt);
  void StepReturns();

  struct PendingReturn {
    platform::Ref<platform::GameObject> go;
    const char* pool = nullptr;
    double elapsed = 0;
    double duration = 0;
    int64_t frame = 0;  // registered in; its time counts from the next frame
  };
  std::vector<PendingReturn> returns_;
  std::shared_ptr<platform::Timer> returnStep_;

  std::unique_ptr<platform::Pools> pools_;
};

}  // namespace Plonq
