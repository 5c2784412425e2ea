#include "board/PoolManager.h"

#include <string>

#include "board/HitValueTip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/pool/Pools.h"
#include "platform/timer/Timer.h"

namespace Plonq {

PoolManager::PoolManager() = default;
PoolManager::~PoolManager() = default;

void PoolManager::Awake() {
  ins = this;
  pools_ = std::make_unique<platform::Pools>(gameObject().scene());
  const std::pair<const char*, const std::string*> pools[] = {
      {kPoolHitValue, &hitValueTipPref},    {kPoolEffBall, &effBallPref},
      {kPoolEffCoin, &effCoinPref},         {kPoolEffMoney, &effMoneyPref},
      {kPoolEffGoldWood, &effGoldWoodPref}, {kPoolEffBigMoney, &effBigMoneyPref},
      {kPoolAniHit, &aniHitPref},           {kPoolAniCreate, &aniCreatePref},
  };
  for (const auto& [name, pref] : pools)
    if (!pref->empty()) pools_->Create(name, *pref);
}

void PoolManager::OnDestroy() {
  if (ins == this) ins = nullptr;
}

platform::GameObject* PoolManager::Create(const char* pool, platform::Transform* parent) {
  if (!pools_ || !pools_->Has(pool)) {
    platform::Log::Error(std::string("PoolManager: no pool ") + pool);
    return nullptr;
  }
  return pools_->Spawn(pool, parent, parent ? parent->position() : platform::Vec3{});
}

void PoolManager::Destroy(const char* pool, platform::GameObject* go) {
  if (!go || !pools_) return;
  // A copy of another pool would be parked in the wrong place and handed out as the wrong effect.
  const std::string owner = pools_->PoolOf(go);
  if (owner != pool) {
    platform::Log::Error(std::string("PoolManager: an object of '") + owner + "' handed back to " + pool);
    return;
  }
  pools_->Despawn(go);
}

void PoolManager::DestroyLater(const char* pool, platform::GameObject* go, float dt) {
  if (!go) return;
  if (dt <= 0) {
    Destroy(pool, go);
    return;
  }
  platform::Ref<platform::GameObject> held(go);
  platform::Timer::Register(
      dt,
      [this, held, pool] {
        if (platform::GameObject* g = held.get()) Destroy(pool, g);
      },
      this);
}

Zell::Application::Element::HitValueTip* PoolManager::CreateHitValueTip(platform::Transform* parent) {
  platform::GameObject* go = Create(kPoolHitValue, parent);
  if (!go) return nullptr;
  auto* tip = go->GetComponent<Zell::Application::Element::HitValueTip>();
  if (!tip) {
    platform::Log::Error("PoolManager: the hit-value template carries no HitValueTip");
    pools_->Despawn(go);
  }
  return tip;
}

void PoolManager::DestroyHitValueTip(Zell::Application::Element::HitValueTip* tip) {
  if (tip) Destroy(kPoolHitValue, &tip->gameObject());
}

platform::GameObject* PoolManager::CreateEffBall(platform::Transform* parent) {
  return Create(kPoolEffBall, parent);
}
void PoolManager::DestroyEffBall(platform::GameObject* effBall) { Destroy(kPoolEffBall, effBall); }
platform::GameObject* PoolManager::CreateEffCoin(platform::Transform* parent) {
  return Create(kPoolEffCoin, parent);
}
void PoolManager::DestroyEffCoin(platform::GameObject* effCoin) { Destroy(kPoolEffCoin, effCoin); }
platform::GameObject* PoolManager::CreateEffMoney(platform::Transform* parent) {
  return Create(kPoolEffMoney, parent);
}
void PoolManager::DestroyEffMoney(platform::GameObject* effMoney) { Destroy(kPoolEffMoney, effMoney); }
platform::GameObject* PoolManager::CreateEffGoldWood(platform::Transform* parent) {
  return Create(kPoolEffGoldWood, parent);
}
void PoolManager::DestroyEffGoldWood(platform::GameObject* effMoney) { Destroy(kPoolEffGoldWood, effMoney); }
platform::GameObject* PoolManager::CreateEffBigMoney(platform::Transform* parent) {
  return Create(kPoolEffBigMoney, parent);
}
void PoolManager::DestroyEffBigMoney(platform::GameObject* eff) { Destroy(kPoolEffBigMoney, eff); }
platform::GameObject* PoolManager::CreateAniHit(platform::Transform* parent) {
  return Create(kPoolAniHit, parent);
}
void PoolManager::DestroyAniHit(platform::GameObject* eff, float dt) { DestroyLater(kPoolAniHit, eff, dt); }
platform::GameObject* PoolManager::CreateAniCreate(platform::Transform* parent) {
  return Create(kPoolAniCreate, parent);
}
void PoolManager::DestroyAniCreate(platform::GameObject* eff, float dt) {
  DestroyLater(kPoolAniCreate, eff, dt);
}

int PoolManager::SpawnedCount(const std::string& pool) const {
  return pools_ && pools_->Has(pool) ? pools_->spawnedCount(pool) : 0;
}
int PoolManager::AvailableCount(const std::string& pool) const {
  return pools_ && pools_->Has(pool) ? pools_->availableCount(pool) : 0;
}

}  // namespace Plonq
