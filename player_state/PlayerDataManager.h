#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "player_state/DateTime.h"
#include "player_state/PlayerDataKeyInfo.h"
#include "player_state/PlayerDataKeyTable.h"

namespace Plonq {

// The player's saved state, one typed property per key of the preference store (Context's
// PrefsStore). Nothing is kept in memory: every read goes to the store and every write goes
// straight back, so there is nothing to save on pause or quit. Main thread only.
//
// A property is a pair of static overloads named after the property: `Ball()` reads,
// `Ball(value)` writes (read-only properties have no writer). A caller that changes a value reads,
// computes and writes it back: PlayerDataManager::Ball(PlayerDataManager::Ball() - 1).
//
// Accessors of the table's Plain rows are generated from PlayerDataKeyTable.h; the kinds map to
//   Int int32_t, Long int64_t, Float float, Double double, Bool bool, Text std::string,
//   DateTime Plonq::DateTime.
// A stored value that cannot be read as its kind reads as the key's default (and is logged).
class PlayerDataManager {
 public:
#define PLONQ_PLAYER_DATA_ENUM_MEMBER(key, ...) key,
  enum class PlayerDataPrefsKey : int { PLONQ_PLAYER_DATA_MEMBER_KEYS(PLONQ_PLAYER_DATA_ENUM_MEMBER) };
#undef PLONQ_PLAYER_DATA_ENUM_MEMBER

  // Range text to "still to report", in the order the ranges were added.
  using ProcessTrackMap = nlohmann::ordered_map<std::string, bool>;

  // The stored key of a member: its name, letter for letter.
  static std::string_view KeyName(PlayerDataPrefsKey key);
  // Every row of the key table: the enumeration's members in order, then the other fixed keys.
  static std::span<const PlayerDataKeyInfo> Keys();
  // The row of a stored key name; null for a name that is no key of the table.
  static const PlayerDataKeyInfo* FindKey(std::string_view name);

  // --- generated: the Plain rows of the key table ---
#define PLONQ_PLAYER_DATA_TYPE_Int std::int32_t
#define PLONQ_PLAYER_DATA_TYPE_Long std::int64_t
#define PLONQ_PLAYER_DATA_TYPE_Float float
#define PLONQ_PLAYER_DATA_TYPE_Double double
#define PLONQ_PLAYER_DATA_TYPE_Bool bool
#define PLONQ_PLAYER_DATA_TYPE_Text std::string
#define PLONQ_PLAYER_DATA_TYPE_DateTime DateTime
#define PLONQ_PLAYER_DATA_DECLARE_Plain(prop, kind) \
  static PLONQ_PLAYER_DATA_TYPE_##kind prop();      \
  static void prop(const PLONQ_PLAYER_DATA_TYPE_##kind& value);
#define PLONQ_PLAYER_DATA_DECLARE_Custom(prop, kind)
#define PLONQ_PLAYER_DATA_DECLARE(key, prop, kind, def, reset, mirror, access, text) \
  PLONQ_PLAYER_DATA_DECLARE_##access(prop, kind)
  PLONQ_PLAYER_DATA_MEMBER_KEYS(PLONQ_PLAYER_DATA_DECLARE)
  PLONQ_PLAYER_DATA_FIXED_KEYS(PLONQ_PLAYER_DATA_DECLARE)
#undef PLONQ_PLAYER_DATA_DECLARE
#undef PLONQ_PLAYER_DATA_DECLARE_Custom
#undef PLONQ_PLAYER_DATA_DECLARE_Plain

  // --- the Custom rows ---
  // A write of 999,900 or more stores 999,900; smaller values, negative ones too, are stored as given.
  static std::int32_t Coin();
  static void Coin(std::int32_t value);
  // Any value is stored; a read of 30 or more writes 29 back and returns 29. The ceiling
  // MaxGoldWood is its readers' business.
  static std::int32_t GoldWood();
  static void GoldWood(std::int32_t value);
  // 9,999,999, without touching the store.
  static std::int32_t LimitMoney();
  // Under "SameDayOpenTimes_" + the board's day text: every day starts from 0 in a new entry.
  static std::int32_t SameDayOpenTimes();
  static void SameDayOpenTimes(std::int32_t value);
  // Stores the value, then updates the screen hub's scratch-card hint with it.
  static std::int32_t TodayUsedScrapingCardTimes();
  static void TodayUsedScrapingCardTimes(std::int32_t value);

  // Made on first read (and stored), then read back like any other value.
  // Money milestones 0~5 ... 95~100, 100~∞, all true at first.
  static ProcessTrackMap ProcessTrack_CanDotMoney();
  static void ProcessTrack_CanDotMoney(const ProcessTrackMap& value);
  // Coin milestones 0~250000 ... 4750000~5000000, 5000000~∞, all true at first.
  static ProcessTrackMap ProcessTrack_CanDotCoin();
  static void ProcessTrack_CanDotCoin(const ProcessTrackMap& value);
  // Five distinct numbers of 1 to 69 in draw order, then one of 1 to 26.
  static std::vector<int> BlColorBallWinNum();
  // 0, 1, 2 shuffled.
  static std::vector<int> TurnplateBigPrizeOrder();
  // The board's day text at the first read.
  static std::string FirstLoginTime();
  static std::string RegisterDateTime();

  // --- for the daily cycle and the developer panel ---
  // Writes every key's daily-reset value (LoginDays + 1, the day keys' starting values, and
  // LastLoginTime = `today`), through the properties, in one store transaction: a kill during it
  // leaves the old day's values or the new day's, never some of each.
  static void ResetDailyKeys(const DateTime& today);
  static bool HasKey(PlayerDataPrefsKey key);
  // Deletes every key of the preference store (the developer panel's wipe).
  static void DeleteAll();

 private:
  static void ResetDailyKeysOneByOne(const DateTime& today);
};

}  // namespace Plonq
