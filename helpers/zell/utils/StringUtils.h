#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Zell {

// Text checks and the cash-out amount text.
class StringUtils {
 public:
  static constexpr const char* emailRegex = R"(^\s*([A-Za-z0-9_-]+(\.\w+)*@(\w+\.)+\w{2,5})\s*$)";
  static constexpr const char* phoneRegex = R"(^\d{7,12}$)";

  static bool IsEmail(std::string_view emailStr);
  static bool IsPhone(std::string_view phoneStr);
  // Null (nullopt) and the empty text.
  static bool IsNullOrEmpty(const std::optional<std::string>& str) { return !str || str->empty(); }
  static bool IsNullOrEmpty(std::string_view str) { return str.empty(); }
  static bool IsNullOrEmpty(const char* str) { return !str || !*str; }
  // An amount in hundredths as "$" and two decimals: 12345 gives $123.45.
  static std::string TixianMoneyFormat(double money);
};

}  // namespace Zell
