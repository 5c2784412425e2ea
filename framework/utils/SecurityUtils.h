#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Corlane {

// Text-in, text-out ciphers and digests; texts are UTF-8. Failures (a key that is not 16, 24 or 32
// bytes, text that is not Base64, bad padding) give nullopt and are logged; key material never is.
class SecurityUtils {
 public:
  // AES-ECB with PKCS7 padding under the UTF-8 bytes of `key`, as standard Base64. The empty text
  // gives the empty text without looking at the key.
  // A key AES takes: 16, 24 or 32 bytes.
  static bool ValidAesKey(std::string_view key);
  static std::optional<std::string> AesEncrypt(std::string_view str, std::string_view key);
  static std::optional<std::string> AesDecrypt(std::string_view str, std::string_view key);
  // 32 lower-case hex digits of the MD5 of the text.
  static std::string GetMd5Hash(std::string_view input);
  static std::string Base64Encode(std::string_view s);
  static std::optional<std::string> Base64Dncode(std::string_view s);
  // 16 characters from the digits and letters without 'o' and 'O'.
  static std::string CreateAESCriptKey();
  // True when `text` could be standard padded Base64 (alphabet and length); lets callers tell plain
  // text from cipher text without a failed decode.
  static bool LooksLikeBase64(std::string_view text);
};

}  // namespace Corlane
