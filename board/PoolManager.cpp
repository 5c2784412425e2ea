#include "board/PoolManager.h"

#include "board/HitValueTip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/pool/Pools.h"

namespace Plonq {

namespace {
constexpr const char* kHitValuePool = "poolHitValue";
}

PoolManager::PoolManager() = default;
PoolManager::~PoolManager() = default;

void PoolManager::Awake() {
  ins = this;
  pools_ = std::make_unique<platform::Pools>(gameObject().scene());
  if (!hitValueTipPref.empty()) pools_->Create(kHitValuePool, hitValueTipPref);
}

void PoolManager::OnDestroy() {
  if (ins == this) ins = nullptr;
}

Zell::Application::Element::HitValueTip* PoolManager::CreateHitValueTip(platform::Transform* parent) {
  if (!pools_ || !pools_->Has(kHitValuePool)) {
    platform::Log::Error("PoolManager: no hit-value pool");
    return nullptr;
  }
  platform::GameObject* go = pools_->Spawn(kHitValuePool, parent, parent ? parent->position() : platform::Vec3{});
  if (!go) return nullptr;
  auto* tip = go->GetComponent<Zell::Application::Element::HitValueTip>();
  if (!tip) {
    platform::Log::Error("PoolManager: the hit-value template carries no HitValueTip");
    pools_->Despawn(go);
  }
  return tip;
}

void PoolManager::DestroyHitValueTip(Zell::Application::Element::HitValueTip* tip) {
  if (tip && pools_) pools_->Despawn(&tip->gameObject());
}

}  // namespace Plonq
