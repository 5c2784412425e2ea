#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Crypto.h"

namespace Quenbrook::Common {

// The reward server's body cipher: the message's 16-byte vector followed by AES-256-CFB
// (128-bit feedback) of the text filled with zero bytes to a multiple of 16.
class CommonUtil {
 public:
  // The fixed vector put in front of every message we send; until SetIV is called (or after it
  // is called with an empty vector), the one of RewardSdkSettings. Other sizes are refused with a log.
  static void SetIV(platform::Crypto::ByteView iv);
  static const platform::Crypto::Bytes& IV();
  static const platform::Crypto::Bytes& _IV() { return IV(); }
  static constexpr std::size_t _blocksize = 16;

  // The 32-character lower-case hexadecimal MD5 of the UTF-8 bytes of `value`.
  static std::string Md5Sum(std::string_view value);
  // The bytes read as UTF-8 text.
  static std::string Byte2String(platform::Crypto::ByteView bytes);

  // `_IV` followed by the ciphertext of the UTF-8 bytes of `plainText` under the UTF-8 bytes of
  // `strKey`; nullopt when the key is not 32 bytes or the cipher fails. Empty text gives the vector
  // alone.
  static std::optional<platform::Crypto::Bytes> AESEncrypt(std::string_view plainText,
                                                           std::string_view strKey);
  // The first 16 bytes are this message's own vector; the zero fill stays in the result. nullopt
  // when the input is shorter than 16 bytes, the key is not 32 bytes or the cipher fails.
  static std::optional<platform::Crypto::Bytes> AESDecrypt(platform::Crypto::ByteView cipherText,
                                                           std::string_view strKey);
};

}  // namespace Quenbrook::Common
