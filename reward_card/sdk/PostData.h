#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "reward_card/sdk/DailyData.h"

namespace Quenbrook::Sdk::Gift {

// The usage report the SDK sends to "/v2/user": totals over every saved day and today's record.
struct PostData {
  int32_t money = 0;               // the SDK's balance in cents
  int32_t reward_count = 0;        // cards shown in total
  int32_t interstitial_count = 0;  // sums over the saved day records
  int32_t video_count = 0;
  int32_t ad_count = 0;
  int32_t duration = 0;   // minutes played in total
  int32_t day_count = 0;  // saved day records
  DailyData day;          // today's record

  bool operator==(const PostData&) const = default;

  // Compact JSON, the fields in the order above, `day` as an object of its eight fields.
  static std::string ToJson(const PostData& data);
  // Missing fields (of `day` too) keep zero; a field of the wrong kind or out of range fails.
  static std::optional<PostData> FromJson(std::string_view text);
};

}  // namespace Quenbrook::Sdk::Gift
