#pragma once
#include <cstdint>
#include <string>

namespace Zorvy::Helper::Event {

// The value is the index of the event's handler slot. MAX_Tag counts the
// slots; ChangeTime lies beyond them and has none.
enum class M_EventID : int32_t {
  None = 0,
  InitMap = 1,
  ChangeCoin = 2,
  ChangeMoney = 3,
  ChangeBall = 4,
  ChangeAddBallCd = 5,
  LevelUp = 6,
  MAX_Tag = 7,
  ChangeTime = 8,
};

// The member name, or the number for a value outside the enumeration.
inline std::string M_EventIDName(M_EventID id) {
  switch (id) {
    case M_EventID::None:
      return "None";
    case M_EventID::InitMap:
      return "InitMap";
    case M_EventID::ChangeCoin:
      return "ChangeCoin";
    case M_EventID::ChangeMoney:
      return "ChangeMoney";
    case M_EventID::ChangeBall:
      return "ChangeBall";
    case M_EventID::ChangeAddBallCd:
      return "ChangeAddBallCd";
    case M_EventID::LevelUp:
      return "LevelUp";
    case M_EventID::MAX_Tag:
      return "MAX_Tag";
    case M_EventID::ChangeTime:
      return "ChangeTime";
  }
  return std::to_string(static_cast<int32_t>(id));
}

}  // namespace Zorvy::Helper::Event

namespace Plonq {
using Zorvy::Helper::Event::M_EventID;
}  // namespace Plonq
