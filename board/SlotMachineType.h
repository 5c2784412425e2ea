#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Plonq {

// The outcome of a slot-machine run; stored and passed as the integer.
enum class SlotMachineType : int {
  Null = 0,
  AllToMoney = 1,
  EmptyToMoney = 2,
  InPowerBall = 3,  // never the outcome: the draw passes over it
  CoinToLightCoin = 4,
  Row4ToIceMoney = 5,
  FixedPosToBoom = 6,
  DropBall = 7,
  AddBall = 8,
  Sphora = 9,
  Amazon = 10,
  Moneybar = 11,
  AllToSmallCoin = 12,
  AllToBigMoney = 13,
  GoldBrick = 14,
  Fruit = 15,
};

inline constexpr int kSlotMachineTypeCount = 16;

// clang-format off
inline constexpr std::array<std::string_view, kSlotMachineTypeCount> kSlotMachineTypeNames{
    "Null", "AllToMoney", "EmptyToMoney", "InPowerBall", "CoinToLightCoin", "Row4ToIceMoney", "FixedPosToBoom",
    "DropBall", "AddBall", "Sphora", "Amazon", "Moneybar", "AllToSmallCoin", "AllToBigMoney", "GoldBrick", "Fruit"};
// clang-format on

inline bool IsSlotMachineType(int v) { return v >= 0 && v < kSlotMachineTypeCount; }

// The member name; the number as text for a value outside the enumeration.
inline std::string SlotMachineTypeName(SlotMachineType t) {
  const int v = static_cast<int>(t);
  if (IsSlotMachineType(v)) return std::string(kSlotMachineTypeNames[static_cast<size_t>(v)]);
  return std::to_string(v);
}

// A member by its name; none for an unknown name.
inline std::optional<SlotMachineType> SlotMachineTypeFromName(std::string_view name) {
  for (int i = 0; i < kSlotMachineTypeCount; ++i)
    if (kSlotMachineTypeNames[static_cast<size_t>(i)] == name) return static_cast<SlotMachineType>(i);
  return std::nullopt;
}

}  // namespace Plonq
