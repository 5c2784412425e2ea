/*
 * Converts the usage report to JSON and back. Writing emits all the fields, with the day nested as
 * an object; reading checks the kind of each known field and gives either a complete report or
 * nullopt, never a half-read one.
 */
#include "reward_card/sdk/PostData.h"

#include "reward_card/sdk/ViceModel.h"

namespace Quenbrook::Sdk::Gift {
namespace {

// Strict where DailyData's own reader is lenient: the server must refuse a malformed report.
bool ReadDay(const wire::Json& j, DailyData& d) {
  // The chain below stops at the first bad field and may leave `d` partly filled; that is harmless
  // because the caller then drops the whole report.
  if (!j.is_object()) return false;
  return wire::ReadInt64(j, "client_response_duration", d.client_response_duration) &&
         wire::ReadInt32(j, "client_request_times", d.client_request_times) &&
         wire::ReadInt32(j, "money", d.money) && wire::ReadInt32(j, "reward_count", d.reward_count) &&
         wire::ReadInt32(j, "interstitial_count", d.interstitial_count) &&
         wire::ReadInt32(j, "video_count", d.video_count) && wire::ReadInt32(j, "ad_count", d.ad_count) &&
         wire::ReadInt32(j, "duration", d.duration);
}

}  // namespace

std::string PostData::ToJson(const PostData& data) {
  wire::Json j = wire::Json::object();
  j["money"] = data.money;
  j["reward_count"] = data.reward_count;
  j["interstitial_count"] = data.interstitial_count;
  j["video_count"] = data.video_count;
  j["ad_count"] = data.ad_count;
  j["duration"] = data.duration;
  j["day_count"] = data.day_count;
  wire::Json day;
  // The day's fields are written by DailyData's own converter, while ReadDay names them again for
  // reading, so a renamed or added field has to change in both places.
  to_json(day, data.day);
  j["day"] = std::move(day);
  return wire::Dump(j);
}

std::optional<PostData> PostData::FromJson(std::string_view text) {
  wire::Json j = wire::Parse(text);
  if (!j.is_object()) return std::nullopt;
  PostData data;
  if (!wire::ReadInt32(j, "money", data.money) || !wire::ReadInt32(j, "reward_count", data.reward_count) ||
      !wire::ReadInt32(j, "interstitial_count", data.interstitial_count) ||
      !wire::ReadInt32(j, "video_count", data.video_count) ||
      !wire::ReadInt32(j, "ad_count", data.ad_count) || !wire::ReadInt32(j, "duration", data.duration) ||
      !wire::ReadInt32(j, "day_count", data.day_count)) {
    return std::nullopt;
  }
  // A missing or null "day" keeps the zero record, but another non-object, such as 5 or [], fails
  // the whole read.
  if (auto it = j.find("day"); it != j.end() && !it->is_null() && !ReadDay(*it, data.day))
    return std::nullopt;
  return data;
}

}  // namespace Quenbrook::Sdk::Gift
