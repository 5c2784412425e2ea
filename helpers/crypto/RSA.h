#pragma once
#include <string>

#include "helpers/crypto/DES.h"
#include "helpers/crypto/ICryptography.h"

namespace Plonq {

// RSA-2048 with PKCS#1 v1.5 padding over the UTF-16LE bytes of a text (at
// most 122 characters). The key pair is made once per installation and kept
// in the preference store in the RSAKeyValue XML form, DES-encoded with the
// registry's key (keys kept as PEM by earlier versions still read).
class RSA : public ICryptography {
 public:
  static constexpr int RsaKeySize = 2048;
  // Preference keys of the stored public key and of the full pair.
  static constexpr const char* public_Key = "VHCEUJBXRG";
  static constexpr const char* private_Key = "IHXZQZSBMR";

  // Also gives every DES object the registry's key.
  RSA();

  // Makes and stores the pair unless the installation already has one. The
  // marker is set first, so a failing first run is not repeated. False on failure.
  bool Init() const;
  // Runs Init first.
  std::optional<std::string> Encode(std::string_view plainText) const override;
  // Null when Init never ran, or on any failure.
  std::optional<std::string> Decode(std::string_view encryptedText) const override;

  // The stored forms of a key: the RSAKeyValue XML of a public key (Modulus,
  // Exponent) or of a full pair (also P, Q, DP, DQ, InverseQ, D), each Base64.
  static std::optional<std::string> PublicXml(std::string_view publicPem);
  static std::optional<std::string> PairXml(std::string_view privatePem);

 private:
  std::optional<std::string> StoredKey(const char* prefKey) const;

  DES eS;
};

}  // namespace Plonq
