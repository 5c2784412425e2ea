#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "helpers/zell/big/BigDouble.h"

namespace Zell {

// The compact text of a BigDouble: three significant digits and a unit.
class BigString {
 public:
  static constexpr std::array<int, 3> multiplier_exponents{1, 10, 100};
  static const std::array<std::string, 31>& names();
  static constexpr int64_t maxExponent = 93;

  static std::string ToString(const BigDouble& d, int precision = 2);
  // Units past the named ones: Aa, Ab, ... Zz, AAa, ...
  static std::string doubleLetterCurrency(int64_t exp);
};

}  // namespace Zell
