#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/SlotsType.h"

namespace Plonq {

// One hole reward. A hole keeps its own copy, so an amount it sets changes no table and no other hole.
struct SlotsProp {
  SlotsType type = SlotsType::StartMachineSlots;
  // Coins, money in thousandths of a dollar, balls or cells, as the type says; 0 where it has none.
  int32_t addQty = 0;
  // The weight in a draw.
  double probability = 0;

  bool operator==(const SlotsProp&) const = default;
};

// The look of one reward type in a hole.
struct SlotsPropAttribute {
  SlotsType type = SlotsType::StartMachineSlots;
  std::string icon;     // shown in the hole
  std::string tips;     // tip of a small reward
  std::string bigTips;  // tip of a big reward
};

// One band of a threshold table: the rewards for balances up to `threshold`.
struct SlotsPropBand {
  std::string key;  // the threshold as written
  int64_t threshold = 0;
  std::vector<SlotsProp> props;
};
using SlotsPropTable = std::vector<SlotsPropBand>;

// The built-in resource of the special rewards.
inline constexpr const char* kSlotsPropSpecialConfigPath = "SlotsPropSpecialConfig";
// The one key of the hole table.
inline constexpr const char* kSlotsPropConfigKey = "10000000000";

// The hole table: one band under kSlotsPropConfigKey with every row of the SlotsCfg table in order.
// The rows come from the table manager, else from the shipped table file; a row whose type is no
// reward type is skipped (logged). Empty (logged) when neither can be read.
SlotsPropTable LoadSlotsPropConfig();
// The same from the rows of a SlotsCfg asset.
SlotsPropTable SlotsPropConfigFromJson(const nlohmann::json& slotsCfgAsset);

// The special table: an object of money thresholds (decimal integers within 32 signed bits) to lists of
// {type (number or member name), addQty, probability}, ordered by threshold, smallest first. A bad key
// or record is skipped and logged.
SlotsPropTable ParseSlotsPropSpecialConfig(const nlohmann::json& json);
// The special table from its built-in resource; empty (logged) when missing.
SlotsPropTable LoadSlotsPropSpecialConfig();

// The band of the first threshold at or above `money`; past every key, the last band (logged with
// `what`). Null for an empty table.
const SlotsPropBand* ChooseSlotsPropBand(const SlotsPropTable& table, int64_t money, const char* what);

// A threshold key read as a signed integer within [min, max]; none when it is not one.
std::optional<int64_t> ParseSlotsThreshold(const std::string& key, int64_t min, int64_t max);

}  // namespace Plonq
