#include "board/PoolManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/HitValueTip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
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
  const double duration = std::isfinite(dt) ? dt : 0.0;
  returns_.push_back(
      {platform::Ref<platform::GameObject>(go), pool, 0.0, duration, platform::Time::frameCount()});
  if (!returnStep_ || returnStep_->isDone())
    // A looped timer of no length runs once on every frame after this one, in the timers' stage.
    returnStep_ = platform::Timer::Register(
        0.0f, [this] { StepReturns(); }, this, false, true);
}

void PoolManager::StepReturns() {
  // The same sums and tolerance a one-shot timer uses, so each copy goes back on the frame its own
  // timer would have fired in, and in registration order.
  constexpr double kEps = 1e-6;
  const double dt = platform::Time::deltaTime();
  const int64_t frame = platform::Time::frameCount();
  // A return may run code that queues more; those wait (they were registered this frame anyway).
  for (size_t i = 0, n = returns_.size(); i < n; ++i) {
    PendingReturn& r = returns_[i];
    if (!r.go || r.frame == frame) continue;
    r.elapsed += dt;
    if (r.elapsed + kEps < r.duration) continue;
    platform::Ref<platform::GameObject> go = std::move(r.go);
    const char* pool = r.pool;
    r.go = {};
    if (platform::GameObject* g = go.get()) Destroy(pool, g);
  }
  std::erase_if(returns_, [](const PendingReturn& r) { return !r.go; });
  if (returns_.empty() && returnStep_) returnStep_->Cancel();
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
void PoolManager::DestroyHitValueTip(Zell::Application::Element::HitValueTip* tip, float dt) {
  if (tip) DestroyLater(kPoolHitValue, &tip->gameObject(), dt);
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
