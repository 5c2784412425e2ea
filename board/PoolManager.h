#pragma once
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace platform {
class GameObject;
class Pools;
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
  void DestroyLater(const char* pool, platform::GameObject* go, float dt);

  std::unique_ptr<platform::Pools> pools_;
};

}  // namespace Plonq
