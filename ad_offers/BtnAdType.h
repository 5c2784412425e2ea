#pragma once
#include <string>

namespace Plonq {

// The kinds of offer of the board's ad button.
enum class BtnAdType : int {
  ZivUvur = 0,
  BigBomb = 1,
  Rewardx2 = 2,
  Unstoppable = 3,
  Fullfill = 4,
  SlowDown = 5,
  SpinNow = 6,
  AddBall = 7,
  OneMoreSlots = 8,
  Add5MoneyObs = 9,
  Add10MoneyObs = 10,
  AdBigMoney = 11,
  AdBigCoin = 12,
  None = 13,
};

// The member's name; the number for a value outside the enumeration.
inline std::string BtnAdTypeName(BtnAdType type) {
  static const char* const kNames[] = {
      "ZivUvur", "BigBomb",      "Rewardx2",     "Unstoppable",   "Fullfill",   "SlowDown",  "SpinNow",
      "AddBall", "OneMoreSlots", "Add5MoneyObs", "Add10MoneyObs", "AdBigMoney", "AdBigCoin", "None"};
  const int i = static_cast<int>(type);
  return i >= 0 && i <= 13 ? kNames[i] : std::to_string(i);
}

}  // namespace Plonq
