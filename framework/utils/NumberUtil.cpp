/*
 * Writes numbers as grouped text using one process-wide culture. GetNumberWithDot picks the number
 * of decimals and FormatNumber does the rounding, grouping and joining, so a change to
 * CurrentCulture shows in the next call.
 */
#include "framework/utils/NumberUtil.h"

#include <cmath>
#include <cstdio>

namespace Corlane {

NumberUtil::Culture& NumberUtil::CurrentCulture() {
  static Culture culture;
  return culture;
}

std::string NumberUtil::FormatNumber(double number, int decimals) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number < 0 ? "-Infinity" : "Infinity";
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  const Culture& c = CurrentCulture();
  const double scale = std::pow(10.0, decimals);
  // Rounding the magnitude here sends halves away from zero: 2.5 with no decimals gives 3, where
  // printf alone would give 2.
  const double rounded = std::round(std::fabs(number) * scale) / scale;
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
  std::string digits(buf);
  std::string whole = digits, fraction;
  if (auto dot = digits.find('.'); dot != std::string::npos) {
    whole = digits.substr(0, dot);
    fraction = digits.substr(dot + 1);
  }
  std::string grouped;
  for (size_t i = 0; i < whole.size(); ++i) {
    // A separator goes in where a multiple of three digits remains: 1234567 gets one before
    // indices 1 and 4.
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += c.groupSeparator;
    grouped += whole[i];
  }
  // The sign looks at the rounded value, so -0.004 with two decimals gives "0.00".
  std::string out = (number < 0 && rounded != 0) ? "-" : "";
  out += grouped;
  if (!fraction.empty()) out += c.decimalSeparator + fraction;
  return out;
}

std::string NumberUtil::GetNumberWithDot(float number, bool showFloatValue) {
  const double n = number;
  if (n > std::floor(n)) return FormatNumber(n, CurrentCulture().defaultDecimals);
  if (showFloatValue) return FormatNumber(n, 2);
  return FormatNumber(std::floor(n), 0);
}

}  // namespace Corlane
