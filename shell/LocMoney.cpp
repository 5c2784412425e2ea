#include "shell/LocMoney.h"

#include "shell/I18NManager.h"

namespace Plonq {

std::string LocMoney::FormatFixed2(int64_t money, int64_t divisor) {
  if (divisor <= 0 || divisor % 100 != 0) return "0.00";
  // Hundredths of the shown unit: divide by divisor / 100 and round half away from zero. The
  // magnitude is taken unsigned so the most negative amount does not overflow.
  const bool negative = money < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(money) : static_cast<uint64_t>(money);
  const uint64_t step = static_cast<uint64_t>(divisor / 100);
  uint64_t hundredths = magnitude / step;
  if ((magnitude % step) * 2 >= step && step > 1) ++hundredths;
  const uint64_t whole = hundredths / 100;
  const uint64_t fraction = hundredths % 100;
  std::string text = std::to_string(whole) + "." + (fraction < 10 ? "0" : "") + std::to_string(fraction);
  if (negative && hundredths != 0) text.insert(text.begin(), '-');
  return text;
}

std::string LocMoney::MoneyFormat(int64_t money) {
  return FormatFixed2(money, I18NManager::area == Area::USD ? 1000 : 100);
}

std::string LocMoney::MoneyFormatWithLogo(int64_t money) { return "$" + MoneyFormat(money); }

std::string LocMoney::MoneyFormat1(int64_t money) { return FormatFixed2(money, 1000); }

std::string LocMoney::MoneyFormatWithLogo1(int64_t money) { return "$" + MoneyFormat1(money); }

float LocMoney::MoneyRate(int64_t money) { return static_cast<float>(static_cast<double>(money) / 1000.0); }

}  // namespace Plonq
