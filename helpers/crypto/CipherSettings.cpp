/*
 * Loads the cipher keys from a JSON resource into one object for the whole process. Until a load
 * succeeds, each Get tries again and callers see an object whose loaded() is false.
 */
#include "helpers/crypto/CipherSettings.h"

#include <optional>

#include "platform/engine/Log.h"
#include "platform/resources/JsonRead.h"
#include "platform/resources/Resources.h"

namespace Plonq {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // The -1 makes EightBytes refuse the whole text.
  return -1;
}

// Eight bytes from sixteen hex digits.
std::optional<platform::Crypto::Bytes> EightBytes(const std::string& hex) {
  if (hex.size() != 16) return std::nullopt;
  platform::Crypto::Bytes out;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // The first digit is the high half: "3A" gives 3 * 16 + 10 = 58.
    out.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return out;
}

}  // namespace

const CipherSettings& CipherSettings::Get() {
  static CipherSettings settings;
  static bool reported = false;
  // Load is tried before the reported flag is tested, so retries go on after the one logged error.
  if (!settings.loaded_ && !settings.Load() && !reported) {
    reported = true;
    platform::Log::Error(std::string("cipher settings: ") + kPath +
                         " is missing or incomplete; the string ciphers cannot encode or decode");
  }
  return settings;
}

bool CipherSettings::Load() {
  auto j = platform::Resources::LoadJson(kPath);
  if (!j) return false;
  using platform::JsonRead;
  std::string aes = JsonRead::String(*j, "aesKey");
  auto des = EightBytes(JsonRead::String(*j, "desKey"));
  auto iv = EightBytes(JsonRead::String(*j, "desIv"));
  auto reg = EightBytes(JsonRead::String(*j, "registryDesKey"));
  // All four values are checked before a member is touched, so a failed load leaves no partly
  // filled key set.
  if (aes.size() != 16 || !des || !iv || !reg) return false;
  aesKey_ = std::move(aes);
  desKey_ = std::move(*des);
  desIv_ = std::move(*iv);
  registryDesKey_ = std::move(*reg);
  loaded_ = true;
  return true;
}

}  // namespace Plonq
