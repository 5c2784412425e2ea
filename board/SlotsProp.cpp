/*
 * Loads the two reward tables into the same shape, bands of rows with a money threshold, and picks
 * the band for a balance. The hole table comes from SlotsCfg as a single band; the special table
 * comes from a JSON resource keyed by threshold. Records that do not parse are logged and left
 * out, so a load may return fewer rows or an empty table. ChooseSlotsPropBand counts on the
 * ascending order the loaders leave.
 */
#include "board/SlotsProp.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "framework/core/Vanta.h"
#include "framework/game_cfg/SlotsCfg.h"
#include "framework/res/BuiltinAssets.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"

namespace Plonq {
namespace {
using nlohmann::json;
using platform::Log;

constexpr const char* kSlotsCfgAsset = "Vanta/Cfgs/SlotsCfg";

std::optional<SlotsProp> RowToProp(int type, int addQty, double probability, size_t index) {
  if (!IsSlotsType(type)) {
    Log::Error("holes: SlotsCfg row " + std::to_string(index) + " has no reward type " +
               std::to_string(type));
    return std::nullopt;
  }
  return SlotsProp{static_cast<SlotsType>(type), addQty, probability};
}

SlotsPropTable FromRows(const Game::Cfg::SlotsCfg& cfg) {
  // The one key is beyond 32 bits: every balance falls in its band.
  const int64_t threshold = ParseSlotsThreshold(kSlotsPropConfigKey, std::numeric_limits<int64_t>::min(),
                                                std::numeric_limits<int64_t>::max())
                                .value_or(std::numeric_limits<int64_t>::max());
  SlotsPropBand band{kSlotsPropConfigKey, threshold, {}};
  const auto& rows = cfg.EntryList();
  for (size_t i = 0; i < rows.size(); ++i) {
    // Empty entries are passed over but still counted, so the index in a log line matches the
    // row's place in the config.
    if (!rows[i]) continue;
    if (auto p = RowToProp(rows[i]->mType(), rows[i]->mAddQty(), rows[i]->mProbability(), i))
      band.props.push_back(*p);
  }
  return {std::move(band)};
}

// Takes the type as a number or a name. A missing amount or probability keeps the SlotsProp
// default, while an amount of the wrong kind rejects the whole record.
std::optional<SlotsProp> SpecialRecord(const json& r, const std::string& key, size_t index) {
  const std::string where = "holes: special reward " + key + "[" + std::to_string(index) + "]";
  if (!r.is_object()) {
    Log::Error(where + " is not a record");
    return std::nullopt;
  }
  SlotsProp p;
  auto t = r.find("type");
  if (t != r.end() && t->is_number_integer() && IsSlotsType(t->get<int>())) {
    p.type = static_cast<SlotsType>(t->get<int>());
  } else if (t != r.end() && t->is_string() && SlotsTypeFromName(t->get<std::string>())) {
    p.type = *SlotsTypeFromName(t->get<std::string>());
  } else {
    Log::Error(where + " has no reward type");
    return std::nullopt;
  }
  // A special reward is shown in place of Special, so Special itself would never end.
  if (p.type == SlotsType::Special) {
    Log::Error(where + " is Special itself");
    return std::nullopt;
  }
  auto q = r.find("addQty");
  if (q != r.end() && q->is_number_integer()) {
    // Read as 64 bits so the range test sees the real value: 3000000000 is refused instead of
    // wrapping into 32 bits.
    const int64_t v = q->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
      Log::Error(where + " has an amount beyond 32 bits");
      return std::nullopt;
    }
    p.addQty = static_cast<int32_t>(v);
  } else if (q != r.end()) {
    Log::Error(where + " has an amount that is not an integer");
    return std::nullopt;
  }
  auto w = r.find("probability");
  if (w != r.end() && w->is_number()) p.probability = w->get<double>();
  return p;
}

}  // namespace

std::optional<int64_t> ParseSlotsThreshold(const std::string& key, int64_t min, int64_t max) {
  int64_t v = 0;
  const char* end = key.data() + key.size();
  auto [ptr, ec] = std::from_chars(key.data(), end, v);
  // The whole key must be the number: "500" gives 500, while "500k" stops early and "+500" does
  // not start, so both give none. "-5" passes if min allows it.
  if (ec != std::errc() || ptr != end || key.empty() || v < min || v > max) return std::nullopt;
  return v;
}

SlotsPropTable SlotsPropConfigFromJson(const json& slotsCfgAsset) {
  Game::Cfg::SlotsCfg cfg;
  std::string error;
  if (!cfg.ReadAsset(slotsCfgAsset, error)) {
    Log::Error("holes: SlotsCfg cannot be read: " + error);
    return {};
  }
  return FromRows(cfg);
}

// The live config comes first; the builtin asset serves before Vanta is initialized or when it has
// no SlotsCfg.
SlotsPropTable LoadSlotsPropConfig() {
  if (Corlane::Vanta::IsInitilized()) {
    if (auto cfg = Corlane::Vanta::GetCfg<Game::Cfg::SlotsCfg>()) return FromRows(*cfg);
  }
  auto asset = Corlane::Res::BuiltinAssets::Load(kSlotsCfgAsset);
  if (!asset) {
    Log::Error("holes: no SlotsCfg table; the holes have nothing to draw");
    return {};
  }
  return SlotsPropConfigFromJson(asset->json);
}

SlotsPropTable ParseSlotsPropSpecialConfig(const json& j) {
  SlotsPropTable out;
  if (!j.is_object()) {
    Log::Error("holes: the special rewards are not a JSON object");
    return out;
  }
  for (const auto& [key, list] : j.items()) {
    auto threshold =
        ParseSlotsThreshold(key, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    if (!threshold) {
      Log::Error("holes: special key '" + key + "' is no 32-bit money threshold");
      continue;
    }
    if (!list.is_array()) {
      Log::Error("holes: special key " + key + " holds no list");
      continue;
    }
    // A band whose records were all refused is kept with no rows, so its money range does not fall
    // to the next band.
    SlotsPropBand band{key, *threshold, {}};
    for (size_t i = 0; i < list.size(); ++i)
      if (auto p = SpecialRecord(list[i], key, i)) band.props.push_back(*p);
    out.push_back(std::move(band));
  }
  // The JSON object yields its keys in text order, where "1000" comes before "200"; the band
  // search needs them by number.
  std::stable_sort(out.begin(), out.end(),
                   [](const SlotsPropBand& a, const SlotsPropBand& b) { return a.threshold < b.threshold; });
  return out;
}

SlotsPropTable LoadSlotsPropSpecialConfig() {
  auto asset = Corlane::Res::BuiltinAssets::Load(kSlotsPropSpecialConfigPath);
  if (!asset) {
    Log::Error("holes: no special rewards resource; a Special draw falls back to balls or coins");
    return {};
  }
  json j = asset->json;
  if (asset->type != platform::Asset::Type::Json)
    j = platform::JsonText::Parse<json>(asset->text, "holes: special rewards");
  return ParseSlotsPropSpecialConfig(j);
}

// The threshold is the highest balance a band serves: with 100 and 500, money 100 takes the first,
// 101 the second, and 501 is logged and takes the last. The pointer refers into the table, so it
// holds as long as the table is not changed.
const SlotsPropBand* ChooseSlotsPropBand(const SlotsPropTable& table, int64_t money, const char* what) {
  if (table.empty()) return nullptr;
  for (const auto& band : table)
    if (band.threshold >= money) return &band;
  Log::Error(std::string("holes: money ") + std::to_string(money) + " is beyond the " + what);
  return &table.back();
}

}  // namespace Plonq
