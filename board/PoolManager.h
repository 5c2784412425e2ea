#pragma once
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace platform {
class Pools;
class Transform;
}  // namespace platform

namespace Zell::Application::Element {
class HitValueTip;
}

namespace Plonq {

// The board's pools of effect objects; so far the hit-value texts that the screen hub shows.
class PoolManager : public platform::Behaviour {
 public:
  static inline PoolManager* ins = nullptr;
  static PoolManager* Ins() { return ins; }

  // The registered scene template of the hit-value text.
  std::string hitValueTipPref;

  // A copy spawned under `parent`; null when the template cannot be built.
  Zell::Application::Element::HitValueTip* CreateHitValueTip(platform::Transform* parent);
  void DestroyHitValueTip(Zell::Application::Element::HitValueTip* tip);

  PoolManager();
  ~PoolManager() override;
  void Awake() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<platform::Pools> pools_;
};

}  // namespace Plonq
