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

  static std::string ToJson(const GiftCard& card);
  // Missing fields keep their defaults; a field of the wrong kind (a side module included) fails
  // the read. Trailing zero fill and white space are ignored.
  static std::optional<GiftCard> FromJson(std::string_view text);
  // The same reading, under the name the card code uses.
  static std::optional<GiftCard> CreateFromJSON(std::string_view text) { return FromJson(text); }
};

}  // namespace Quenbrook::Sdk::Gift
