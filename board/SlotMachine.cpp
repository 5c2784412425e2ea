/*
 * Reads slot outcomes from two sources into one form, a list of bands that each pair a money
 * threshold with weighted rows, and picks the band for an amount of money. SlotCfg rows pass
 * through FromRows into a single band, while the hole table's JSON text gives one band per key,
 * its records read by Record. Unusable keys and records are logged and left out, so one bad entry
 * doesn't cost the rest. A source that can't be read gives an empty table, for which
 * ChooseSlotMachineBand returns null.
 */
#include "board/SlotMachine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "board/SlotsProp.h"
#include "framework/core/Vanta.h"
#include "framework/game_cfg/SlotCfg.h"
#include "framework/res/BuiltinAssets.h"
#include "platform/engine/Log.h"

namespace Plonq {
namespace {
using nlohmann::json;
using platform::Log;

constexpr const char* kSlotCfgAsset = "Vanta/Cfgs/SlotCfg";

// Weights and durations are read as they stand, except that a weight below 0 or not finite draws
// nothing (a negative weight would pull the running total of the draw backwards).
double Weight(double w, const std::string& where) {
  if (std::isfinite(w) && w >= 0) return w;
  Log::Error(where + " has a weight that is not a number of 0 or more; it weighs 0");
  return 0;
}

SlotMachineTable FromRows(const Game::Cfg::SlotCfg& cfg) {
  // If the key doesn't parse as a threshold, the largest 64-bit value stands in, so the single
  // band still covers every amount of money.
  const int64_t threshold = ParseSlotsThreshold(kSlot777ConfigKey, std::numeric_limits<int64_t>::min(),
                                                std::numeric_limits<int64_t>::max())
                                .value_or(std::numeric_limits<int64_t>::max());
  SlotMachineBand band{kSlot777ConfigKey, threshold, {}};
  const auto& rows = cfg.EntryList();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i]) continue;
    const std::string where = "slot machine: SlotCfg row " + std::to_string(i);
    // Checked before the cast below, so no row carries an enum value outside the known outcomes.
    if (!IsSlotMachineType(rows[i]->mType())) {
      Log::Error(where + " has no outcome type " + std::to_string(rows[i]->mType()));
      continue;
    }
    SlotMachine r;
    r.type = static_cast<SlotMachineType>(rows[i]->mType());
    r.addQty = rows[i]->mAddQty();
    r.probability = Weight(rows[i]->mProbability(), where);
    r.adProbability = Weight(rows[i]->mAdProbability(), where);
    r.duration = rows[i]->mDuration();
    r.img = rows[i]->mImg();
    band.rows.push_back(std::move(r));
  }
  return {std::move(band)};
}

// Nullopt drops the whole record. That happens for a missing or unknown type and for a bad amount;
// the other fields fall back to defaults instead.
std::optional<SlotMachine> Record(const json& r, const std::string& where) {
  if (!r.is_object()) {
    Log::Error(where + " is not a record");
    return std::nullopt;
  }
  SlotMachine m;
  auto t = r.find("type");
  if (t != r.end() && t->is_number_integer() && IsSlotMachineType(t->get<int>())) {
    m.type = static_cast<SlotMachineType>(t->get<int>());
  } else if (t != r.end() && t->is_string() && SlotMachineTypeFromName(t->get<std::string>())) {
    m.type = *SlotMachineTypeFromName(t->get<std::string>());
  } else {
    Log::Error(where + " has no outcome type");
    return std::nullopt;
  }
  if (auto q = r.find("addQty"); q != r.end()) {
    // An absent amount keeps the default, but one that is present and malformed refuses the record
    // rather than being cut to 32 bits.
    if (!q->is_number_integer() || q->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
        q->get<int64_t>() > std::numeric_limits<int32_t>::max()) {
      Log::Error(where + " has an amount that is not a 32-bit integer");
      return std::nullopt;
    }
    m.addQty = q->get<int32_t>();
  }
  auto number = [&](const char* key, double fallback) {
    auto v = r.find(key);
    return v != r.end() && v->is_number() ? v->get<double>() : fallback;
  };
  m.probability = Weight(number("probability", 0), where);
  m.adProbability = Weight(number("adProbability", 0), where);
  const double d = number("duration", 0);
  // Clamped while still a double, because converting a value beyond float's range is undefined.
  // Negative durations stay negative, down to -1e6.
  m.duration = std::isfinite(d) ? static_cast<float>(std::clamp(d, -1e6, 1e6)) : 0.0f;
  if (auto img = r.find("img"); img != r.end() && img->is_string()) m.img = img->get<std::string>();
  return m;
}

}  // namespace

std::string SlotMachine::ToString() const {
  return "type==<color=red>" + SlotMachineTypeName(type) + "</color>,addQty==<color=red>" +
         std::to_string(addQty) + "</color>,img==<color=red>" + img + "</color>";
}

// Accepts exactly three non-negative integers joined by dashes: "1-2-3" gives {1, 2, 3}, while
// "1-2" and "1-2-3-4" give nullopt.
std::optional<std::array<int, 3>> SlotMachine::Symbols() const {
  if (img.empty()) return std::nullopt;
  std::array<int, 3> out{};
  const char* p = img.data();
  const char* end = img.data() + img.size();
  for (size_t i = 0; i < 3; ++i) {
    auto [next, ec] = std::from_chars(p, end, out[i]);
    // from_chars takes a leading minus as a sign, so in "1--2-3" the second number reads as -2 and
    // is refused here.
    if (ec != std::errc() || out[i] < 0) return std::nullopt;
    p = next;
    if (i < 2) {
      if (p == end || *p != '-') return std::nullopt;
      ++p;
    }
  }
  if (p != end) return std::nullopt;
  return out;
}

SlotMachineTable Slot777ConfigFromJson(const json& slotCfgAsset) {
  Game::Cfg::SlotCfg cfg;
  std::string error;
  if (!cfg.ReadAsset(slotCfgAsset, error)) {
    Log::Error("slot machine: SlotCfg cannot be read: " + error);
    return {};
  }
  // A readable asset yields one band even if no row survives, so an empty table from here means
  // that reading failed.
  return FromRows(cfg);
}

SlotMachineTable LoadSlot777Config() {
  // The loaded configuration wins; the built-in asset is read only when the framework isn't
  // initialized or has no SlotCfg to give.
  if (Corlane::Vanta::IsInitilized()) {
    if (auto cfg = Corlane::Vanta::GetCfg<Game::Cfg::SlotCfg>()) return FromRows(*cfg);
  }
  auto asset = Corlane::Res::BuiltinAssets::Load(kSlotCfgAsset);
  if (!asset) {
    Log::Error("slot machine: no SlotCfg table; the machine has nothing to draw");
    return {};
  }
  return Slot777ConfigFromJson(asset->json);
}

SlotMachineTable ParseHole777Config(const std::string& text) {
  SlotMachineTable out;
  // Ordered: the bands are scanned in the file's order.
  const nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
  // Parsing runs with exceptions off, so malformed text arrives here as a discarded value.
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("slot machine: the hole table is not a JSON object");
    return out;
  }
  for (const auto& [key, list] : j.items()) {
    auto threshold =
        ParseSlotsThreshold(key, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    if (!threshold) {
      Log::Error("slot machine: hole-table key '" + key + "' is no 64-bit money threshold");
      continue;
    }
    if (!list.is_array()) {
      Log::Error("slot machine: hole-table key " + key + " holds no list");
      continue;
    }
    SlotMachineBand band{key, *threshold, {}};
    for (size_t i = 0; i < list.size(); ++i) {
      const json row(list[i]);  // the same value, without printing and reading it again
      if (auto m = Record(row, "slot machine: hole row " + key + "[" + std::to_string(i) + "]"))
        band.rows.push_back(std::move(*m));
    }
    // Added even when all its records were refused, so a chosen band may hold no rows.
    out.push_back(std::move(band));
  }
  return out;
}

SlotMachineTable LoadHole777Config() {
  auto asset = Corlane::Res::BuiltinAssets::Load(kHole777ConfigPath);
  if (!asset) {
    Log::Error("slot machine: no hole table resource");
    return {};
  }
  return ParseHole777Config(asset->text);
}

// The result points into `table`, so it lasts only as long as the table's bands stay in place.
SlotMachineBand* ChooseSlotMachineBand(SlotMachineTable& table, int64_t money, const char* what) {
  if (table.empty()) return nullptr;
  // Thresholds are inclusive upper bounds and the first match in table order wins, so bands must
  // be in ascending order. With 100 and 500, money 100 takes the first band, 101 the second, and
  // 501 falls through to the last with an error.
  for (auto& band : table)
    if (band.threshold >= money) return &band;
  Log::Error(std::string("slot machine: money ") + std::to_string(money) + " is beyond the " + what);
  return &table.back();
}

}  // namespace Plonq
