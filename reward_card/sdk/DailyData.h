#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

namespace Quenbrook::Sdk::Gift {

// One day's counters of the reward-card SDK, kept in the day map and sent in the usage report.
// The field order is the order of the JSON the server reads.
struct DailyData {
  int64_t client_response_duration = 0;  // ms between Init and the configuration answers, summed
  int32_t client_request_times = 0;      // configuration answers that day
  int32_t money = 0;                     // cents granted by card rewards that day
  int32_t reward_count = 0;              // cards shown that day
  int32_t interstitial_count = 0;
  int32_t video_count = 0;
  int32_t ad_count = 0;                  // both kinds together
  int32_t duration = 0;                  // minutes played

  bool operator==(const DailyData&) const = default;
};

// Written with the fields in declaration order (nlohmann's ordered_json keeps it). Reading takes
// any subset of the fields; a field of the wrong kind is left at zero.
void to_json(nlohmann::ordered_json& j, const DailyData& d);
void from_json(const nlohmann::json& j, DailyData& d);

}  // namespace Quenbrook::Sdk::Gift
