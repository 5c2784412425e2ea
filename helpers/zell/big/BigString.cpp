/*
 * Turns a BigDouble into short text. The exponent is split into a multiple of three, which picks
 * the unit, and a remainder of 0 to 2, which scales the numerator. Units below 10^93 come from a
 * table; later ones are computed letters.
 */
#include "helpers/zell/big/BigString.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Zell {

const std::array<std::string, 31>& BigString::names() {
  static const std::array<std::string, 31> n = [] {
    std::array<std::string, 31> a{"", "K", "M", "B", "T"};
    // Fills entries 5 to 30 with doubled letters, so the table reaches 10^90.
    for (int i = 0; i < 26; ++i) a[5 + i] = std::string(2, static_cast<char>('a' + i));
    return a;
  }();
  return n;
}

// Exponent 171 gives n = 26: the last letter wraps to a and the one before it becomes B, so the
// unit is Ba.
std::string BigString::doubleLetterCurrency(int64_t exp) {
  int64_t n = (exp - maxExponent) / 3;
  if (n < 0) n = 0;
  std::string s(1, static_cast<char>('a' + n % 26));
  n /= 26;
  s.insert(s.begin(), static_cast<char>('A' + n % 26));
  while (n >= 26) {
    // The minus 1 makes an added letter start at A.
    n = n / 26 - 1;
    s.insert(s.begin(), static_cast<char>('A' + n % 26));
  }
  return s;
}

std::string BigString::ToString(const BigDouble& d, int precision) {
  if (d == BigDouble::ZERO) return "0";
  if (d.exponent < 0) return "0.0";
  const int64_t e = d.exponent;
  const int r = static_cast<int>(e % 3);
  // 1.23456E4 has r = 1, so one decimal is kept and the text is 12.3K.
  const int decimals = precision - r < 0 ? 0 : precision - r;
  const double scale = std::pow(10.0, decimals);
  // Halves to the even neighbour (the default rounding mode).
  const double digits = std::nearbyint(d.numerator * multiplier_exponents[r] * scale) / scale;
  std::string text;
  // Values with a unit keep trailing zeros, as in 1.50K; smaller ones drop them.
  if (e > 2) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, digits);
    text = buf;
  } else {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, digits);
    text = ec == std::errc() ? std::string(buf, end) : "0";
  }
  const int64_t unit = e - r;
  if (unit == 0) return text;
  if (unit < maxExponent) return text + names()[static_cast<size_t>(unit / 3)];
  return text + doubleLetterCurrency(unit);
}

}  // namespace Zell
