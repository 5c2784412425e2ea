/*
 * Joins the platform's Crypto calls into operations that take and return text. Encryption turns
 * key and text into bytes, runs the cipher and wraps the result in Base64; decryption takes the
 * same steps backwards and needs the same key. A step that fails ends the chain with nullopt. Key
 * creation and the Base64 shape test stand apart and run no cipher.
 */
#include "framework/utils/SecurityUtils.h"

#include <chrono>
#include <ctime>
#include <random>

#include "platform/crypto/Crypto.h"
#include "platform/engine/Log.h"

namespace Corlane {
using platform::Crypto;

// Counts bytes, not characters: eight two-byte UTF-8 letters already make a 16-byte key.
bool SecurityUtils::ValidAesKey(std::string_view key) {
  return key.size() == 16 || key.size() == 24 || key.size() == 32;
}

std::optional<std::string> SecurityUtils::AesEncrypt(std::string_view str, std::string_view key) {
  if (str.empty()) return std::string();
  if (!ValidAesKey(key)) {
    platform::Log::Error("SecurityUtils: the AES key must be 16, 24 or 32 bytes");
    return std::nullopt;
  }
  auto cipher = Crypto::AesEcbEncrypt(Crypto::ToBytes(key), Crypto::ToBytes(str));
  if (!cipher) return std::nullopt;
  return Crypto::Base64Encode(*cipher);
}

std::optional<std::string> SecurityUtils::AesDecrypt(std::string_view str, std::string_view key) {
  // Mirrors AesEncrypt, which turns empty text into empty text, so that case survives the round
  // trip.
  if (str.empty()) return std::string();
  if (!ValidAesKey(key)) {
    platform::Log::Error("SecurityUtils: the AES key must be 16, 24 or 32 bytes");
    return std::nullopt;
  }
  auto bytes = Crypto::Base64Decode(str);
  if (!bytes) return std::nullopt;
  auto plain = Crypto::AesEcbDecrypt(Crypto::ToBytes(key), *bytes);
  if (!plain) return std::nullopt;
  return Crypto::ToString(*plain);
}

std::string SecurityUtils::GetMd5Hash(std::string_view input) {
  return Crypto::Md5Hex(Crypto::ToBytes(input));
}

std::string SecurityUtils::Base64Encode(std::string_view s) {
  return Crypto::Base64Encode(Crypto::ToBytes(s));
}

std::optional<std::string> SecurityUtils::Base64Dncode(std::string_view s) {
  auto bytes = Crypto::Base64Decode(s);
  if (!bytes) return std::nullopt;
  return Crypto::ToString(*bytes);
}

std::string SecurityUtils::CreateAESCriptKey() {
  static constexpr std::string_view kAlphabet =
      "0123456789abcdefghijklmnpqrstuvwxyzABCDEFGHIJKLMNPQRSTUVWXYZ";
  // 10 digits and 25 letters of each case; an edit that changes the length stops the build.
  static_assert(kAlphabet.size() == 60);
  // Seeded from the millisecond part of the clock: a key for tools, not for secrets.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
  std::mt19937 gen(static_cast<unsigned>(millis));
  // Both bounds are inclusive, so the last index is 59.
  std::uniform_int_distribution<size_t> pick(0, kAlphabet.size() - 1);
  std::string key;
  // The characters are one byte each, so 16 of them pass ValidAesKey.
  for (int i = 0; i < 16; ++i) key += kAlphabet[pick(gen)];
  return key;
}

// Judges shape only: a plain word such as "test" passes too, so true does not prove the text was
// encoded.
bool SecurityUtils::LooksLikeBase64(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return false;
  size_t padding = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool letter =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (c == '=') {
      ++padding;
      continue;
    }
    // After the first '=' only more '=' may follow: "QQ==" passes, "QQ=A" does not.
    if (!letter || padding > 0) return false;
  }
  return padding <= 2;
}

}  // namespace Corlane
