#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Quenbrook::Sdk::Gift {

// Numbers as the SDK's pages write them, in the device's number format (the system locale): grouped
// thousands and two decimals ("1,234.50" in English, "1.234,50" in German), and a float's short form.
class MoneyFormat {
 public:
  struct Separators {
    std::string group = ",";
    std::string decimal = ".";
  };
  // The separators of a POSIX locale ("de_DE.UTF-8"); English ones for an unknown or empty locale.
  static Separators ForLocale(std::string_view locale);
  static Separators Device();

  // Whole cents with grouped thousands and two decimals.
  static std::string Cents(int64_t cents, const Separators& s = Device());
  // A value rounded half away from zero to two decimals, then as Cents.
  static std::string N2(double value, const Separators& s = Device());
  // Two decimals without grouping.
  static std::string F2(double value, const Separators& s = Device());
  // A float's default short text: up to seven significant digits, no trailing zeros ("1.5", "5").
  static std::string Short(float value, const Separators& s = Device());
};

}  // namespace Quenbrook::Sdk::Gift
