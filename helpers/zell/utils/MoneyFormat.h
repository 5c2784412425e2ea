#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Zell {

// A number split for display: the shown digits and the unit suffix.
class MoneyDetail {
 public:
  MoneyDetail() = default;
  MoneyDetail(double number, std::string formattednumber, std::string scale)
      : Number(number), FormattedNumber(std::move(formattednumber)), Scale(std::move(scale)) {}

  double Number = 0;
  std::string FormattedNumber;
  std::string Scale;
};

// Compact money texts: up to five digits with group commas, above that three
// significant digits (cut, not rounded) and a unit suffix per power of 1000.
class MoneyFormat {
 public:
  // Power of ten (0, 3, ... 306) to its suffix: "", K, M, B, T, aa..zz, Aa..Az, Ba..Bz, Ca..Ct.
  static const std::map<int, std::string>& Scales();
  static constexpr int lowestScale = 6;

  static MoneyDetail GetNumberDetails(double money);
  // A text that is not a number logs and reads as 0.
  static MoneyDetail GetNumberDetails(std::string_view money);
  static MoneyDetail GetMoney(double unformatted) { return GetNumberDetails(unformatted); }
  static MoneyDetail GetMoney(std::string_view unformatted) { return GetNumberDetails(unformatted); }
  static std::string Default(double unformatted);
  static std::string Default(std::string_view unformatted);
  static std::string Cut(double unformatted);
  static std::string Cut(std::string_view unformatted);
  static int DigitCount(std::string_view sNum);
  static std::string GetNumTxt(int32_t num);
  static std::string GetNumTxt(float num, bool isInteger = false);

  // The general number form: 15 significant digits, exponent form from 1E+15.
  static std::string GeneralText(double value);
};

}  // namespace Zell
