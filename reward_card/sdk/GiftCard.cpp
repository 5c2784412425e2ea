/*
 * Reads and writes the reward card configuration as JSON and answers the card rules' questions
 * from it. The lookups keep no state in the card: counters and band positions live in DataManager,
 * so a const method here can still move a saved index. GetMainProbability and the argument-free
 * GetLimit start from the saved index and rely on the indexed lookups to bound it to the list.
 */
#include "reward_card/sdk/GiftCard.h"

#include <algorithm>

#include "reward_card/sdk/DataManager.h"
#include "reward_card/sdk/LogSdk.h"

namespace Quenbrook::Sdk::Gift {

std::string GiftCard::ToJson(const GiftCard& card) {
  wire::Json j = wire::Json::object();
  j["code"] = card.code;
  j["email"] = card.email;
  j["dollar"] = wire::MapToJson(card.dollar);
  j["limit"] = wire::MapToJson(card.limit);
  j["probability"] = wire::MapToJson(card.probability);
  wire::Json vice = wire::Json::object();
  for (const auto& [id, model] : card.vice_model) vice[id] = ViceModel::ToJsonValue(model);
  j["vice_model"] = std::move(vice);
  return wire::Dump(j);
}

// An absent or null "vice_model" leaves the list empty, but one module that fails to read rejects
// the whole card. Callers get a complete card or nullopt, never a half-filled one.
std::optional<GiftCard> GiftCard::FromJson(std::string_view text) {
  wire::Json j = wire::Parse(text);
  if (!j.is_object()) return std::nullopt;
  GiftCard card;
  if (!wire::ReadInt32(j, "code", card.code) || !wire::ReadString(j, "email", card.email) ||
      !wire::ReadMap(j, "dollar", card.dollar) || !wire::ReadMap(j, "limit", card.limit) ||
      !wire::ReadMap(j, "probability", card.probability)) {
    return std::nullopt;
  }
  if (auto it = j.find("vice_model"); it != j.end() && !it->is_null()) {
    if (!it->is_object()) return std::nullopt;
    for (auto m = it->begin(); m != it->end(); ++m) {
      auto model = ViceModel::FromJsonValue(m.value());
      if (!model) return std::nullopt;
      card.vice_model.emplace_back(m.key(), std::move(*model));
    }
  }
  return card;
}

}  // namespace Quenbrook::Sdk::Gift

namespace Quenbrook::Sdk::Gift {

int32_t GiftCard::GetRewardValue() const {
  return rules::LadderValue(dollar, DataManager::GetMainRewardTimesOfTotal(), "main card");
}

// The index is clamped first: with three bands, -2 reads band 0 and 7 reads band 2. The last band
// answers without a range test, so -1 comes from an empty list or from an earlier band that
// doesn't match.
int32_t GiftCard::GetProbability(int32_t index) const {
  LogSdk::Log("main card: probability band " + std::to_string(index));
  if (probability.empty()) return -1;
  const std::size_t last = probability.size() - 1;
  const std::size_t at = index < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(index), last);
  const auto& [band, value] = probability[at];
  if (at == last || rules::InBand(band, DataManager::CardProbabilityTimesOfTotal())) return value;
  return -1;
}

int32_t GiftCard::GetMainProbability() const {
  const int32_t index = DataManager::MainProbabilityIndex();
  const int32_t p = GetProbability(index);
  if (p != -1) return p;
  // Bands only move forward, one step per ask.
  DataManager::MainProbabilityIndex(index + 1);
  return GetProbability(index + 1);
}

int32_t GiftCard::GetLimit(int32_t index) const {
  if (limit.empty()) {
    LogSdk::Log("main card: no daily limits");
    return 0;
  }
  const int64_t days = DataManager::UserActiveDays();
  // The walk goes forward from the clamped index and stops at the last band even if that doesn't
  // hold the day count, so some limit is returned.
  std::size_t at = index < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(index), limit.size() - 1);
  while (!rules::InBand(limit[at].first, days) && at + 1 < limit.size()) ++at;
  // Saved only on a change, so repeated asks within one band write nothing.
  if (static_cast<int32_t>(at) != DataManager::LimitIndex())
    DataManager::LimitIndex(static_cast<int32_t>(at));
  return limit[at].second;
}

int32_t GiftCard::GetLimit() const {
  const int32_t value = GetLimit(DataManager::LimitIndex());
  LogSdk::Log("main card: active day " + std::to_string(DataManager::UserActiveDays()) + ", shown today " +
              std::to_string(DataManager::ShowTimesOfDay()) + ", limit " + std::to_string(value));
  return value;
}

const ViceModel* GiftCard::FindViceModel(int32_t id) const {
  const std::string key = std::to_string(id);
  for (const auto& [k, model] : vice_model)
    if (k == key) return &model;
  return nullptr;
}

}  // namespace Quenbrook::Sdk::Gift
