#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Plonq {

// A text cipher: plain text to Base64 cipher text and back. Every failure
// (bad Base64, wrong key, damaged data) answers nullopt; nothing throws.
class ICryptography {
 public:
  virtual ~ICryptography() = default;
  virtual std::optional<std::string> Encode(std::string_view str) const = 0;
  virtual std::optional<std::string> Decode(std::string_view str) const = 0;
};

}  // namespace Plonq
