#pragma once
#include <cstdint>
#include <string>

namespace Plonq {

// Money display. An amount is a signed 64-bit count of thousandths of a dollar; it shows with two
// decimals, divided by 1000 in the dollar area and by 100 in every other area. The arithmetic is
// exact integer arithmetic, so large balances never round.
class LocMoney {
 public:
  // The amount for the current area, without a sign in front ("1.50").
  static std::string MoneyFormat(int64_t money);
  static std::string MoneyFormatWithLogo(int64_t money);
  // The amount in dollars whatever the area.
  static std::string MoneyFormat1(int64_t money);
  static std::string MoneyFormatWithLogo1(int64_t money);
  static float MoneyRate(int64_t money);

  // `money` / `divisor` with two decimals, rounded half away from zero; "." as the separator.
  static std::string FormatFixed2(int64_t money, int64_t divisor);
};

}  // namespace Plonq
