#pragma once
#include <string>

#include "platform/crypto/Crypto.h"

namespace Plonq {

// The keys of the string ciphers, from assets/settings/ciphers.json:
//   { "aesKey": 16 characters, "desKey", "desIv", "registryDesKey": 16 hex digits each }
// Read once; a missing or incomplete file is logged (never its values) and
// read again on the next use.
class CipherSettings {
 public:
  static constexpr const char* kPath = "settings/ciphers.json";

  static const CipherSettings& Get();

  bool loaded() const { return loaded_; }
  const std::string& aesKey() const { return aesKey_; }
  const platform::Crypto::Bytes& desKey() const { return desKey_; }
  const platform::Crypto::Bytes& desIv() const { return desIv_; }
  const platform::Crypto::Bytes& registryDesKey() const { return registryDesKey_; }

 private:
  bool Load();

  bool loaded_ = false;
  std::string aesKey_;
  platform::Crypto::Bytes desKey_, desIv_, registryDesKey_;
};

}  // namespace Plonq
