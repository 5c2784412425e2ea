#include "reward_card/sdk/GiftCard.h"

namespace Quenbrook::Sdk::Gift {

std::string GiftCard::ToJson(const GiftCard& card) {
  wire::Json j = wire::Json::object();
  j["code"] = card.code;
  j["email"] = card.email;
  j["dollar"] = wire::MapToJson(card.dollar);
  j["limit"] = wire::MapToJson(card.limit);
  j["probability"] = wire::MapToJson(card.probability);
  wire::Json vice = wire::Json::object();
  for (const auto& [id, model] : card.vice_model) vice[id] = ViceModel::ToJsonValue(model);
  j["vice_model"] = std::move(vice);
  return wire::Dump(j);
}

std::optional<GiftCard> GiftCard::FromJson(std::string_view text) {
  wire::Json j = wire::Parse(text);
  if (!j.is_object()) return std::nullopt;
  GiftCard card;
  if (!wire::ReadInt32(j, "code", card.code) || !wire::ReadString(j, "email", card.email) ||
      !wire::ReadMap(j, "dollar", card.dollar) || !wire::ReadMap(j, "limit", card.limit) ||
      !wire::ReadMap(j, "probability", card.probability)) {
    return std::nullopt;
  }
  if (auto it = j.find("vice_model"); it != j.end() && !it->is_null()) {
    if (!it->is_object()) return std::nullopt;
    for (auto m = it->begin(); m != it->end(); ++m) {
      auto model = ViceModel::FromJsonValue(m.value());
      if (!model) return std::nullopt;
      card.vice_model.emplace_back(m.key(), std::move(*model));
    }
  }
  return card;
}

}  // namespace Quenbrook::Sdk::Gift
