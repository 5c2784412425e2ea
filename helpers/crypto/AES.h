#pragma once
#include <string>

#include "helpers/crypto/ICryptography.h"

namespace Plonq {

// AES-128 in ECB mode with PKCS7 padding; the key is the UTF-8 bytes of a
// 16-character setting.
class AES : public ICryptography {
 public:
  AES();
  // Null (nullopt) for an empty text.
  std::optional<std::string> Encode(std::string_view str) const override;
  // Null for an empty text, text that is not Base64, or data that does not decrypt.
  std::optional<std::string> Decode(std::string_view str) const override;

 private:
  std::string key;
};

}  // namespace Plonq
