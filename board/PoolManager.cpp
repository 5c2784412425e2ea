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

const char* PoolManager::NameOf(Kind kind) {
  static constexpr const char* kNames[kKinds] = {kPoolHitValue, kPoolEffBall,     kPoolEffCoin,
                                                 kPoolEffMoney, kPoolEffGoldWood, kPoolEffBigMoney,
                                                 kPoolAniHit,   kPoolAniCreate};
  return kind < kKinds ? kNames[kind] : "?";
}

void PoolManager::Awake() {
  ins = this;
  pools_ = std::make_unique<platform::Pools>(gameObject().scene());
  const std::string* prefs[kKinds] = {&hitValueTipPref, &effBallPref,     &effCoinPref, &effMoneyPref,
                                      &effGoldWoodPref, &effBigMoneyPref, &aniHitPref,  &aniCreatePref};
  for (int k = 0; k < kKinds; ++k) {
    const auto kind = static_cast<Kind>(k);
    if (!prefs[k]->empty() && pools_->Create(NameOf(kind), *prefs[k])) ids_[k] = pools_->Find(NameOf(kind));
  }
}

void PoolManager::OnDestroy() {
  if (ins == this) ins = nullptr;
}

platform::GameObject* PoolManager::Create(Kind kind, platform::Transform* parent) {
  if (!pools_ || kind >= kKinds || !ids_[kind]) {
    platform::Log::Error(std::string("PoolManager: no pool ") + NameOf(kind));
    return nullptr;
  }
  // At the parent's position: its own origin, unless the parent is going and the copy is put at the
  // scene root instead.
  if (parent && parent->gameObject().destroyRequested())
    return pools_->Spawn(ids_[kind], parent, parent->position());
  return pools_->SpawnLocal(ids_[kind], parent, platform::Vec3{});
}

void PoolManager::Destroy(Kind kind, platform::GameObject* go) {
  if (!go || !pools_ || kind >= kKinds) return;
  // A copy of another pool would be parked in the wrong place and handed out as the wrong effect.
  if (ids_[kind] && pools_->Despawn(go, ids_[kind])) return;
  platform::Log::Error(std::string("PoolManager: an object of '") + pools_->PoolOf(go) + "' handed back to " +
                       NameOf(kind));
}

void PoolManager::DestroyLater(Kind kind, platform::GameObject* go, float dt) {
  if (!go) return;
  if (dt <= 0) {
    Destroy(kind, go);
    return;
  }
  const double duration = std::isfinite(dt) ? dt : 0.0;
  const int64_t frame = platform::Time::frameCount();
  if (batchesHead_ < batches_.size() && batches_.back().frame == frame &&
      batches_.back().duration == duration &&
      batches_.back().first + batches_.back().count == returns_.size())
    ++batches_.back().count;
  else
    batches_.push_back({0.0, duration, frame, returns_.size(), 1});
  returns_.push_back({platform::Ref<platform::GameObject>(go), kind});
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
  std::vector<PendingReturn> due;
  due.swap(due_);
  bool fired = false;
  // Nothing in the walk adds or drops a batch.
  for (ReturnBatch *b = batches_.data() + batchesHead_, *end = batches_.data() + batches_.size(); b != end;
       ++b) {
    if (b->count == 0 || b->frame == frame) continue;  // fired already, or counts from the next frame
    b->elapsed += dt;
    if (b->elapsed + kEps < b->duration) continue;
    for (size_t i = b->first, last = b->first + b->count; i < last; ++i)
      due.push_back(std::move(returns_[i]));
    b->count = 0;
    fired = true;
  }
  if (fired) {
    // Batches of one delay fire oldest first, so the fired ones are nearly always the oldest: they are
    // passed over rather than erased, and dropped in one go once they are the most.
    while (batchesHead_ < batches_.size() && batches_[batchesHead_].count == 0) ++batchesHead_;
    if (batchesHead_ == batches_.size()) {
      batches_.clear();
      batchesHead_ = 0;
      returns_.clear();
    } else {
      if (batchesHead_ >= 32 && batchesHead_ * 2 >= batches_.size()) {
        batches_.erase(batches_.begin(), batches_.begin() + static_cast<std::ptrdiff_t>(batchesHead_));
        batchesHead_ = 0;
      }
      // The waiting copies before the oldest batch have all gone; drop them once they are the most.
      const size_t head = batches_[batchesHead_].first;
      if (head >= 64 && head * 2 >= returns_.size()) {
        returns_.erase(returns_.begin(), returns_.begin() + static_cast<std::ptrdiff_t>(head));
        for (size_t k = batchesHead_; k < batches_.size(); ++k)
          if (batches_[k].count != 0) batches_[k].first -= head;
      }
    }
  }
  // A return may run code that queues more; those wait (they were registered this frame anyway).
  for (PendingReturn& r : due)
    if (platform::GameObject* g = r.go.get()) Destroy(r.kind, g);
  due.clear();
  if (due_.capacity() < due.capacity()) due_.swap(due);
  if (batchesHead_ == batches_.size() && returnStep_) returnStep_->Cancel();
}

Zell::Application::Element::HitValueTip* PoolManager::CreateHitValueTip(platform::Transform* parent) {
  platform::GameObject* go = Create(HitValue, parent);
  if (!go) return nullptr;
  auto* tip = go->GetComponent<Zell::Application::Element::HitValueTip>();
  if (!tip) {
    platform::Log::Error("PoolManager: the hit-value template carries no HitValueTip");
    pools_->Despawn(go);
  }
  return tip;
}

void PoolManager::DestroyHitValueTip(Zell::Application::Element::HitValueTip* tip) {
  if (tip) Destroy(HitValue, &tip->gameObject());
}
void PoolManager::DestroyHitValueTip(Zell::Application::Element::HitValueTip* tip, float dt) {
  if (tip) DestroyLater(HitValue, &tip->gameObject(), dt);
}

platform::GameObject* PoolManager::CreateEffBall(platform::Transform* parent) {
  return Create(EffBall, parent);
}
void PoolManager::DestroyEffBall(platform::GameObject* effBall) { Destroy(EffBall, effBall); }
platform::GameObject* PoolManager::CreateEffCoin(platform::Transform* parent) {
  return Create(EffCoin, parent);
}
void PoolManager::DestroyEffCoin(platform::GameObject* effCoin) { Destroy(EffCoin, effCoin); }
platform::GameObject* PoolManager::CreateEffMoney(platform::Transform* parent) {
  return Create(EffMoney, parent);
}
void PoolManager::DestroyEffMoney(platform::GameObject* effMoney) { Destroy(EffMoney, effMoney); }
platform::GameObject* PoolManager::CreateEffGoldWood(platform::Transform* parent) {
  return Create(EffGoldWood, parent);
}
void PoolManager::DestroyEffGoldWood(platform::GameObject* effMoney) { Destroy(EffGoldWood, effMoney); }
platform::GameObject* PoolManager::CreateEffBigMoney(platform::Transform* parent) {
  return Create(EffBigMoney, parent);
}
void PoolManager::DestroyEffBigMoney(platform::GameObject* eff) { Destroy(EffBigMoney, eff); }
platform::GameObject* PoolManager::CreateAniHit(platform::Transform* parent) {
  return Create(AniHit, parent);
}
void PoolManager::DestroyAniHit(platform::GameObject* eff, float dt) { DestroyLater(AniHit, eff, dt); }
platform::GameObject* PoolManager::CreateAniCreate(platform::Transform* parent) {
  return Create(AniCreate, parent);
}
void PoolManager::DestroyAniCreate(platform::GameObject* eff, float dt) { DestroyLater(AniCreate, eff, dt); }

int PoolManager::SpawnedCount(const std::string& pool) const {
  return pools_ && pools_->Has(pool) ? pools_->spawnedCount(pool) : 0;
}
int PoolManager::AvailableCount(const std::string& pool) const {
  return pools_ && pools_->Has(pool) ? pools_->availableCount(pool) : 0;
}

}  // namespace Plonq
