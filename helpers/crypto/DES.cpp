/*
 * Encrypts and decrypts text with one DES key and IV held for the whole process. Encode and Decode
 * look the pair up at each call, so a pair given to a constructor also governs objects that
 * already exist.
 */
#include "helpers/crypto/DES.h"

#include "helpers/crypto/CipherSettings.h"

namespace Plonq {
namespace {

using platform::Crypto;

struct SharedKey {
  Crypto::Bytes key, iv;
  bool set = false;
};

// The class-wide key and IV; they start from the settings on first use.
SharedKey& Shared() {
  static SharedKey shared;
  if (!shared.set) {
    const auto& settings = CipherSettings::Get();
    // Without loaded settings the flag stays false, and the next use tries again.
    if (settings.loaded()) {
      shared.key = settings.desKey();
      shared.iv = settings.desIv();
      shared.set = true;
    }
  }
  return shared;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text: in "a_%_b" the match at 1 becomes "/", and the
  // next search starts at 2, the "b".
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

DES::DES() { Shared(); }

DES::DES(const Crypto::Bytes& key, const Crypto::Bytes& iv) {
  SharedKey& shared = Shared();
  shared.key = key;
  shared.iv = iv;
  // Keeps Shared from later putting the settings' pair over this one.
  shared.set = true;
}

std::optional<std::string> DES::Encode(std::string_view normalTxt) const {
  const SharedKey& shared = Shared();
  auto cipher = Crypto::DesCbcEncrypt(shared.key, shared.iv, Crypto::ToBytes(normalTxt));
  if (!cipher) return std::nullopt;
  return Crypto::Base64Encode(*cipher);
}

std::optional<std::string> DES::Decode(std::string_view securityTxt) const {
  std::string text = ReplaceAll(std::string(securityTxt), "_%_", "/");
  text = ReplaceAll(std::move(text), "-%-", "#");
  auto cipher = Crypto::Base64Decode(text);
  if (!cipher) return std::nullopt;
  const SharedKey& shared = Shared();
  auto plain = Crypto::DesCbcDecrypt(shared.key, shared.iv, *cipher);
  if (!plain) return std::nullopt;
  return Crypto::ToString(*plain);
}

}  // namespace Plonq
