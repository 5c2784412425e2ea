/*
 * Implements arithmetic, comparison, parsing and text for numbers held as a numerator and a power
 * of ten. The arithmetic results pass through create, which brings finite numerators back to a
 * size from 1 up to 10, so the comparisons can look at the exponents first. Exponent sums and
 * differences stop at the int64 limits instead of overflowing.
 */
#include "helpers/zell/big/BigDouble.h"

#include <charconv>
#include <cmath>

#include "platform/engine/Log.h"

namespace Zell {

namespace {
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

int64_t SatAdd(int64_t a, int64_t b) {
  int64_t r;
  // A sum overflows only when both operands have the same sign, so the sign of b tells which limit
  // was passed.
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kMax : kMin;
  return r;
}
int64_t SatSub(int64_t a, int64_t b) {
  int64_t r;
  // Subtracting a negative b can overflow only upward, a positive b only downward.
  if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? kMax : kMin;
  return r;
}

std::string Shortest(double v) {
  char buf[64];
  // Without a format, to_chars gives the shortest text that reads back as the same double.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

double RoundAway(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(v * scale) / scale;
}
}  // namespace

// With the smallest exponent, zero fits the exponent-first comparisons: a value with a larger
// exponent is above it exactly when its numerator is positive.
const BigDouble BigDouble::ZERO(0.0, kMin);

BigDouble::BigDouble(double n) : BigDouble(create(n)) {}
// Beyond 2^53 the conversion to double can lose the lowest digits.
BigDouble::BigDouble(int64_t value) : BigDouble(create(static_cast<double>(value))) {}

BigDouble BigDouble::create(double n, int64_t e) {
  // Any zero numerator takes the one form of ZERO and drops its exponent; operator== compares both
  // fields and needs that.
  if (n == 0) return ZERO;
  const double a = std::fabs(n);
  if (a >= 1 && a < 10) return BigDouble(n, e);
  return normalize(n, e);
}

// Shifts one decimal place per step: 0.05 with exponent 0 becomes 5 with exponent -2, and 1234
// becomes about 1.234 with exponent 3.
BigDouble BigDouble::normalize(double n, int64_t e) {
  // Infinity and NaN never reach the normal range: keep them as they are.
  if (!std::isfinite(n) || n == 0) return BigDouble(n, e);
  while (std::fabs(n) < 1) {
    n *= 10;
    e = SatSub(e, 1);
  }
  while (std::fabs(n) >= 10) {
    n *= 0.1;
    e = SatAdd(e, 1);
  }
  return BigDouble(n, e);
}

BigDouble BigDouble::Parse(std::string_view s) {
  // Only a capital E splits the text, so "1.5E+20" gives 1.5 and 20. A lowercase e stays in the
  // mantissa, where from_chars reads it within the double range.
  const size_t at = s.size() > 1 ? s.find('E', 1) : std::string_view::npos;
  std::string_view mant = at == std::string_view::npos ? s : s.substr(0, at);
  double n = 0;
  int64_t e = 0;
  // from_chars does not accept a leading plus sign.
  if (!mant.empty() && mant.front() == '+') mant.remove_prefix(1);
  auto [mEnd, mEc] = std::from_chars(mant.data(), mant.data() + mant.size(), n);
  // The whole text must be consumed, so "12abc" fails instead of reading as 12.
  bool ok = !mant.empty() && mEc == std::errc() && mEnd == mant.data() + mant.size();
  if (ok && at != std::string_view::npos) {
    std::string_view ex = s.substr(at + 1);
    if (!ex.empty() && ex.front() == '+') ex.remove_prefix(1);
    auto [eEnd, eEc] = std::from_chars(ex.data(), ex.data() + ex.size(), e);
    ok = !ex.empty() && eEc == std::errc() && eEnd == ex.data() + ex.size();
  }
  if (!ok) {
    platform::Log::Warning("BigDouble: \"" + std::string(s) + "\" is not a number");
    return ZERO;
  }
  return create(n, e);
}

BigDouble BigDouble::operator+(const BigDouble& b) const {
  const BigDouble& bigger = b.exponent > exponent ? b : *this;
  const BigDouble& other = b.exponent > exponent ? *this : b;
  if (other == ZERO) return bigger;
  // The smaller part is rescaled to the larger exponent: for 1.5E3 + 5E2 the difference is -1, 5
  // becomes 0.5 and the sum is 2E3.
  const int64_t diff = SatSub(other.exponent, bigger.exponent);
  // Past 10^-400 the smaller part is below a double's reach.
  const double scaled = diff < -400 ? 0.0 : other.numerator * std::pow(10.0, static_cast<double>(diff));
  return create(bigger.numerator + scaled, bigger.exponent);
}

BigDouble BigDouble::operator*(const BigDouble& b) const {
  // 5E3 times 4E2 gives 20 with exponent 5, which create turns into 2E6.
  return create(numerator * b.numerator, SatAdd(exponent, b.exponent));
}

BigDouble BigDouble::operator/(const BigDouble& b) const {
  // n / 0 is infinite (or NaN for 0 / 0); create keeps it as it is.
  if (b == ZERO) return create(numerator / 0.0, 0);
  return create(numerator / b.numerator, SatSub(exponent, b.exponent));
}

bool BigDouble::operator>(const BigDouble& b) const {
  // Needs normalized operands: with the larger exponent, the sign alone decides. 1E3 is above 9E2,
  // but -1E3 is not above -9E2.
  if (exponent > b.exponent) return numerator > 0;
  if (exponent == b.exponent) return numerator > b.numerator;
  return b.numerator < 0;
}

bool BigDouble::operator>=(const BigDouble& b) const {
  if (exponent > b.exponent) return numerator > 0;
  if (exponent == b.exponent) return numerator >= b.numerator;
  return b.numerator < 0;
}

BigDouble BigDouble::Pow(double exp) const {
  if (!std::isfinite(numerator) || !std::isfinite(exp)) return BigDouble(std::pow(numerator, exp), 0);
  const double p = static_cast<double>(exponent) * exp;
  // The new exponent must be whole, so its fraction moves into the numerator. For 4E3 to the power
  // 0.5, p is 1.5: 2 times 10^0.5 gives about 6.32, with exponent 1.
  const double f = p - std::trunc(p);
  const float v = std::pow(static_cast<float>(numerator), static_cast<float>(exp)) *
                  std::pow(10.0f, static_cast<float>(f));
  // When the float overflows, the half power is squared instead. 9 to the 100th is halved twice,
  // since 9 to the 25th is the first that fits.
  if (std::isinf(v)) {
    const BigDouble half = Pow(exp / 2);
    return half * half;
  }
  const double whole = p - f;
  // Casting a double outside the int64 range is undefined, so whole parts from 9.2e18 in either
  // direction take the limit.
  const int64_t e = whole >= 9.2e18 ? kMax : whole <= -9.2e18 ? kMin : static_cast<int64_t>(whole);
  return create(v, e);
}

BigDouble BigDouble::Sqrt() const {
  const bool odd = exponent % 2 != 0;
  // Division truncates toward zero, so a negative odd exponent needs one less. For 4E-3, half is
  // -2 and the numerator 2 times SQRT_10, about 6.32E-2.
  const int64_t half = exponent >= 0 || !odd ? exponent / 2 : exponent / 2 - 1;
  return create(std::sqrt(numerator) * (odd ? SQRT_10 : 1.0), half);
}

// Rounds the numerator, not the whole value: Round(1) turns 1.26E5 into 1.3E5.
BigDouble BigDouble::Round(int precision) const { return create(RoundAway(numerator, precision), exponent); }

BigDouble BigDouble::RoundSmall(int64_t expToRound) const {
  if (exponent > expToRound) return *this;
  if (exponent < 0 || exponent > 15) {
    platform::Log::Warning("BigDouble.RoundSmall: exponent " + std::to_string(exponent) +
                           " cannot be rounded");
    return *this;
  }
  // Keeping as many decimals as the exponent leaves a whole value: 1.2345E2 keeps two and becomes
  // 1.23E2, which is 123.
  return create(RoundAway(numerator, static_cast<int>(exponent)), exponent);
}

std::string BigDouble::ToString(int64_t startingExponent) const {
  if (*this == ZERO) return "0";
  if (exponent > -startingExponent && exponent < startingExponent)
    return Shortest(numerator * static_cast<double>(std::pow(10.0f, static_cast<float>(exponent))));
  return Shortest(numerator) + "E" + (exponent >= 0 ? "+" : "") + std::to_string(exponent);
}

}  // namespace Zell
