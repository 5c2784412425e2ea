/*
 * Checks texts against two patterns, each compiled once on first use, and formats an amount in
 * hundredths as dollars.
 */
#include "helpers/zell/utils/StringUtils.h"

#include <cmath>
#include <cstdio>
#include <regex>

namespace Zell {

namespace {
const std::regex& Email() {
  static const std::regex re(StringUtils::emailRegex);
  return re;
}
const std::regex& Phone() {
  static const std::regex re(StringUtils::phoneRegex);
  return re;
}
}  // namespace

bool StringUtils::IsEmail(std::string_view emailStr) {
  return std::regex_search(emailStr.begin(), emailStr.end(), Email());
}

bool StringUtils::IsPhone(std::string_view phoneStr) {
  return std::regex_search(phoneStr.begin(), phoneStr.end(), Phone());
}

std::string StringUtils::TixianMoneyFormat(double money) {
  // NaN and the infinities come out as $0.00.
  if (!std::isfinite(money)) money = 0;
  char buf[64];
  // An amount too long for the buffer is cut at 63 characters, not overrun.
  std::snprintf(buf, sizeof buf, "$%.2f", money / 100.0);
  return buf;
}

}  // namespace Zell
