#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quenbrook::Sdk::Gift {

// One recent cash-out winner of the winners list.
struct RankingListItemData {
  int32_t id = 0;
  std::string name;
  int32_t month = 0;
  int32_t day = 0;
  std::string hour;
  std::string sun_money;
  std::string withdraw_sun_money;

  bool operator==(const RankingListItemData&) const = default;
};

// The reward server's winners list ("/v2/winning").
struct RankingListData {
  int32_t code = 0;
  std::vector<RankingListItemData> winning;  // a missing array reads as empty

  bool operator==(const RankingListData&) const = default;

  static std::string ToJson(const RankingListData& data);
  // Missing fields keep their defaults; a field of the wrong kind, in a winner too, fails the read.
  static std::optional<RankingListData> FromJson(std::string_view text);
};

}  // namespace Quenbrook::Sdk::Gift
