#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "board/ObstacleType.h"

namespace Plonq {

// The kind of a hole reward; stored and passed as the integer.
enum class SlotsType : int {
  StartMachineSlots = 0,
  AddCoin = 1,
  AddMoney = 2,
  AllEntityToCoin = 3,
  AllEmptyToCoin = 4,
  ReplaceObstacleToMoney = 5,
  AddBall = 6,
  InPowerBall = 7,
  GenerateLightCoin = 8,
  GenerateIceMoney = 9,
  GenerateBoom = 10,
  Special = 11,  // never shown: replaced at draw time by the next special reward
  Sphora = 12,
  Amazon = 13,
  Moneybar = 14,
  GoldBrick = 15,
  Fruit = 16,
  MoneyBuff = 17,
};

inline constexpr int kSlotsTypeCount = 18;

// clang-format off
inline constexpr std::array<std::string_view, kSlotsTypeCount> kSlotsTypeNames{
    "StartMachineSlots", "AddCoin", "AddMoney", "AllEntityToCoin", "AllEmptyToCoin", "ReplaceObstacleToMoney",
    "AddBall", "InPowerBall", "GenerateLightCoin", "GenerateIceMoney", "GenerateBoom", "Special", "Sphora",
    "Amazon", "Moneybar", "GoldBrick", "Fruit", "MoneyBuff"};
// clang-format on

// The cell type a generator hole puts on the board (bombs for GenerateBoom and anything else).
inline ObstacleType GeneratorCell(SlotsType t) {
  switch (t) {
    case SlotsType::GenerateLightCoin:
      return ObstacleType::lightCoin;
    case SlotsType::GenerateIceMoney:
      return ObstacleType::iceMoney;
    default:
      return ObstacleType::boom;
  }
}

// The member name; the number as text for a value outside the enumeration.
inline std::string SlotsTypeName(SlotsType t) {
  const int v = static_cast<int>(t);
  if (v >= 0 && v < kSlotsTypeCount) return std::string(kSlotsTypeNames[static_cast<size_t>(v)]);
  return std::to_string(v);
}

// A member by its name; none for an unknown name.
inline std::optional<SlotsType> SlotsTypeFromName(std::string_view name) {
  for (int i = 0; i < kSlotsTypeCount; ++i)
    if (kSlotsTypeNames[static_cast<size_t>(i)] == name) return static_cast<SlotsType>(i);
  return std::nullopt;
}

inline bool IsSlotsType(int v) { return v >= 0 && v < kSlotsTypeCount; }

// The three rewards that send new cells flying onto the board.
inline bool IsGeneratorSlotsType(SlotsType t) {
  return t == SlotsType::GenerateLightCoin || t == SlotsType::GenerateIceMoney ||
         t == SlotsType::GenerateBoom;
}

// The amount rewards, which several holes may show at once.
inline bool IsRepeatableSlotsType(SlotsType t) {
  return t == SlotsType::AddCoin || t == SlotsType::AddMoney || t == SlotsType::AddBall;
}

}  // namespace Plonq
