#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quenbrook::Sdk::Gift {

// A JSON object of text keys to whole numbers, in the order the object was written; the card
// rules walk the ladders and bands in that order. A missing map reads as an empty one.
using TextIntMap = std::vector<std::pair<std::string, int32_t>>;

// A side module of the card configuration, as the reward server sends it under "vice_model".
struct ViceModel {
  std::string name;
  int32_t type_id = 0;
  TextIntMap dollar;       // reward ladder in cents, keys "1", "2", ...
  TextIntMap probability;  // only the first value is used, in percent
  bool limit_cap = false;  // whether the daily limit applies to this module

  bool operator==(const ViceModel&) const = default;

  // The ladder rung after this module's reward count (kept under its type_id), as the main card's.
  int32_t GetRewardValue() const;
  // The first probability value; 0 (logged) when there is none.
  int32_t GetProbability() const;

  static std::string ToJson(const ViceModel& v);
  // Missing fields keep their defaults; a field of the wrong kind, a number out of range or text
  // that is not a JSON object fails the read. Trailing zero bytes (the cipher's fill) and white
  // space are ignored.
  static std::optional<ViceModel> FromJson(std::string_view text);

  // The JSON form and its tolerant reading, shared with GiftCard.
  static nlohmann::ordered_json ToJsonValue(const ViceModel& v);
  static std::optional<ViceModel> FromJsonValue(const nlohmann::ordered_json& j);
};

namespace rules {
// The rung after `granted` rewards of a ladder: the value under key granted + 1, the last value once
// the ladder is used up; 0 (logged as `what`) for an empty ladder or a missing rung.
int32_t LadderValue(const TextIntMap& ladder, int32_t granted, const char* what);
// Whether `value` lies in the band "low,high" (both included); a key that is not two integers
// joined by a comma never matches (logged).
bool InBand(const std::string& key, int64_t value);
}  // namespace rules

// Reading and writing helpers shared by the wire records. The readers leave `out` alone when the
// field is absent or null and answer false when it has the wrong kind (or a number out of range).
namespace wire {
using Json = nlohmann::ordered_json;
// The text as JSON without the cipher's trailing zero fill and white space; a discarded value
// (is_discarded()) when it does not parse. Never throws.
Json Parse(std::string_view text);
// Compact text; text that is not valid UTF-8 is written with replacement characters.
std::string Dump(const Json& j);
bool ReadInt32(const Json& j, const char* key, int32_t& out);
bool ReadInt64(const Json& j, const char* key, int64_t& out);
bool ReadString(const Json& j, const char* key, std::string& out);
bool ReadBool(const Json& j, const char* key, bool& out);
bool ReadMap(const Json& j, const char* key, TextIntMap& out);
Json MapToJson(const TextIntMap& map);
// nullopt when `j` is not an object or a value is not a whole int32.
std::optional<TextIntMap> MapFromJson(const Json& j);
}  // namespace wire

}  // namespace Quenbrook::Sdk::Gift
