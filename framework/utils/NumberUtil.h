#pragma once
#include <string>

namespace Corlane {

// Numbers written for people, with the culture's group and decimal separators.
class NumberUtil {
 public:
  struct Culture {
    std::string groupSeparator = ",";
    std::string decimalSeparator = ".";
    int defaultDecimals = 2;
  };
  // The culture the game writes numbers in; comma groups and two decimals unless set otherwise.
  static Culture& CurrentCulture();

  // A number with a fraction keeps the culture's default decimals; a whole one shows none, or two
  // with showFloatValue. Groups of three digits are separated: 1234.5 -> "1,234.50".
  static std::string GetNumberWithDot(float number, bool showFloatValue = false);
  // The number grouped with `decimals` decimals, rounded half away from zero.
  static std::string FormatNumber(double number, int decimals);
};

}  // namespace Corlane
