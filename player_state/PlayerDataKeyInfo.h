#pragma once
#include <cstdint>
#include <string_view>

#include "player_state/DebugReadout.h"

namespace Plonq {

// The kinds of stored value; a key always holds one kind.
//   Int, Float, Text    the store's own integer, float and text entries
//   Long, Double        text that reads back exactly ("-42", "0.1", "1e+300")
//   Bool                integer 0 or 1
//   DateTime            text "yyyy-MM-dd HH:mm:ss" of a local date-time
//   Json                compact JSON text
//   Constant            no stored entry at all
enum class PlayerDataKind { Int, Long, Float, Double, Bool, Text, DateTime, Json, Constant };

// One row of the key table (PlayerDataKeyTable.h), as data: for tools, tests and the daily reset.
struct PlayerDataKeyInfo {
  enum class DefaultSource { Value, BoardDay, SyncDay, FirstRead };
  struct Default {
    DefaultSource source = DefaultSource::Value;
    int64_t number = 0;     // Int, Long, Float, Double, Constant
    bool flag = false;      // Bool
    std::string_view text;  // Text

    constexpr Default(int v) : number(v) {}
    constexpr Default(bool b) : flag(b) {}
    constexpr Default(const char* t) : text(t) {}
    constexpr Default(DefaultSource s) : source(s) {}
  };

  enum class ResetRule { None, Value, PlusOne, Today };
  struct Reset {
    ResetRule rule = ResetRule::None;
    int64_t number = 0;
    bool flag = false;
  };

  struct Mirror {
    bool on = false;
    DebugReadout field = DebugReadout::LoginDayText;
    std::string_view format;  // "{0}" stands for the value
  };

  std::string_view name;      // the stored key
  std::string_view property;  // the accessor of PlayerDataManager
  PlayerDataKind kind;
  Default fallback;
  Reset reset;
  Mirror mirror;
  bool member;     // a member of PlayerDataManager::PlayerDataPrefsKey
  bool fixedText;  // one of the class's fixed text keys
};

// The words of the key table's columns.
namespace PlayerDataTable {
using Source = PlayerDataKeyInfo::DefaultSource;
inline constexpr Source BoardDay = Source::BoardDay;
inline constexpr Source SyncDay = Source::SyncDay;
inline constexpr Source FirstRead = Source::FirstRead;

inline constexpr PlayerDataKeyInfo::Reset NoReset{};
inline constexpr PlayerDataKeyInfo::Reset ResetPlusOne{PlayerDataKeyInfo::ResetRule::PlusOne};
inline constexpr PlayerDataKeyInfo::Reset ResetToday{PlayerDataKeyInfo::ResetRule::Today};
constexpr PlayerDataKeyInfo::Reset ResetTo(int v) { return {PlayerDataKeyInfo::ResetRule::Value, v, false}; }
constexpr PlayerDataKeyInfo::Reset ResetTo(bool b) { return {PlayerDataKeyInfo::ResetRule::Value, 0, b}; }

inline constexpr PlayerDataKeyInfo::Mirror NoMirror{};
constexpr PlayerDataKeyInfo::Mirror MirrorTo(DebugReadout field, std::string_view format) {
  return {true, field, format};
}
}  // namespace PlayerDataTable

}  // namespace Plonq
