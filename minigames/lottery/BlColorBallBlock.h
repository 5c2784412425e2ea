#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
struct Collision2D;
class GameObject;
}  // namespace platform

namespace Plonq {

// The weights of a money hit and a coin hit in one money band.
struct BlColorBallHitProbability {
  float money = 0;
  float coin = 0;
};

// One glass block of the lottery drum: while a draw runs, a drum ball that hits it above the pay line
// (the world height of `mask`) pays one money unit or a band's coins, with an effect and a flying icon.
class BlColorBallBlock : public platform::Behaviour {
 public:
  static constexpr const char* kProbabilityAsset = "tables/BlColorBallHitProbabilityConfig";
  static constexpr const char* kCoinAsset = "tables/BlColorBallHitCoinConfig";

  // The pay line's transform.
  platform::Ref<platform::GameObject> mask;
  // Template of the hit effect: a particle effect with a child particle effect.
  std::string hitFxPref;

  // Both tables by threshold, ascending.
  std::vector<std::pair<int64_t, BlColorBallHitProbability>> blColorBallHitProbability;
  std::vector<std::pair<int64_t, int32_t>> blColorBallHitCoinConfig;
  // The last lookup's choices.
  std::optional<BlColorBallHitProbability> currentBlColorBallHitProbability;
  int32_t currentBlColorBallHitCoinConfig = 0;

  enum class HitResult { Ignored, BelowLine, Money, Coin, Nothing };

  // The tables from their JSON text assets (a bad entry is logged and left out).
  static std::vector<std::pair<int64_t, BlColorBallHitProbability>> ReadProbabilities(
      const nlohmann::json& j);
  static std::vector<std::pair<int64_t, int32_t>> ReadCoins(const nlohmann::json& j);

  // The band lookups for the player's balances now; an entry chosen before is kept when every key is
  // below the balance.
  void UpdateBands();
  // One hit at a world point, as a contact with a drum ball during a draw delivers it; `Ignored` when
  // no draw runs.
  HitResult Hit(platform::Vec2 point);

  void Start() override;
  void OnCollisionEnter2D(const platform::Collision2D& collision) override;

 private:
  void PlayEffect(platform::Vec2 point, bool money);
};

}  // namespace Plonq
