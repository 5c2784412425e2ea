#include "helpers/crypto/RSA.h"

#include "helpers/crypto/CipherSettings.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace Plonq {
namespace {

using platform::Crypto;

constexpr char32_t kReplacement = 0xFFFD;

platform::PrefsStore* Prefs() {
  auto* prefs = platform::Context::Get<platform::PrefsStore>();
  if (!prefs) platform::Log::Error("RSA: no preference store");
  return prefs;
}

// One code point from UTF-8 at `i`; a broken sequence gives U+FFFD and skips one byte.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  size_t extra = 0;
  char32_t cp = 0;
  if (b < 0x80) {
    ++i;
    return b;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1, cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2, cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3, cp = b & 0x07;
  } else {
    ++i;
    return kReplacement;
  }
  if (i + extra >= s.size()) {
    ++i;
    return kReplacement;
  }
  for (size_t k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += extra + 1;
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

Crypto::Bytes Utf8ToUtf16Le(std::string_view s) {
  Crypto::Bytes out;
  auto unit = [&out](uint32_t u) {
    out.push_back(static_cast<uint8_t>(u & 0xFF));
    out.push_back(static_cast<uint8_t>(u >> 8));
  };
  for (size_t i = 0; i < s.size();) {
    char32_t cp = NextCodePoint(s, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Utf16LeToUtf8(const Crypto::Bytes& b) {
  std::string out;
  const size_t units = b.size() / 2;
  auto at = [&b](size_t k) -> uint32_t { return b[2 * k] | (b[2 * k + 1] << 8); };
  for (size_t k = 0; k < units; ++k) {
    uint32_t u = at(k);
    if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units && at(k + 1) >= 0xDC00 && at(k + 1) <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (at(k + 1) - 0xDC00));
      ++k;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  if (b.size() % 2) AppendUtf8(out, kReplacement);
  return out;
}

}  // namespace

RSA::RSA() : eS(CipherSettings::Get().registryDesKey(), CipherSettings::Get().desIv()) {}

bool RSA::Init() const {
  auto* prefs = Prefs();
  if (!prefs) return false;
  const std::string marker = "packet" + platform::Application::identifier();
  if (prefs->HasKey(marker)) return true;
  prefs->SetInt(marker, 1);
  auto pair = Crypto::GenerateRsaKeyPair();
  if (!pair) {
    platform::Log::Error("RSA: could not make a key pair");
    return false;
  }
  auto pub = eS.Encode(pair->publicPem);
  auto full = eS.Encode(pair->privatePem);
  if (!pub || !full) {
    platform::Log::Error("RSA: could not encode the key pair for storing");
    return false;
  }
  prefs->SetString(public_Key, *pub);
  prefs->SetString(private_Key, *full);
  return true;
}

std::optional<std::string> RSA::StoredKey(const char* prefKey) const {
  auto* prefs = Prefs();
  if (!prefs) return std::nullopt;
  if (!prefs->HasKey(prefKey)) {
    platform::Log::Error(std::string("RSA: no stored key under ") + prefKey);
    return std::nullopt;
  }
  auto pem = eS.Decode(prefs->GetString(prefKey));
  if (!pem) platform::Log::Error(std::string("RSA: the stored key under ") + prefKey + " is damaged");
  return pem;
}

std::optional<std::string> RSA::Encode(std::string_view plainText) const {
  Init();
  auto pem = StoredKey(public_Key);
  if (!pem) return std::nullopt;
  auto cipher = Crypto::RsaEncrypt(*pem, Utf8ToUtf16Le(plainText));
  if (!cipher) return std::nullopt;
  return Crypto::Base64Encode(*cipher);
}

std::optional<std::string> RSA::Decode(std::string_view encryptedText) const {
  auto pem = StoredKey(private_Key);
  if (!pem) return std::nullopt;
  auto cipher = Crypto::Base64Decode(encryptedText);
  if (!cipher) return std::nullopt;
  auto plain = Crypto::RsaDecrypt(*pem, *cipher);
  if (!plain) return std::nullopt;
  return Utf16LeToUtf8(*plain);
}

}  // namespace Plonq
