/*
 * Turns a ball's contact with a glass block into a payout during a lottery draw. Start reads two
 * threshold tables, and each hit looks up the bands for the player's present balances before it
 * pays. A contact passes from the collision callback to Hit, which filters it by the running draw
 * and the pay line, draws money or coins by weight, credits the board, and then shows the effect
 * and the flying icon. The balance never depends on the visuals, which are skipped when a piece of
 * them is missing.
 */
#include "minigames/lottery/BlColorBallBlock.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "board/AUDIOTYPE.h"
#include "board/GameManager.h"
#include "board/M_AudioManager.h"
#include "board/M_CoinParitcle.h"
#include "framework/res/BuiltinAssets.h"
#include "minigames/lottery/BlColorBallGameUI.h"
#include "minigames/lottery/BlColorBallGameView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/timer/Timer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/ParticleEffect.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "shell/UIManager.h"

namespace Plonq {
using nlohmann::json;
using platform::Log;

namespace {

// Accepts a key only when the whole text is one number: "500" gives 500, while "500x" stops at the
// x and is refused. strtoll reports overflow through errno but never resets it, so errno has to be
// 0 before the call.
std::optional<int64_t> KeyValue(const std::string& key) {
  if (key.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(key.c_str(), &end, 10);
  if (errno != 0 || !end || *end != '\0') return std::nullopt;
  return static_cast<int64_t>(v);
}

// Accepts numbers from 0 to 1e6. On any failure it returns false and leaves `out` unchanged, so
// the caller has to drop the entry.
bool Weight(const json& j, const char* name, float& out) {
  const auto it = j.find(name);
  if (it == j.end() || !it->is_number()) return false;
  const double v = it->get<double>();
  if (!std::isfinite(v) || v < 0 || v > 1e6) return false;
  out = static_cast<float>(v);
  return true;
}

const json& Table(const char* path) {
  // Every block reads the same two tables; they are parsed once.
  static json probabilities, coins;
  static bool loaded = false;
  if (!loaded) {
    // Set before loading, so a missing asset is logged once and not looked for again by every
    // block. Its table then stays null JSON, which the readers reject as not an object.
    loaded = true;
    auto p = Corlane::Res::BuiltinAssets::Load(BlColorBallBlock::kProbabilityAsset);
    auto c = Corlane::Res::BuiltinAssets::Load(BlColorBallBlock::kCoinAsset);
    probabilities = p ? p->json : json();
    coins = c ? c->json : json();
    if (!p) Log::Error(std::string("lottery blocks: no ") + BlColorBallBlock::kProbabilityAsset);
    if (!c) Log::Error(std::string("lottery blocks: no ") + BlColorBallBlock::kCoinAsset);
  }
  // This compares pointers, not text, so callers must pass the class constants themselves.
  return path == BlColorBallBlock::kProbabilityAsset ? probabilities : coins;
}

void Play(AUDIOTYPE type) {
  if (M_AudioManager* audio = M_AudioManager::ins) audio->PlayAudio(type);
}

}  // namespace

std::vector<std::pair<int64_t, BlColorBallHitProbability>> BlColorBallBlock::ReadProbabilities(
    const json& j) {
  std::vector<std::pair<int64_t, BlColorBallHitProbability>> out;
  if (!j.is_object()) {
    Log::Error("lottery blocks: the hit probability table is not an object");
    return out;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::optional<int64_t> key = KeyValue(it.key());
    BlColorBallHitProbability p;
    if (!key || !it->is_object() || !Weight(*it, "money", p.money) || !Weight(*it, "coin", p.coin)) {
      Log::Warning("lottery blocks: hit probability entry \"" + it.key() + "\" is unusable; left out");
      continue;
    }
    out.emplace_back(*key, p);
  }
  // JSON object keys come in text order, where "1000" stands before "200". UpdateBands takes the
  // first threshold that is high enough, so the entries must be sorted by their numeric value.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

std::vector<std::pair<int64_t, int32_t>> BlColorBallBlock::ReadCoins(const json& j) {
  std::vector<std::pair<int64_t, int32_t>> out;
  if (!j.is_object()) {
    Log::Error("lottery blocks: the hit coin table is not an object");
    return out;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::optional<int64_t> key = KeyValue(it.key());
    // Only whole numbers from 0 to 1000000 pass, which also makes the cast to 32 bits below
    // lossless. A value written as 5.0 is a float in JSON and is left out.
    if (!key || !it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 1000000) {
      Log::Warning("lottery blocks: hit coin entry \"" + it.key() + "\" is unusable; left out");
      continue;
    }
    out.emplace_back(*key, static_cast<int32_t>(it->get<int64_t>()));
  }
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

void BlColorBallBlock::Start() {
  blColorBallHitProbability = ReadProbabilities(Table(kProbabilityAsset));
  blColorBallHitCoinConfig = ReadCoins(Table(kCoinAsset));
}

// Each threshold is the inclusive upper end of its band. With keys 100, 500 and 1000, a balance of
// 300 or 500 takes the 500 entry. A balance of 1500 matches none: the earlier choice stays, or the
// last entry is used when nothing has been chosen yet.
void BlColorBallBlock::UpdateBands() {
  const int64_t money = PlayerDataManager::Money();
  const auto p = std::find_if(blColorBallHitProbability.begin(), blColorBallHitProbability.end(),
                              [money](const auto& e) { return e.first >= money; });
  if (p != blColorBallHitProbability.end())
    currentBlColorBallHitProbability = p->second;
  else if (!currentBlColorBallHitProbability && !blColorBallHitProbability.empty())
    currentBlColorBallHitProbability = blColorBallHitProbability.back().second;

  const int64_t coin = PlayerDataManager::Coin();
  const auto c = std::find_if(blColorBallHitCoinConfig.begin(), blColorBallHitCoinConfig.end(),
                              [coin](const auto& e) { return e.first >= coin; });
  // The coin amount has no separate empty state, so 0 stands for nothing chosen yet in the
  // fallback below.
  if (c != blColorBallHitCoinConfig.end())
    currentBlColorBallHitCoinConfig = c->second;
  else if (currentBlColorBallHitCoinConfig == 0 && !blColorBallHitCoinConfig.empty())
    currentBlColorBallHitCoinConfig = blColorBallHitCoinConfig.back().second;
}

// The tag may sit on the collider's object or on the body that owns it, so a ball whose collider
// is on a child object still counts. A collision without contacts has no point to pay at and is
// dropped.
void BlColorBallBlock::OnCollisionEnter2D(const platform::Collision2D& collision) {
  const platform::GameObject* other = collision.gameObject;
  const platform::Rigidbody2D* body = collision.rigidbody;
  const bool drumBall =
      (other && other->CompareTag("BlColorBall")) || (body && body->gameObject().CompareTag("BlColorBall"));
  if (!drumBall || collision.contacts.empty()) return;
  Hit(collision.contacts.front().point);
}

BlColorBallBlock::HitResult BlColorBallBlock::Hit(platform::Vec2 point) {
  BlColorBallGameView* view = BlColorBallGameView::ins;
  if (!view || !view->isRun) return HitResult::Ignored;
  UpdateBands();
  const platform::GameObject* line = mask.get();
  // A missing pay line is treated like a hit below it: the block makes a sound and pays nothing.
  if (!line || point.y <= line->transform().position().y) {
    Play(AUDIOTYPE::HitGlass2);
    return HitResult::BelowLine;
  }
  Play(AUDIOTYPE::HitGlass);
  const BlColorBallHitProbability band =
      currentBlColorBallHitProbability.value_or(BlColorBallHitProbability{});
  const float total = band.money + band.coin;
  if (total < 1) {
    // A draw from 1 to less than 1 has no range; this band pays nothing.
    Log::Warning("lottery blocks: the hit weights of this band add up to less than 1; the hit pays nothing");
    PlayEffect(point, false);
    return HitResult::Nothing;
  }
  // The money weight takes the lower part of the range. With money 30 and coin 70 the draw runs
  // from 1 to 100, and 30 or less means money. While rewards are closed, a money draw turns into a
  // coin hit.
  const float r = platform::Random::Range(1.0f, total);
  const bool money = r <= band.money && !PlayerStateHooks::IsRewardClosed();
  PlayEffect(point, money);
  GameManager* game = GameManager::ins;
  const platform::Vec3 at{point.x, point.y, 0};
  if (money) {
    if (game) game->AddMoney(1, at);
  } else {
    if (game) game->AddCoin(currentBlColorBallHitCoinConfig, at);
  }
  if (!game) Log::Warning("lottery blocks: no GameManager; the hit is not paid");

  BlColorBallGameUI* screen = BlColorBallGameUI::ins;
  M_CoinParitcle* flights = screen ? screen->coinParitcle.get() : nullptr;
  platform::Camera* cam = platform::Camera::main();
  UIManager* hub = UIManager::ins;
  // The icon flies to the counter of whatever was paid. The payout is already done at this point,
  // so a missing camera, counter or launcher costs only the animation.
  platform::Transform* counter = hub ? (money ? hub->transMoneyIcon : hub->transCoinIcon) : nullptr;
  if (flights && cam && counter) {
    const platform::Vec2 s = cam->WorldToScreenPoint(point);
    flights->Launch(1, {s.x, s.y, 0}, counter->position(), false, money, true,
                    platform::Tweens::DefaultEase(), 0.2f, 0.5f, {}, 1);
  }
  return money ? HitResult::Money : HitResult::Coin;
}

// Tints every particle effect in the instance, children and inactive ones included: green for
// money, yellow otherwise. The instance is destroyed after one second through a weak handle, since
// the scene may have removed it earlier.
void BlColorBallBlock::PlayEffect(platform::Vec2 point, bool money) {
  if (hitFxPref.empty()) return;
  platform::Scene& scene = gameObject().scene();
  platform::GameObject* fx = scene.Instantiate(hitFxPref, nullptr);
  if (!fx) return;
  fx->transform().setPosition({point.x, point.y, 0});
  const platform::Color tint = money ? platform::Color{0, 1, 0, 1} : platform::Color{1, 0.92f, 0.016f, 1};
  for (platform::ParticleEffect* p : fx->GetComponentsInChildren<platform::ParticleEffect>(true)) {
    p->color = tint;
    p->Play();
  }
  platform::Ref<platform::GameObject> handle(fx);
  platform::Timer::Register(1.0f, [handle] {
    if (platform::GameObject* go = handle.get()) go->scene().Destroy(go);
  });
}

}  // namespace Plonq
