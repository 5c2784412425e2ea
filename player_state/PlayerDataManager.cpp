/*
 * Turns a table of key descriptions into typed reads and writes against the preference store. The
 * key macros are expanded several times, into row numbers, table rows and accessor bodies, and the
 * first two must stay in the same order. An accessor hands its row to the reader or writer of its
 * kind, which uses the row's default and, for mirrored Int and Text rows, also sends the text to
 * PlayerStateHooks. Values that need a cap, a day in their key or creation on first read have
 * hand-written accessors instead. The daily reset walks the same rows inside one store
 * transaction.
 */
#include "player_state/PlayerDataManager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <system_error>

#include "helpers/math/M_Mathf.h"
#include "platform/engine/Context.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/prefs/PrefsStore.h"
#include "player_state/PlayerStateHooks.h"
#include "player_state/PropertyManager.h"

namespace Plonq {
namespace {
using platform::Log;
using platform::PrefsStore;
using Info = PlayerDataKeyInfo;
using Json = nlohmann::ordered_json;

// Row numbers of the key table: the members keep their enumeration values, the other fixed keys follow.
#define PLONQ_PLAYER_DATA_INDEX(key, ...) k_##key,
// The member keys expand first and start at 0, as they do in PlayerDataPrefsKey, so a cast
// enumeration value is also a row number. kKeyCount comes last and therefore equals the number of
// rows.
enum KeyIndex : int {
  PLONQ_PLAYER_DATA_MEMBER_KEYS(PLONQ_PLAYER_DATA_INDEX) PLONQ_PLAYER_DATA_FIXED_KEYS(PLONQ_PLAYER_DATA_INDEX)
      kKeyCount
};
#undef PLONQ_PLAYER_DATA_INDEX

namespace table {
using namespace PlayerDataTable;
using enum DebugReadout;
// The last column of a row is the word Member or Fixed; pasting it onto this prefix picks the
// boolean for the row's last field.
#define PLONQ_PLAYER_DATA_TEXT_Member false
#define PLONQ_PLAYER_DATA_TEXT_Fixed true
// The stored name is the key token itself, turned into a string. Renaming a token therefore
// changes the name looked up in the store, and values saved under the old name are no longer
// found.
#define PLONQ_PLAYER_DATA_ROW(member, key, prop, kind, def, reset, mirror, access, text) \
  Info{#key,   #prop,  PlayerDataKind::kind,         Info::Default(def), reset,          \
       mirror, member, PLONQ_PLAYER_DATA_TEXT_##text},
#define PLONQ_PLAYER_DATA_MEMBER_ROW(...) PLONQ_PLAYER_DATA_ROW(true, __VA_ARGS__)
#define PLONQ_PLAYER_DATA_FIXED_ROW(...) PLONQ_PLAYER_DATA_ROW(false, __VA_ARGS__)
// Must list the rows in the order KeyIndex lists them, since every kKeys[k_...] lookup relies on
// position alone.
constexpr Info kKeys[] = {PLONQ_PLAYER_DATA_MEMBER_KEYS(PLONQ_PLAYER_DATA_MEMBER_ROW)
                              PLONQ_PLAYER_DATA_FIXED_KEYS(PLONQ_PLAYER_DATA_FIXED_ROW)};
#undef PLONQ_PLAYER_DATA_FIXED_ROW
#undef PLONQ_PLAYER_DATA_MEMBER_ROW
#undef PLONQ_PLAYER_DATA_ROW
}  // namespace table
using table::kKeys;

static_assert(std::size(kKeys) == kKeyCount);
// Adding or removing a key means updating this count on purpose.
static_assert(kKeyCount == 152, "138 members and 14 other fixed text keys");
// Pins the last member: 138 members take rows 0 to 137, so the other fixed keys begin at row 138.
static_assert(k_RainBowStepCount == 137);

// The coin cap is applied when writing, the gold wood ceiling when reading.
constexpr std::int32_t kCoinCap = 999'900;
constexpr std::int32_t kGoldWoodCeiling = 29;

// The context is asked on each call, so a store that is registered later is picked up at once. The
// in-memory fallback is built, and its error logged, only on the first call that finds no store;
// values written to it are not carried over to another store.
PrefsStore& Store() {
  if (auto* store = platform::Context::Get<PrefsStore>()) return *store;
  static std::unique_ptr<PrefsStore> fallback = [] {
    Log::Error("player state: no preference store in the context; values live in memory for this run");
    return PrefsStore::OpenInMemory();
  }();
  return *fallback;
}

std::string Fill(std::string_view format, std::string_view value) {
  std::string out(format);
  // Only the first "{0}" is replaced, and a format without one comes back unchanged: "x{0}" with
  // "7" gives "x7".
  const auto at = out.find("{0}");
  if (at != std::string::npos) out.replace(at, 3, value);
  return out;
}

void Unreadable(const Info& info, const std::string& stored) {
  Log::Warning("player state: " + std::string(info.name) + " holds \"" + stored + "\", which is no " +
               std::string(info.property) + " value; its default is used");
}

// --- ints ---
std::int32_t ReadIntRaw(const Info& info) {
  // The row keeps one number field for all numeric kinds, so each reader casts the default to its
  // own type.
  return Store().GetInt(info.name, static_cast<std::int32_t>(info.fallback.number));
}
std::int32_t ReadInt(const Info& info) {
  if (!info.mirror.on) return ReadIntRaw(info);
  PlayerStateHooks::ShowReadout(info.mirror.field,
                                Fill(info.mirror.format, std::to_string(ReadIntRaw(info))));
  // Read again after the hook has run, so the caller gets what the store holds at that moment.
  return ReadIntRaw(info);
}
void WriteInt(const Info& info, std::int32_t value) {
  // The readout is sent before the store changes, so a hook that reads this key here still sees
  // the old value.
  if (info.mirror.on)
    PlayerStateHooks::ShowReadout(info.mirror.field, Fill(info.mirror.format, std::to_string(value)));
  Store().SetInt(info.name, value);
}

// --- floats ---
float ReadFloat(const Info& info) {
  return Store().GetFloat(info.name, static_cast<float>(info.fallback.number));
}
void WriteFloat(const Info& info, float value) { Store().SetFloat(info.name, value); }

// --- 64-bit integers and doubles, as text that reads back exactly ---
template <class T>
std::string NumberText(T value) {
  // 64 characters are ample: the longest 64-bit integer takes 20 and the shortest exact form of a
  // double at most 24, so the conversion cannot run out of room. to_chars writes no terminator,
  // hence the explicit end pointer.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be consumed: "12x" stops at the x and is refused, as are a leading
  // space, a plus sign and a number too large for T.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}
template <class T>
T ReadNumberText(const Info& info) {
  const T fallback = static_cast<T>(info.fallback.number);
  auto& store = Store();
  // A missing key is normal and gives the default silently; only a stored text that fails to parse
  // is logged. That text stays in the store, so the warning repeats on each read until a new value
  // is written.
  if (!store.HasKey(info.name)) return fallback;
  const std::string text = store.GetString(info.name);
  if (auto value = ParseNumber<T>(text)) return *value;
  Unreadable(info, text);
  return fallback;
}
std::int64_t ReadLong(const Info& info) { return ReadNumberText<std::int64_t>(info); }
void WriteLong(const Info& info, std::int64_t value) { Store().SetString(info.name, NumberText(value)); }
double ReadDouble(const Info& info) { return ReadNumberText<double>(info); }
void WriteDouble(const Info& info, double value) { Store().SetString(info.name, NumberText(value)); }

// --- booleans, as 0 and 1 ---
bool ReadBool(const Info& info) {
  auto& store = Store();
  if (!store.HasKey(info.name)) return info.fallback.flag;
  // -1 is neither stored form of a boolean, so falling back to it leads to the key's default
  // instead of passing for false.
  const std::int32_t v = store.GetInt(info.name, -1);
  if (v == 0 || v == 1) return v == 1;
  Unreadable(info, store.GetString(info.name, std::to_string(v)));
  return info.fallback.flag;
}
void WriteBool(const Info& info, bool value) { Store().SetInt(info.name, value ? 1 : 0); }

// --- texts ---
std::string ReadTextRaw(const Info& info) { return Store().GetString(info.name, info.fallback.text); }
std::string ReadText(const Info& info) {
  if (!info.mirror.on) return ReadTextRaw(info);
  PlayerStateHooks::ShowReadout(info.mirror.field, Fill(info.mirror.format, ReadTextRaw(info)));
  return ReadTextRaw(info);
}
void WriteText(const Info& info, const std::string& value) {
  if (info.mirror.on) PlayerStateHooks::ShowReadout(info.mirror.field, Fill(info.mirror.format, value));
  Store().SetString(info.name, value);
}

// --- date-times ---
std::string DefaultDayText(const Info& info) {
  // The row's source decides where the default day comes from: the board, the server time sync, or
  // the fixed text in the row.
  switch (info.fallback.source) {
    case Info::DefaultSource::BoardDay:
      return PlayerStateHooks::ServerDateTime();
    case Info::DefaultSource::SyncDay:
      return PropertyManager::SyncGetServerTimeDay();
    default:
      return std::string(info.fallback.text);
  }
}
DateTime ReadDateTime(const Info& info) {
  // The default is asked for on every read, as it may start the day's server request.
  const std::string fallback = DefaultDayText(info);
  auto& store = Store();
  if (store.HasKey(info.name)) {
    const std::string text = store.GetString(info.name);
    if (auto value = DateTime::Parse(text)) return *value;
    Unreadable(info, text);
  }
  // Reached when the key is missing or its text did not parse. The default is only returned, not
  // stored, so a day that becomes known later is used by the next read.
  if (auto value = DateTime::Parse(fallback)) return *value;
  Log::Warning("player state: " + std::string(info.name) + " has no value and no day is known yet (\"" +
               fallback + "\"); it reads as unset");
  return DateTime::MinValue();
}
void WriteDateTime(const Info& info, const DateTime& value) {
  // ReadDateTime passes this text to DateTime::Parse, so the two formats have to agree.
  Store().SetString(info.name, value.ToString());
}

// --- JSON values made on first read ---
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Makes and stores the value while the key holds nothing (or nothing readable), then reads it back.
template <class T>
T MadeOnFirstRead(const Info& info, const std::function<T()>& make,
                  const std::function<std::string(const T&)>& write,
                  const std::function<std::optional<T>(const std::string&)>& read) {
  auto& store = Store();
  if (!store.HasKey(info.name)) store.SetString(info.name, write(make()));
  // Even a value made just now is returned by way of its stored text, so the first caller gets the
  // same result as later ones. This matters for random draws.
  const std::string text = store.GetString(info.name);
  if (auto value = read(text)) return *value;
  Unreadable(info, text);
  // Unreadable text is overwritten with a newly made value. If even that does not read back, the
  // caller gets an empty T.
  store.SetString(info.name, write(make()));
  return read(store.GetString(info.name)).value_or(T{});
}

std::string WriteTrack(const PlayerDataManager::ProcessTrackMap& map) {
  Json j = Json::object();
  // Both the map and ordered_json keep insertion order, so the ranges are stored in the order they
  // were added.
  for (const auto& [range, open] : map) j[range] = open;
  return Dump(j);
}
std::optional<PlayerDataManager::ProcessTrackMap> ReadTrack(const std::string& text) {
  const Json j = platform::JsonText::Parse<Json>(text, "player data");
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  PlayerDataManager::ProcessTrackMap map;
  for (const auto& [range, open] : j.items()) {
    // One entry that is not a boolean rejects the whole map, and MadeOnFirstRead then starts over
    // with every range true.
    if (!open.is_boolean()) return std::nullopt;
    map[range] = open.get<bool>();
  }
  return map;
}
// With step 5 and 20 steps, i = 0 gives "0~5", i = 19 gives "95~100", and the open range "100~∞"
// follows, 21 entries in all. These texts are the stored map keys, so changing their spelling
// would no longer match saved maps.
PlayerDataManager::ProcessTrackMap MakeTrack(std::int64_t step, int steps) {
  PlayerDataManager::ProcessTrackMap map;
  for (int i = 0; i < steps; ++i) map[std::to_string(step * i) + "~" + std::to_string(step * (i + 1))] = true;
  map[std::to_string(step * steps) + "~∞"] = true;
  return map;
}
PlayerDataManager::ProcessTrackMap ReadProcessTrack(const Info& info, std::int64_t step) {
  return MadeOnFirstRead<PlayerDataManager::ProcessTrackMap>(
      info, [step] { return MakeTrack(step, 20); }, WriteTrack, ReadTrack);
}

std::string WriteInts(const std::vector<int>& list) {
  Json j = Json::array();
  for (int v : list) j.push_back(v);
  return Dump(j);
}
// Builds a reader that accepts only an array of exactly `count` integers; anything else counts as
// unreadable and makes the caller draw again.
std::function<std::optional<std::vector<int>>(const std::string&)> ReadInts(size_t count) {
  return [count](const std::string& text) -> std::optional<std::vector<int>> {
    const Json j = platform::JsonText::Parse<Json>(text, "player data");
    if (j.is_discarded() || !j.is_array() || j.size() != count) return std::nullopt;
    std::vector<int> list;
    for (const auto& v : j) {
      if (!v.is_number_integer()) return std::nullopt;
      const auto n = v.get<std::int64_t>();
      // Checked at 64 bits before narrowing, so 3,000,000,000 is refused and does not wrap to a
      // negative int.
      if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
      list.push_back(static_cast<int>(n));
    }
    return list;
  };
}

std::string MadeDayText(const Info& info) {
  auto& store = Store();
  // The day is written once and kept; later reads return the stored text as it is, without parsing
  // it.
  if (!store.HasKey(info.name)) store.SetString(info.name, PlayerStateHooks::ServerDateTime());
  return store.GetString(info.name);
}

}  // namespace

std::string_view PlayerDataManager::KeyName(PlayerDataPrefsKey key) {
  const int i = static_cast<int>(key);
  // A value outside the table gives an empty name and never indexes past the rows.
  return i >= 0 && i < kKeyCount ? kKeys[i].name : std::string_view();
}

std::span<const PlayerDataKeyInfo> PlayerDataManager::Keys() { return kKeys; }

const PlayerDataKeyInfo* PlayerDataManager::FindKey(std::string_view name) {
  // A linear, case-sensitive search. The result points into the constant table and stays valid for
  // the whole run.
  for (const auto& info : kKeys)
    if (info.name == name) return &info;
  return nullptr;
}

// --- generated accessors ---
#define PLONQ_PLAYER_DATA_DEFINE_Plain(key, prop, kind)                                          \
  PLONQ_PLAYER_DATA_TYPE_##kind PlayerDataManager::prop() { return Read##kind(kKeys[k_##key]); } \
  void PlayerDataManager::prop(const PLONQ_PLAYER_DATA_TYPE_##kind& value) {                     \
    Write##kind(kKeys[k_##key], value);                                                          \
  }
// Expands to nothing, leaving Custom rows to the definitions further down. The access column
// selects this macro or the Plain one.
#define PLONQ_PLAYER_DATA_DEFINE_Custom(key, prop, kind)
#define PLONQ_PLAYER_DATA_DEFINE(key, prop, kind, def, reset, mirror, access, text) \
  PLONQ_PLAYER_DATA_DEFINE_##access(key, prop, kind)
PLONQ_PLAYER_DATA_MEMBER_KEYS(PLONQ_PLAYER_DATA_DEFINE)
PLONQ_PLAYER_DATA_FIXED_KEYS(PLONQ_PLAYER_DATA_DEFINE)
#undef PLONQ_PLAYER_DATA_DEFINE
#undef PLONQ_PLAYER_DATA_DEFINE_Custom
#undef PLONQ_PLAYER_DATA_DEFINE_Plain

// --- hand-written accessors ---
std::int32_t PlayerDataManager::Coin() { return ReadInt(kKeys[k_Coin]); }
// The cap is applied before WriteInt, so a mirrored readout shows the capped amount too: 1,000,000
// is shown and stored as 999,900.
void PlayerDataManager::Coin(std::int32_t value) { WriteInt(kKeys[k_Coin], std::min(value, kCoinCap)); }

std::int32_t PlayerDataManager::GoldWood() {
  const std::int32_t stored = ReadInt(kKeys[k_GoldWood]);
  // A stored 35 stays until it is read here; that read lowers the entry to 29, and later reads
  // find 29 and write nothing.
  if (stored <= kGoldWoodCeiling) return stored;
  WriteInt(kKeys[k_GoldWood], kGoldWoodCeiling);
  return kGoldWoodCeiling;
}
void PlayerDataManager::GoldWood(std::int32_t value) { WriteInt(kKeys[k_GoldWood], value); }

std::int32_t PlayerDataManager::LimitMoney() {
  // The table's default serves as the constant.
  return static_cast<std::int32_t>(kKeys[k_LimitMoney].fallback.number);
}

namespace {
// The day is asked for on every call, so the entry changes as soon as the board's day does.
// Entries of earlier days stay in the store.
std::string SameDayKey() {
  return std::string(kKeys[k_SameDayOpenTimes].name) + "_" + PlayerStateHooks::ServerDateTime();
}
}  // namespace
std::int32_t PlayerDataManager::SameDayOpenTimes() {
  return Store().GetInt(SameDayKey(), static_cast<std::int32_t>(kKeys[k_SameDayOpenTimes].fallback.number));
}
void PlayerDataManager::SameDayOpenTimes(std::int32_t value) { Store().SetInt(SameDayKey(), value); }

std::int32_t PlayerDataManager::TodayUsedScrapingCardTimes() {
  return ReadInt(kKeys[k_TodayUsedScrapingCardTimes]);
}
void PlayerDataManager::TodayUsedScrapingCardTimes(std::int32_t value) {
  WriteInt(kKeys[k_TodayUsedScrapingCardTimes], value);
  // Called after the store write, so a hook that reads the property back sees the new count.
  PlayerStateHooks::ScrapingTips(value);
}

PlayerDataManager::ProcessTrackMap PlayerDataManager::ProcessTrack_CanDotMoney() {
  return ReadProcessTrack(kKeys[k_ProcessTrack_CanDotMoney], 5);
}
void PlayerDataManager::ProcessTrack_CanDotMoney(const ProcessTrackMap& value) {
  Store().SetString(kKeys[k_ProcessTrack_CanDotMoney].name, WriteTrack(value));
}
PlayerDataManager::ProcessTrackMap PlayerDataManager::ProcessTrack_CanDotCoin() {
  return ReadProcessTrack(kKeys[k_ProcessTrack_CanDotCoin], 250'000);
}
void PlayerDataManager::ProcessTrack_CanDotCoin(const ProcessTrackMap& value) {
  Store().SetString(kKeys[k_ProcessTrack_CanDotCoin].name, WriteTrack(value));
}

std::vector<int> PlayerDataManager::BlColorBallWinNum() {
  const auto draw = [] {
    std::vector<int> numbers;
    // Duplicates are drawn again until five different numbers are found. The sixth comes from its
    // own range and may equal one of them.
    while (numbers.size() < 5) {
      const int n = platform::Random::Range(1, 70);
      if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
    }
    numbers.push_back(platform::Random::Range(1, 27));
    return numbers;
  };
  // The count of 6 must match what `draw` produces; otherwise the stored list would be refused and
  // redrawn on every read.
  return MadeOnFirstRead<std::vector<int>>(kKeys[k_BlColorBall_WinNum], draw, WriteInts, ReadInts(6));
}

std::vector<int> PlayerDataManager::TurnplateBigPrizeOrder() {
  const auto shuffle = [] {
    std::vector<int> order{0, 1, 2};
    M_Mathf::ListRandom(order);
    return order;
  };
  return MadeOnFirstRead<std::vector<int>>(kKeys[k_TurnplateBigPrizeOrder], shuffle, WriteInts, ReadInts(3));
}

std::string PlayerDataManager::FirstLoginTime() { return MadeDayText(kKeys[k_FirstLoginTime]); }
std::string PlayerDataManager::RegisterDateTime() { return MadeDayText(kKeys[k_RegisterDateTime]); }

void PlayerDataManager::ResetDailyKeys(const DateTime& today) {
  Store().Transaction([&today] { ResetDailyKeysOneByOne(today); });
}

void PlayerDataManager::ResetDailyKeysOneByOne(const DateTime& today) {
  // Rows are written by kind and not through the hand-written accessors, so extra steps such as
  // the scratch-card hint do not run here.
  for (const auto& info : kKeys) {
    switch (info.reset.rule) {
      case Info::ResetRule::None:
        break;
      case Info::ResetRule::PlusOne: {
        const std::int32_t now = ReadInt(info);
        // Stays at the maximum, as adding one there would be signed overflow. A missing key counts
        // up from its default.
        WriteInt(info, now == std::numeric_limits<std::int32_t>::max() ? now : now + 1);
        break;
      }
      case Info::ResetRule::Value:
        // Every kind other than Bool is written as an int, so a Value rule belongs only on Bool
        // and Int rows.
        if (info.kind == PlayerDataKind::Bool) {
          WriteBool(info, info.reset.flag);
        } else {
          WriteInt(info, static_cast<std::int32_t>(info.reset.number));
        }
        break;
      case Info::ResetRule::Today:
        // Uses the day passed in, so all rows of one reset get the same date even if the clock
        // moves on meanwhile.
        WriteDateTime(info, today);
        break;
    }
  }
}

bool PlayerDataManager::HasKey(PlayerDataPrefsKey key) { return Store().HasKey(KeyName(key)); }

void PlayerDataManager::DeleteAll() { Store().DeleteAll(); }

}  // namespace Plonq
