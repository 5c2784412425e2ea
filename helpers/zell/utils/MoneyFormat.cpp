/*
 * Turns amounts into short text: digits with commas, or a few leading digits and a scale suffix.
 * GetNumberDetails deals with text, sign and non-finite input, then DetailsOfNonNegative prints
 * the amount, counts its digits and picks the suffix from Scales. Default joins the two parts, and
 * Cut drops the decimals first. GetNumTxt takes its own path, with commas and no suffix.
 */
#include "helpers/zell/utils/MoneyFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/engine/Log.h"

namespace Zell {

namespace {

// Keys are powers of ten in steps of three: aa to zz cover 15 to 90, Aa starts at 93, Ba at 171
// and Ca at 249. The last is Ct at 306, enough for the largest double, about 1.8E+308.
std::map<int, std::string> BuildScales() {
  std::map<int, std::string> s{{0, ""}, {3, "K"}, {6, "M"}, {9, "B"}, {12, "T"}};
  int key = 15;
  for (char c = 'a'; c <= 'z'; ++c, key += 3) s[key] = std::string(2, c);
  for (char first : {'A', 'B', 'C'})
    for (char c = 'a'; c <= 'z' && key <= 306; ++c, key += 3) s[key] = std::string{first, c};
  return s;
}

// Digits with "," between groups of three, counted from the right.
std::string Grouped(uint64_t v) {
  std::string digits = std::to_string(v);
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // For 1234567 the commas fall where 6 and 3 digits are left, giving 1,234,567.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string GroupedSigned(int64_t v) {
  // Adding 1 before the sign change keeps the lowest int64_t from overflowing; the 1 comes back
  // once unsigned.
  if (v < 0) return "-" + Grouped(static_cast<uint64_t>(-(v + 1)) + 1);
  return Grouped(static_cast<uint64_t>(v));
}

bool ParseNumber(std::string_view text, double& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars refuses a leading plus sign; the end check below refuses trailing text, as in
  // "12x".
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

MoneyDetail DetailsOfNonNegative(double money) {
  const std::string text = MoneyFormat::GeneralText(money);
  const int a = MoneyFormat::DigitCount(text) - 1;
  // Up to five whole digits the amount is rounded and shown in full: 12345.6 gives 12,346.
  if (a <= 4) return MoneyDetail(money, Grouped(static_cast<uint64_t>(std::round(money))), "");

  const auto& scales = MoneyFormat::Scales();
  auto it = scales.find(a - a % 3);
  std::string scale = it == scales.end() ? scales.rbegin()->second : it->second;
  // r + 1 digits stand before the point: 1234567 has a = 6 and r = 0, giving 1.23 and M, while
  // 123456 has r = 2, giving 123.45 and K. Later digits are cut, not rounded.
  const int r = a % 3;
  std::string digits;
  const size_t e = text.find('E');
  if (e == std::string::npos) {
    digits = text.substr(0, r + 1);
    const std::string next = text.substr(r + 1, 2);
    // 100000 gives 100 with no decimals, but 1000000 keeps 1.00.
    if (r == 0 || next != "00") digits += "." + next;
  } else {
    // From 1E+15 the text has an exponent. 1.2345E+16 becomes 12345 without its point, and r = 1
    // gives 12.3; the padding gives a short one such as 1E+15 enough digits to take.
    std::string m = text.substr(0, e);
    while (m.size() < static_cast<size_t>(r + 4)) m += '0';
    if (auto dot = m.find('.'); dot != std::string::npos) m.erase(dot, 1);
    digits = m.substr(0, r + 1);
    const std::string next = m.substr(r + 1, r == 0 ? 2 : 1);
    if (next != (r == 0 ? "00" : "0")) digits += "." + next;
  }
  return MoneyDetail(money, digits, scale);
}

}  // namespace

const std::map<int, std::string>& MoneyFormat::Scales() {
  static const std::map<int, std::string> scales = BuildScales();
  return scales;
}

std::string MoneyFormat::GeneralText(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", value);
  return buf;
}

MoneyDetail MoneyFormat::GetNumberDetails(double money) {
  if (!std::isfinite(money)) {
    platform::Log::Warning("MoneyFormat: the amount is not a finite number");
    return MoneyDetail(money, "0", "");
  }
  // The format is defined for amounts of zero and above; a negative one shows
  // its absolute value's digits with a minus in front.
  if (money < 0) {
    MoneyDetail d = DetailsOfNonNegative(-money);
    // -0.4 rounds to 0 and gets no minus.
    if (d.FormattedNumber != "0") d.FormattedNumber = "-" + d.FormattedNumber;
    d.Number = money;
    return d;
  }
  return DetailsOfNonNegative(money);
}

MoneyDetail MoneyFormat::GetNumberDetails(std::string_view money) {
  double v = 0;
  if (!ParseNumber(money, v)) {
    platform::Log::Warning("MoneyFormat: \"" + std::string(money) + "\" is not a number");
    return GetNumberDetails(0.0);
  }
  return GetNumberDetails(v);
}

std::string MoneyFormat::Default(double unformatted) {
  MoneyDetail d = GetNumberDetails(unformatted);
  return d.FormattedNumber + d.Scale;
}
std::string MoneyFormat::Default(std::string_view unformatted) {
  MoneyDetail d = GetNumberDetails(unformatted);
  return d.FormattedNumber + d.Scale;
}

// Nothing is rounded up: 1999999 gives 1M.
std::string MoneyFormat::Cut(double unformatted) {
  MoneyDetail d = GetNumberDetails(unformatted);
  return d.FormattedNumber.substr(0, d.FormattedNumber.find('.')) + d.Scale;
}
std::string MoneyFormat::Cut(std::string_view unformatted) {
  MoneyDetail d = GetNumberDetails(unformatted);
  return d.FormattedNumber.substr(0, d.FormattedNumber.find('.')) + d.Scale;
}

int MoneyFormat::DigitCount(std::string_view sNum) {
  if (sNum.empty()) return 0;
  // A positive exponent counts as its value plus one, so 1.5E+15 has 16 digits.
  const size_t plus = sNum.find('+', 1);
  if (plus != std::string_view::npos) {
    int exp = 0;
    std::string_view tail = sNum.substr(plus + 1);
    auto [end, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), exp);
    (void)end;
    return ec == std::errc() ? exp + 1 : static_cast<int>(sNum.size());
  }
  const size_t dot = sNum.find('.', 1);
  if (dot != std::string_view::npos) return static_cast<int>(dot);
  return static_cast<int>(sNum.size());
}

std::string MoneyFormat::GetNumTxt(int32_t num) { return GroupedSigned(num); }

std::string MoneyFormat::GetNumTxt(float num, bool isInteger) {
  if (!std::isfinite(num)) return "0";
  const double whole = std::trunc(static_cast<double>(num));
  const double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  // Casting a double outside the int32_t range is undefined, so the value is clamped first.
  const int32_t asInt = static_cast<int32_t>(whole < lo ? lo : whole > hi ? hi : whole);
  if (isInteger) return GetNumTxt(asInt);
  char buf[64];
  // to_chars writes the shortest digits that read back as the same float; for 1234.5 the .5 is
  // taken from them and put after 1,234.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, num);
  std::string shortest = ec == std::errc() ? std::string(buf, end) : std::string();
  std::string out = GetNumTxt(asInt);
  // -0.5 truncates to 0, which has no sign of its own.
  if (num < 0 && asInt == 0) out = "-" + out;
  if (auto dot = shortest.rfind('.'); dot != std::string::npos) out += shortest.substr(dot);
  return out;
}

}  // namespace Zell
