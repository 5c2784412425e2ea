/*
 * Turns amounts into text with locale-dependent separators. The two-decimal forms all end in one
 * integer routine: a double is rounded to whole cents first, and the digits are then built from
 * the integer, so no floating-point printing is involved. The short float form goes its own way
 * through snprintf and only swaps the decimal point.
 */
#include "reward_card/sdk/MoneyFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/engine/Application.h"

namespace Quenbrook::Sdk::Gift {
namespace {

// Both are multi-byte in UTF-8, which is why separators are strings and not single chars.
constexpr const char* kNoBreakSpace = "\xC2\xA0";
constexpr const char* kNarrowNoBreakSpace = "\xE2\x80\xAF";

bool In(std::string_view code, std::initializer_list<std::string_view> list) {
  for (auto c : list)
    if (c == code) return true;
  return false;
}

std::string Replace(std::string text, char from, const std::string& to) {
  std::string out;
  for (char c : text) {
    if (c == from) {
      out += to;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

MoneyFormat::Separators MoneyFormat::ForLocale(std::string_view locale) {
  std::string lang;
  for (char ch : locale) {
    // Only the language part is lowercased; the country below is compared as written.
    // "de_CH.UTF-8" gives "de" and "CH".
    if (ch == '_' || ch == '.' || ch == '@' || ch == '-') break;
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  std::string country;
  if (auto us = locale.find('_'); us != std::string_view::npos) {
    for (std::size_t i = us + 1; i < locale.size() && locale[i] != '.' && locale[i] != '@'; ++i)
      country += locale[i];
  }
  // Built whole rather than assigned member by member (GCC 12 misreads the assignments).
  auto make = [](const char* group, const char* decimal) {
    return Separators{std::string(group), std::string(decimal)};
  };
  // Must come before the general list, which also contains "de" and would give these two countries
  // the German separators.
  if (lang == "de" && (country == "CH" || country == "LI")) return make("\xE2\x80\x99", ".");
  if (In(lang, {"de", "es", "it", "nl", "pt", "id", "tr", "da", "el", "ro", "vi", "hr", "sl", "sr"}))
    return make(".", ",");
  if (lang == "fr") return make(kNarrowNoBreakSpace, ",");
  if (In(lang, {"ru", "pl", "cs", "sk", "sv", "fi", "nb", "no", "uk", "hu", "bg", "lt", "lv", "et"}))
    return make(kNoBreakSpace, ",");
  return make(",", ".");
}

MoneyFormat::Separators MoneyFormat::Device() { return ForLocale(platform::Application::systemLocale()); }

std::string MoneyFormat::Cents(int64_t cents, const Separators& s) {
  const bool negative = cents < 0;
  // Negating in unsigned arithmetic keeps the smallest int64_t valid; negating it as a signed
  // value would overflow.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  const std::string digits = std::to_string(magnitude / 100);
  std::string whole;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in wherever a multiple of three digits remains: for -123450 cents the
    // digits are "1234", three remain at i = 1, and the result is "-1,234.50" with English
    // separators.
    if (i > 0 && (digits.size() - i) % 3 == 0) whole += s.group;
    whole += digits[i];
  }
  const unsigned frac = static_cast<unsigned>(magnitude % 100);
  std::string out;
  if (negative) out += '-';
  out += whole;
  out += s.decimal;
  out += static_cast<char>('0' + frac / 10);
  out += static_cast<char>('0' + frac % 10);
  return out;
}

std::string MoneyFormat::N2(double value, const Separators& s) {
  // NaN and both infinities come out as zero, since they have no integer value to cast.
  if (!std::isfinite(value)) return Cents(0, s);
  // 0.125 becomes 12.5, rounds to 13 and prints as "0.13"; -0.125 gives "-0.13".
  const double cents = std::round(value * 100.0);
  // Lies inside the int64_t range, so the cast after the clamp is always defined; larger amounts
  // print as this limit.
  constexpr double kMax = 9.0e17;
  return Cents(static_cast<int64_t>(std::clamp(cents, -kMax, kMax)), s);
}

std::string MoneyFormat::F2(double value, const Separators& s) {
  Separators plain = s;
  plain.group.clear();
  return N2(value, plain);
}

std::string MoneyFormat::Short(float value, const Separators& s) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  std::string text = buf;
  // Negative zero prints as "-0" and would otherwise show its sign.
  if (text == "-0") text = "0";
  return Replace(text, '.', s.decimal);
}

}  // namespace Quenbrook::Sdk::Gift
