/*
 * Turns reward-module JSON into ViceModel records and back, and looks up card rewards in them.
 * Text goes through Parse and then FromJsonValue, whose Read helpers accept absent or null fields
 * and fail on a wrong kind; one failure rejects the whole record. Writing runs the other way,
 * through ToJsonValue and Dump. The lookups at the end pick a ladder rung by the reward count
 * DataManager keeps, or test a value against a text band, and log rules they cannot use.
 */
#include "reward_card/sdk/ViceModel.h"

#include <limits>
#include <optional>
#include <string>

#include "platform/engine/Log.h"
#include "reward_card/sdk/DataManager.h"
#include "reward_card/sdk/LogSdk.h"

#include "platform/engine/JsonText.h"

namespace Quenbrook::Sdk::Gift {
namespace wire {
namespace {

bool Int64Of(const Json& v, int64_t& out) {
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    // Checked before the cast: a value above the int64 maximum would otherwise come out negative.
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    out = static_cast<int64_t>(u);
    return true;
  }
  // A number written with a fraction, even 3.0, is a float to the JSON library and is refused
  // rather than rounded.
  if (!v.is_number_integer()) return false;
  out = v.get<int64_t>();
  return true;
}

bool Int32Of(const Json& v, int32_t& out) {
  int64_t wide = 0;
  if (!Int64Of(v, wide) || wide < std::numeric_limits<int32_t>::min() ||
      wide > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  out = static_cast<int32_t>(wide);
  return true;
}

const Json* Field(const Json& j, const char* key) {
  // On a value that is not an object find answers end(), so the field simply counts as absent.
  auto it = j.find(key);
  return it == j.end() || it->is_null() ? nullptr : &*it;
}

}  // namespace

Json Parse(std::string_view text) {
  while (!text.empty() && (text.back() == '\0' || text.back() == ' ' || text.back() == '\n' ||
                           text.back() == '\r' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return platform::JsonText::Parse<Json>(text, "reward SDK reply");
}

// The library's default handler throws on invalid UTF-8; replace keeps the write from failing.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

bool ReadInt32(const Json& j, const char* key, int32_t& out) {
  const Json* v = Field(j, key);
  return !v || Int32Of(*v, out);
}

bool ReadInt64(const Json& j, const char* key, int64_t& out) {
  const Json* v = Field(j, key);
  return !v || Int64Of(*v, out);
}

bool ReadString(const Json& j, const char* key, std::string& out) {
  const Json* v = Field(j, key);
  if (!v) return true;
  if (!v->is_string()) return false;
  out = v->get<std::string>();
  return true;
}

bool ReadBool(const Json& j, const char* key, bool& out) {
  const Json* v = Field(j, key);
  if (!v) return true;
  if (!v->is_boolean()) return false;
  out = v->get<bool>();
  return true;
}

bool ReadMap(const Json& j, const char* key, TextIntMap& out) {
  const Json* v = Field(j, key);
  if (!v) return true;
  // Built aside and moved in only when complete, so a bad entry leaves out untouched.
  auto map = MapFromJson(*v);
  if (!map) return false;
  out = std::move(*map);
  return true;
}

Json MapToJson(const TextIntMap& map) {
  Json j = Json::object();
  // ordered_json keeps insertion order, so the rungs are written in the order they were read.
  for (const auto& [key, value] : map) j[key] = value;
  return j;
}

std::optional<TextIntMap> MapFromJson(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  TextIntMap map;
  for (auto it = j.begin(); it != j.end(); ++it) {
    int32_t value = 0;
    if (!Int32Of(it.value(), value)) return std::nullopt;
    map.emplace_back(it.key(), value);
  }
  return map;
}

}  // namespace wire

wire::Json ViceModel::ToJsonValue(const ViceModel& v) {
  wire::Json j = wire::Json::object();
  j["name"] = v.name;
  j["type_id"] = v.type_id;
  j["dollar"] = wire::MapToJson(v.dollar);
  j["probability"] = wire::MapToJson(v.probability);
  j["limit_cap"] = v.limit_cap;
  return j;
}

std::optional<ViceModel> ViceModel::FromJsonValue(const wire::Json& j) {
  if (!j.is_object()) return std::nullopt;
  ViceModel v;
  if (!wire::ReadString(j, "name", v.name) || !wire::ReadInt32(j, "type_id", v.type_id) ||
      !wire::ReadMap(j, "dollar", v.dollar) || !wire::ReadMap(j, "probability", v.probability) ||
      !wire::ReadBool(j, "limit_cap", v.limit_cap)) {
    return std::nullopt;
  }
  return v;
}

std::string ViceModel::ToJson(const ViceModel& v) { return wire::Dump(ToJsonValue(v)); }

std::optional<ViceModel> ViceModel::FromJson(std::string_view text) {
  // A discarded parse is not an object, so unreadable text ends as nullopt without a check here.
  return FromJsonValue(wire::Parse(text));
}

}  // namespace Quenbrook::Sdk::Gift

// ---------------------------------------------------------------------------------------------
// Card-rule lookups

namespace Quenbrook::Sdk::Gift {
namespace rules {
namespace {

std::optional<int64_t> WholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // At most 18 characters, so the sum below stays under 10^18 and cannot overflow int64.
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t v = 0;
  std::size_t i = 0;
  bool negative = text[0] == '-';
  if (negative) i = 1;
  // A lone minus sign has no digits and is refused.
  if (i >= text.size()) return std::nullopt;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    v = v * 10 + (text[i] - '0');
  }
  return negative ? -v : v;
}

}  // namespace

int32_t LadderValue(const TextIntMap& ladder, int32_t granted, const char* what) {
  if (ladder.empty()) {
    LogSdk::Log(std::string(what) + ": no reward ladder");
    return 0;
  }
  const int64_t n = granted < 0 ? 0 : granted;
  // With three rungs, a count of 1 looks up key "2", while 3 or more stays on the last entry as
  // written. A negative count is treated as 0.
  if (n >= static_cast<int64_t>(ladder.size())) return ladder.back().second;
  const std::string key = std::to_string(n + 1);
  // Matched by key text, not by position, so a ladder written out of order still finds its rung.
  for (const auto& [k, v] : ladder)
    if (k == key) return v;
  platform::Log::Warning(std::string(what) + ": the reward ladder has no rung " + key + "; no card");
  return 0;
}

bool InBand(const std::string& key, int64_t value) {
  const auto comma = key.find(',');
  // Split at the first comma: "10, 20" gives 10 and 20 since outer spaces are trimmed, but in
  // "1,2,3" the upper part "2,3" is no number and the band never matches.
  auto low = comma == std::string::npos ? std::nullopt : WholeNumber(std::string_view(key).substr(0, comma));
  auto high =
      comma == std::string::npos ? std::nullopt : WholeNumber(std::string_view(key).substr(comma + 1));
  if (!low || !high) {
    platform::Log::Warning("card rules: the band \"" + key + "\" is not two integers joined by a comma");
    return false;
  }
  return value >= *low && value <= *high;
}

}  // namespace rules

int32_t ViceModel::GetRewardValue() const {
  return rules::LadderValue(dollar, DataManager::GetViceModelRewardTimesOfTotal(type_id), "side card");
}

int32_t ViceModel::GetProbability() const {
  LogSdk::Log("side card " + std::to_string(type_id) + ": probability");
  if (probability.empty()) {
    LogSdk::Log("side card " + std::to_string(type_id) + ": no probability");
    return 0;
  }
  return probability.front().second;
}

}  // namespace Quenbrook::Sdk::Gift
