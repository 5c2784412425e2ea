#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quenbrook::Sdk::Gift {

// The reward server's reply to the usage report ("/v2/user").
struct RetPostData {
  int64_t code = 0;
  std::string invite;  // an invitation code; only logged
  std::string Date;    // the server's date-time; nothing reads it

  bool operator==(const RetPostData&) const = default;

  static std::string ToJson(const RetPostData& data);
  // Missing fields keep their defaults; `code` or `invite` of the wrong kind fails the read.
  // `Date` is taken when it is text and otherwise ignored, since nothing depends on it.
  static std::optional<RetPostData> FromJson(std::string_view text);
};

}  // namespace Quenbrook::Sdk::Gift
