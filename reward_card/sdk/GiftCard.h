#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reward_card/sdk/ViceModel.h"

namespace Quenbrook::Sdk::Gift {

// The card configuration the reward server sends on "/v2/config". The usage report's 200 makes a
// bare one (code 200, no e-mail, no maps), which is what opens the rewards gate.
struct GiftCard {
  int32_t code = 0;
  std::string email;  // the service e-mail shown after a cash-out
  TextIntMap dollar;
  TextIntMap limit;
  TextIntMap probability;
  std::vector<std::pair<std::string, ViceModel>> vice_model;  // side modules by id, in order

  bool operator==(const GiftCard&) const = default;

  // --- the card rules' lookups (they read and move the SDK's saved counters) ---
  // The ladder rung after GetMainRewardTimesOfTotal rewards: the value under key n + 1, the last
  // value once the ladder is used up; 0 (logged) without a ladder or when the rung is missing.
  int32_t GetRewardValue() const;
  int32_t GetRewardValueInt() const { return GetRewardValue(); }
  int32_t GetMaxRewardShowTimes() const { return static_cast<int32_t>(dollar.size()); }
  // The value of the probability band at `index` when CardProbabilityTimesOfTotal lies in it or it is
  // the last band; -1 otherwise.
  int32_t GetProbability(int32_t index) const;
  // The current band's value; a band that no longer matches moves MainProbabilityIndex one step on.
  int32_t GetMainProbability() const;
  // Today's card limit: walks LimitIndex forward to the band holding UserActiveDays.
  int32_t GetLimit() const;
  int32_t GetLimit(int32_t index) const;
  // A side module by its id (the key of vice_model); null when absent.
  const ViceModel* FindViceModel(int32_t id) const;

  static std::string ToJson(const GiftCard& card);
  // Missing fields keep their defaults; a field of the wrong kind (a side module included) fails
  // the read. Trailing zero fill and white space are ignored.
  static std::optional<GiftCard> FromJson(std::string_view text);
  // The same reading, under the name the card code uses.
  static std::optional<GiftCard> CreateFromJSON(std::string_view text) { return FromJson(text); }
};

}  // namespace Quenbrook::Sdk::Gift
