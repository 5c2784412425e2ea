/*
 * Stores the scratch-card counters, the counting day and a finished card's unpaid cells in the
 * preference store, and checks what comes back out of it. The counters pass through one read
 * helper and one write helper that both stop at zero. The payout is a single JSON text, which is
 * checked piece by piece on reading so that one bad entry does not cost the player the rest.
 */
#include "minigames/scratch_card/ScrapingCardData.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/Context.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace Plonq {
namespace {
using platform::Log;

// Larger than any card can pay; a saved value beyond it is damaged.
constexpr int32_t kMaxCount = 100'000'000;

platform::PrefsStore* Store() {
  auto* store = platform::Context::Get<platform::PrefsStore>();
  if (!store) Log::Warning("ScrapingCardData: no preference store; the scratch-card counters are not kept");
  return store;
}

// Counters never read below zero: a damaged value must not hand out cards or hide them for good.
int32_t ReadCount(const char* key, int32_t fallback) {
  platform::PrefsStore* store = Store();
  const int32_t v = store ? store->GetInt(key, fallback) : fallback;
  if (v < 0) {
    Log::Warning(std::string("ScrapingCardData: ") + key + " was negative; read as 0");
    return 0;
  }
  return v;
}

// Clamped on the way in as well, so a caller that subtracts too far stores 0 rather than a value
// ReadCount would have to correct.
void WriteCount(const char* key, int32_t value) {
  if (platform::PrefsStore* store = Store()) store->SetInt(key, std::max(value, 0));
}
}  // namespace

int32_t ScrapingCardData::RemainingScrapingCardTimes() { return ReadCount(kRemainingKey, 1); }
void ScrapingCardData::RemainingScrapingCardTimes(int32_t value) { WriteCount(kRemainingKey, value); }
int32_t ScrapingCardData::UsedScrapingCardTimes() { return ReadCount(kUsedKey, 0); }
void ScrapingCardData::UsedScrapingCardTimes(int32_t value) { WriteCount(kUsedKey, value); }
int32_t ScrapingCardData::TodayUsedScrapingCardTimes() { return ReadCount(kTodayUsedKey, 0); }
void ScrapingCardData::TodayUsedScrapingCardTimes(int32_t value) { WriteCount(kTodayUsedKey, value); }

std::string ScrapingCardData::NextDailyTime() {
  platform::PrefsStore* store = Store();
  return store ? store->GetString(kDailyTimeKey, "") : std::string();
}

void ScrapingCardData::NextDailyTime(const std::string& value) {
  if (platform::PrefsStore* store = Store()) store->SetString(kDailyTimeKey, value);
}

std::optional<ScrapingCardData::Pending> ScrapingCardData::ReadPending() {
  platform::PrefsStore* store = Store();
  if (!store || !store->HasKey(kPendingKey)) return std::nullopt;
  // With exceptions turned off, broken text gives a discarded value, for which is_object() is
  // false, so it ends in the damaged branch below instead of throwing.
  const nlohmann::json j = nlohmann::json::parse(store->GetString(kPendingKey, ""), nullptr, false);
  Pending out;
  const auto* cells = j.is_object() && j.contains("cells") ? &j["cells"] : nullptr;
  if (!cells || !cells->is_array()) {
    Log::Error("ScrapingCardData: the pending payout is damaged; dropped");
    return std::nullopt;
  }
  for (const auto& c : *cells) {
    if (!c.is_array() || c.size() != 2 || !c[0].is_number_integer() || !c[1].is_number_integer()) continue;
    const int64_t type = c[0].get<int64_t>(), count = c[1].get<int64_t>();
    // Compared as 64-bit numbers before the casts: 4294967297 would otherwise shrink to a count of
    // 1 and pass.
    if (type < 0 || type > 3 || count < 0 || count > kMaxCount) {
      Log::Warning("ScrapingCardData: a pending cell is out of range; skipped");
      continue;
    }
    out.cells.push_back({static_cast<RewardType>(type), static_cast<int32_t>(count)});
  }
  if (j.contains("counters")) {
    const auto& k = j["counters"];
    // The three counters are taken together or not at all. If one is bad they stay unset and the
    // cells are still returned for payment.
    bool ok = k.is_array() && k.size() == 3;
    std::array<int32_t, 3> values{};
    for (size_t i = 0; ok && i < 3; ++i) {
      ok = k[i].is_number_integer() && k[i].get<int64_t>() >= 0 && k[i].get<int64_t>() <= kMaxCount;
      if (ok) values[i] = k[i].get<int32_t>();
    }
    if (ok)
      out.counters = values;
    else
      Log::Warning("ScrapingCardData: the pending counters are damaged; left as they are");
  }
  return out;
}

void ScrapingCardData::WritePending(const Pending& pending) {
  platform::PrefsStore* store = Store();
  if (!store) return;
  nlohmann::json cells = nlohmann::json::array();
  // A cell becomes the pair [type, count], with the type as its enum number, so renumbering
  // RewardType would change what an already saved record pays.
  for (const ScrapingReward& r : pending.cells) cells.push_back({static_cast<int>(r.type), r.count});
  nlohmann::json j{{"cells", cells}};
  // Left out when unset: ReadPending then returns no counters, which tells the recovery that they
  // have already been written.
  if (pending.counters) j["counters"] = *pending.counters;
  store->SetString(kPendingKey, j.dump());
}

void ScrapingCardData::ClearPending() {
  if (platform::PrefsStore* store = Store()) store->DeleteKey(kPendingKey);
}

}  // namespace Plonq
