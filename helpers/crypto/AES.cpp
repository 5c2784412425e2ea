/*
 * Turns text into the Base64 form of its AES cipher bytes and back, passing nullopt on from
 * whichever stage fails. The key is copied at construction, so an object keeps the key the
 * settings held at that moment.
 */
#include "helpers/crypto/AES.h"

#include "helpers/crypto/CipherSettings.h"
#include "platform/crypto/Crypto.h"

namespace Plonq {

using platform::Crypto;

AES::AES() : key(CipherSettings::Get().aesKey()) {}

std::optional<std::string> AES::Encode(std::string_view str) const {
  if (str.empty()) return std::nullopt;
  auto cipher = Crypto::AesEcbEncrypt(Crypto::ToBytes(key), Crypto::ToBytes(str));
  if (!cipher) return std::nullopt;
  return Crypto::Base64Encode(*cipher);
}

std::optional<std::string> AES::Decode(std::string_view str) const {
  if (str.empty()) return std::nullopt;
  auto cipher = Crypto::Base64Decode(str);
  if (!cipher) return std::nullopt;
  auto plain = Crypto::AesEcbDecrypt(Crypto::ToBytes(key), *cipher);
  if (!plain) return std::nullopt;
  return Crypto::ToString(*plain);
}

}  // namespace Plonq
