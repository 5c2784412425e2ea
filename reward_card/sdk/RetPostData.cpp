/*
 * Converts the reply to the usage report to and from JSON, strict about the code and the
 * invitation and lenient about the date.
 */
#include "reward_card/sdk/RetPostData.h"

#include "reward_card/sdk/ViceModel.h"

namespace Quenbrook::Sdk::Gift {

std::string RetPostData::ToJson(const RetPostData& data) {
  wire::Json j = wire::Json::object();
  j["code"] = data.code;
  j["invite"] = data.invite;
  j["Date"] = data.Date;
  return wire::Dump(j);
}

std::optional<RetPostData> RetPostData::FromJson(std::string_view text) {
  wire::Json j = wire::Parse(text);
  if (!j.is_object()) return std::nullopt;
  RetPostData data;
  if (!wire::ReadInt64(j, "code", data.code) || !wire::ReadString(j, "invite", data.invite))
    return std::nullopt;
  // Read into a local first, so a failed read cannot touch data.Date or fail the reply.
  std::string date;
  if (wire::ReadString(j, "Date", date)) data.Date = std::move(date);
  return data;
}

}  // namespace Quenbrook::Sdk::Gift
