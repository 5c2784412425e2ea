#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Quenbrook::Sdk::Gift {

// The cash-out body sent to "/v2/cash".
struct DrawPostData {
  std::string email;
  std::string pay_account;  // the PayPal account

  bool operator==(const DrawPostData&) const = default;

  static std::string ToJson(const DrawPostData& data);
  // Missing fields are empty; a field that is not text fails the read.
  static std::optional<DrawPostData> FromJson(std::string_view text);
};

}  // namespace Quenbrook::Sdk::Gift
