/*
 * Writes and reads the winners list as a JSON object holding a code and an array of winners. The
 * array keeps its order in both directions, which matters because the list's display goes by
 * position.
 */
#include "reward_card/sdk/RankingListData.h"

#include "reward_card/sdk/ViceModel.h"

namespace Quenbrook::Sdk::Gift {

std::string RankingListData::ToJson(const RankingListData& data) {
  wire::Json winners = wire::Json::array();
  for (const auto& w : data.winning) {
    wire::Json item = wire::Json::object();
    item["id"] = w.id;
    item["name"] = w.name;
    item["month"] = w.month;
    item["day"] = w.day;
    item["hour"] = w.hour;
    item["sun_money"] = w.sun_money;
    item["withdraw_sun_money"] = w.withdraw_sun_money;
    winners.push_back(std::move(item));
  }
  wire::Json j = wire::Json::object();
  // With no winners the array is still written, as an empty one.
  j["code"] = data.code;
  j["winning"] = std::move(winners);
  return wire::Dump(j);
}

std::optional<RankingListData> RankingListData::FromJson(std::string_view text) {
  wire::Json j = wire::Parse(text);
  if (!j.is_object()) return std::nullopt;
  RankingListData data;
  if (!wire::ReadInt32(j, "code", data.code)) return std::nullopt;
  auto it = j.find("winning");
  // A reply with only a code is a valid, empty list; a "winning" of another kind, such as text, is
  // refused just below.
  if (it == j.end() || it->is_null()) return data;
  if (!it->is_array()) return std::nullopt;
  for (const auto& item : *it) {
    // One bad winner rejects the whole list, so a caller never gets a list with silent gaps.
    if (!item.is_object()) return std::nullopt;
    RankingListItemData w;
    if (!wire::ReadInt32(item, "id", w.id) || !wire::ReadString(item, "name", w.name) ||
        !wire::ReadInt32(item, "month", w.month) || !wire::ReadInt32(item, "day", w.day) ||
        !wire::ReadString(item, "hour", w.hour) || !wire::ReadString(item, "sun_money", w.sun_money) ||
        !wire::ReadString(item, "withdraw_sun_money", w.withdraw_sun_money)) {
      return std::nullopt;
    }
    data.winning.push_back(std::move(w));
  }
  return data;
}

}  // namespace Quenbrook::Sdk::Gift
