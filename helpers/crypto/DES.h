#pragma once
#include <string>

#include "helpers/crypto/ICryptography.h"
#include "platform/crypto/Crypto.h"

namespace Plonq {

// DES in CBC mode with PKCS7 padding. The key and IV are shared by every DES
// object: making one with its own key and IV changes them for all, those
// made earlier included.
class DES : public ICryptography {
 public:
  // Keeps the shared key and IV (the settings' defaults until someone replaces them).
  DES();
  DES(const platform::Crypto::Bytes& key, const platform::Crypto::Bytes& iv);

  // The empty text gives one cipher block (12 Base64 characters).
  std::optional<std::string> Encode(std::string_view normalTxt) const override;
  // Reads "_%_" as "/" and "-%-" as "#" first. Null for text that is not
  // Base64 or does not decrypt.
  std::optional<std::string> Decode(std::string_view securityTxt) const override;
};

}  // namespace Plonq
