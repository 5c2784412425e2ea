/*
 * Converts one day's record to and from JSON under the same keys in both directions. Reading
 * resets the record first and then fills in each field whose value is an integer within that
 * field's range, so a bad value costs only its own field.
 */
#include "reward_card/sdk/DailyData.h"

#include <limits>

namespace Quenbrook::Sdk::Gift {
namespace {

template <class Int>
void ReadField(const nlohmann::json& j, const char* key, Int& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return;
  // Parsed integers without a minus sign are held as unsigned. They are compared as uint64_t
  // because a value above the int64_t range would turn negative if read as signed. 3000000000 for
  // an int32_t field is skipped and leaves 0.
  if (it->is_number_unsigned()) {
    const auto u = it->get<uint64_t>();
    if (u <= static_cast<uint64_t>(std::numeric_limits<Int>::max())) out = static_cast<Int>(u);
    return;
  }
  const auto v = it->get<int64_t>();
  if (v >= std::numeric_limits<Int>::min() && v <= std::numeric_limits<Int>::max()) out = static_cast<Int>(v);
}

}  // namespace

void to_json(nlohmann::ordered_json& j, const DailyData& d) {
  j = nlohmann::ordered_json::object();
  j["client_response_duration"] = d.client_response_duration;
  j["client_request_times"] = d.client_request_times;
  j["money"] = d.money;
  j["reward_count"] = d.reward_count;
  j["interstitial_count"] = d.interstitial_count;
  j["video_count"] = d.video_count;
  j["ad_count"] = d.ad_count;
  j["duration"] = d.duration;
}

void from_json(const nlohmann::json& j, DailyData& d) {
  d = DailyData{};
  if (!j.is_object()) return;
  ReadField(j, "client_response_duration", d.client_response_duration);
  ReadField(j, "client_request_times", d.client_request_times);
  ReadField(j, "money", d.money);
  ReadField(j, "reward_count", d.reward_count);
  ReadField(j, "interstitial_count", d.interstitial_count);
  ReadField(j, "video_count", d.video_count);
  ReadField(j, "ad_count", d.ad_count);
  ReadField(j, "duration", d.duration);
}

}  // namespace Quenbrook::Sdk::Gift
