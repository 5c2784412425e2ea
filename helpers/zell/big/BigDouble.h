#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace Zell {

// A number kept as numerator times 10 to the exponent, for values past the
// double range. Normalized values have 1 <= |numerator| < 10. Infinite and
// not-a-number numerators (division by ZERO, overflowing sums) are kept as
// they are instead of being normalized.
class BigDouble {
 public:
  static constexpr double SQRT_10 = 3.16227766016838;
  static const BigDouble ZERO;

  double numerator = 0;
  int64_t exponent = 0;

  BigDouble() : BigDouble(ZERO) {}
  // The fields of create(numerator).
  BigDouble(double numerator);  // NOLINT(google-explicit-constructor): conversion from a double
  BigDouble(int64_t value);     // NOLINT(google-explicit-constructor): conversion from an int64
  BigDouble(int value) : BigDouble(static_cast<int64_t>(value)) {}  // NOLINT
  // The two fields unchanged, not normalized.
  BigDouble(double numerator, int64_t exponent) : numerator(numerator), exponent(exponent) {}

  static BigDouble create(double numerator, int64_t exponent = 0);
  static BigDouble normalize(double numerator, int64_t exponent);
  // "1.5E+20", "42"; a text that does not read logs and gives ZERO.
  static BigDouble Parse(std::string_view scientific);

  BigDouble operator+(const BigDouble& b) const;
  BigDouble operator-(const BigDouble& b) const { return *this + (-b); }
  BigDouble operator-() const { return create(-numerator, exponent); }
  BigDouble operator*(const BigDouble& b) const;
  BigDouble operator/(const BigDouble& b) const;
  bool operator>(const BigDouble& b) const;
  bool operator>=(const BigDouble& b) const;
  bool operator<(const BigDouble& b) const { return b > *this; }
  bool operator<=(const BigDouble& b) const { return b >= *this; }
  bool operator==(const BigDouble& b) const { return numerator == b.numerator && exponent == b.exponent; }
  bool operator!=(const BigDouble& b) const { return !(*this == b); }
  bool Equals(const BigDouble& b) const { return *this == b; }
  int GetHashCode() const { return 0; }
  int CompareTo(const BigDouble& another) const { return *this > another ? 1 : *this == another ? 0 : -1; }

  static BigDouble Max(const BigDouble& a, const BigDouble& b) { return a < b ? b : a; }
  BigDouble Pow(double exp) const;
  static BigDouble Pow(const BigDouble& num, double exp) { return num.Pow(exp); }
  BigDouble Sqrt() const;
  static BigDouble Sqrt(const BigDouble& d) { return d.Sqrt(); }
  // Halves away from zero.
  BigDouble Round(int precision = 0) const;
  // Makes the value whole when the exponent is at most `expToRound`; an
  // exponent outside 0 to 15 there cannot be rounded and is logged, the value unchanged.
  BigDouble RoundSmall(int64_t expToRound = 200) const;

  std::string ToString() const { return ToString(31); }
  std::string ToString(int64_t startingExponent) const;
};

}  // namespace Zell
