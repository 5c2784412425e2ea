/*
 * Builds and opens messages made of a 16-byte vector followed by AES-CFB ciphertext, and holds the
 * process-wide vector that outgoing messages start with. Encryption asks IV() for that vector,
 * which prefers the one stored by SetIV and falls back to the settings. Decryption reads the
 * vector from the message itself, so the two directions need to agree only on the key. Refused
 * input and cipher failures come back as nullopt.
 */
#include "reward_card/sdk/CommonUtil.h"

#include "platform/engine/Log.h"
#include "reward_card/sdk/RewardSdkSettings.h"

namespace Quenbrook::Common {
namespace {

using platform::Crypto;

constexpr std::size_t kBlockSize = CommonUtil::_blocksize;
constexpr std::size_t kKeySize = 32;

// Empty stands for "no vector set", which is what makes IV() fall back to the settings.
Crypto::Bytes& StoredIV() {
  static Crypto::Bytes iv;
  return iv;
}

}  // namespace

std::string CommonUtil::Md5Sum(std::string_view value) {
  return platform::Crypto::Md5Hex(platform::Crypto::ToBytes(value));
}

std::string CommonUtil::Byte2String(platform::Crypto::ByteView bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void CommonUtil::SetIV(platform::Crypto::ByteView iv) {
  if (iv.empty()) {
    StoredIV().clear();
    return;
  }
  if (iv.size() != kBlockSize) {
    platform::Log::Error("CommonUtil: the vector must be 16 bytes, not " + std::to_string(iv.size()));
    return;
  }
  StoredIV().assign(iv.begin(), iv.end());
}

// Until a vector is set, the deployment's vector from the settings.
const platform::Crypto::Bytes& CommonUtil::IV() {
  const Crypto::Bytes& set = StoredIV();
  return set.empty() ? Sdk::Gift::RewardSdkSettings::Get().iv : set;
}

std::optional<platform::Crypto::Bytes> CommonUtil::AESEncrypt(std::string_view plainText,
                                                              std::string_view strKey) {
  const Crypto::Bytes& iv = IV();
  // The settings' vector does not pass through SetIV's size check, so the size is tested here.
  if (iv.size() != kBlockSize) {
    platform::Log::Error("CommonUtil: no vector set; cannot encipher");
    return std::nullopt;
  }
  if (strKey.size() != kKeySize) {
    platform::Log::Error("CommonUtil: the key must be 32 bytes, not " + std::to_string(strKey.size()));
    return std::nullopt;
  }
  // The vector goes in front in the clear: 20 bytes of text are filled to 32, giving a message of
  // 48 bytes.
  Crypto::Bytes out(iv.begin(), iv.end());
  if (plainText.empty()) return out;
  auto cipher = Crypto::AesCfbEncryptZeroFill(Crypto::ToBytes(strKey), iv, Crypto::ToBytes(plainText));
  if (!cipher) return std::nullopt;
  out.insert(out.end(), cipher->begin(), cipher->end());
  return out;
}

std::optional<platform::Crypto::Bytes> CommonUtil::AESDecrypt(platform::Crypto::ByteView cipherText,
                                                              std::string_view strKey) {
  if (cipherText.size() < kBlockSize) {
    platform::Log::Error("CommonUtil: a message of " + std::to_string(cipherText.size()) +
                         " bytes is shorter than its 16-byte vector");
    return std::nullopt;
  }
  if (strKey.size() != kKeySize) {
    platform::Log::Error("CommonUtil: the key must be 32 bytes, not " + std::to_string(strKey.size()));
    return std::nullopt;
  }
  // Each message carries its own vector; the one we send with is not assumed.
  auto body = cipherText.subspan(kBlockSize);
  // A message of exactly 16 bytes is the empty text, as AESEncrypt writes it; the empty result is
  // a success, unlike nullopt.
  if (body.empty()) return Crypto::Bytes{};
  return Crypto::AesCfbDecrypt(Crypto::ToBytes(strKey), cipherText.first(kBlockSize), body);
}

}  // namespace Quenbrook::Common
