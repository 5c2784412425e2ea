#pragma once
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/SlotMachineType.h"

namespace Plonq {

// One outcome row of the slot machine.
struct SlotMachine {
  SlotMachineType type = SlotMachineType::Null;
  int32_t addQty = 0;
  // Weights of a normal run and of a run started from an ad.
  double probability = 0;
  double adProbability = 0;
  // Seconds the outcome lasts; 0 or less: at once.
  float duration = 0;
  // The three reels' symbols joined by "-" ("4-4-4"); empty: a line that is not three of a kind.
  std::string img;

  // The developer readout's text of the row.
  std::string ToString() const;
  // The three symbol indices of `img`; none when it is empty or not three integers.
  std::optional<std::array<int, 3>> Symbols() const;

  bool operator==(const SlotMachine&) const = default;
};

// One band of a threshold table: the rows for balances up to `threshold`.
struct SlotMachineBand {
  std::string key;  // the threshold as written
  int64_t threshold = 0;
  std::vector<SlotMachine> rows;
};
// Bands in the order they were read (never reordered).
using SlotMachineTable = std::vector<SlotMachineBand>;

// The built-in resource of the hole table.
inline constexpr const char* kHole777ConfigPath = "slots/hole777Config";
// The one key of the slot table.
inline constexpr const char* kSlot777ConfigKey = "10000000000";

// The slot table: one band under kSlot777ConfigKey with every row of the SlotCfg table in order, from
// the table manager, else from the shipped table file. A row whose type is no outcome is skipped
// (logged); empty (logged) when neither can be read.
SlotMachineTable LoadSlot777Config();
// The same from the rows of a SlotCfg asset.
SlotMachineTable Slot777ConfigFromJson(const nlohmann::json& slotCfgAsset);

// The hole table from its JSON text: an object of money thresholds (decimal integers within 64 signed
// bits) to lists of rows {type (number or member name), addQty, probability, adProbability, duration,
// img}, kept in the text's order. Bad keys and records are skipped and logged.
SlotMachineTable ParseHole777Config(const std::string& text);
// The hole table from its built-in resource; empty (logged) when missing.
SlotMachineTable LoadHole777Config();

// The band of the first threshold at or above `money`, scanning in table order; past every key, the
// last band (logged with `what`). Null for an empty table.
SlotMachineBand* ChooseSlotMachineBand(SlotMachineTable& table, int64_t money, const char* what);

}  // namespace Plonq
