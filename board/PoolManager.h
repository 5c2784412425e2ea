#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/pool/Pools.h"

namespace platform {
class GameObject;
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
  // The pools, in the order of the names above; each keeps its handle once made.
  enum Kind : uint8_t {
    HitValue,
    EffBall,
    EffCoin,
    EffMoney,
    EffGoldWood,
    EffBigMoney,
    AniHit,
    AniCreate,
    kKinds
  };
  static const char* NameOf(Kind kind);

  platform::GameObject* Create(Kind kind, platform::Transform* parent);
  void Destroy(Kind kind, platform::GameObject* go);
  // Returns `go` to its pool once `dt` seconds of game time have passed, counted as a one-shot timer
  // registered now would count them. Many of these run per hit, so they share one per-frame step
  // rather than a timer each.
  void DestroyLater(Kind kind, platform::GameObject* go, float dt);
  void StepReturns();

  // Copies handed back in one frame with one delay count the same frames with the same sums, so
  // they wait as one batch: a frame's step adds its time once per batch, not once per copy.
  struct PendingReturn {
    platform::Ref<platform::GameObject> go;
    Kind kind = HitValue;
  };
  struct ReturnBatch {
    double elapsed = 0;
    double duration = 0;
    int64_t frame = 0;  // registered in; its time counts from the next frame
    size_t first = 0;   // its copies: returns_[first, first + count), in registration order
    size_t count = 0;
  };
  std::vector<PendingReturn> returns_;  // from returnsHead_ on; fired ones are emptied
  size_t returnsHead_ = 0;
  std::vector<ReturnBatch> batches_;  // in registration order, from batchesHead_ on; fired ones are emptied
  size_t batchesHead_ = 0;
  std::vector<PendingReturn> due_;  // this frame's, kept for its capacity
  std::shared_ptr<platform::Timer> returnStep_;

  std::unique_ptr<platform::Pools> pools_;
  platform::Pools::Id ids_[kKinds] = {};
};

}  // namespace Plonq
