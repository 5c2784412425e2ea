/*
 * Turns the cash-out body into JSON text and back through the shared wire helpers, using the same
 * two keys both ways.
 */
#include "reward_card/sdk/DrawPostData.h"

#include "reward_card/sdk/ViceModel.h"

namespace Quenbrook::Sdk::Gift {

std::string DrawPostData::ToJson(const DrawPostData& data) {
  wire::Json j = wire::Json::object();
  j["email"] = data.email;
  j["pay_account"] = data.pay_account;
  return wire::Dump(j);
}

std::optional<DrawPostData> DrawPostData::FromJson(std::string_view text) {
  wire::Json j = wire::Parse(text);
  if (!j.is_object()) return std::nullopt;
  DrawPostData data;
  // Both fields must read well before anything is returned, so a caller never receives a
  // half-filled body.
  if (!wire::ReadString(j, "email", data.email) || !wire::ReadString(j, "pay_account", data.pay_account)) {
    return std::nullopt;
  }
  return data;
}

}  // namespace Quenbrook::Sdk::Gift
