/*
 * Encrypts text with an RSA key pair that the program makes itself and keeps, DES-encoded, in the
 * preference store. Encode sees to it that a pair was made, reads the public key back, turns it
 * from XML into PEM and encrypts the text as UTF-16LE; Decode goes the other way with the private
 * key. The helpers ahead of the methods convert between UTF-8 and UTF-16LE and between XML and
 * PEM. Stored keys need the same shared DES key at reading as at writing.
 */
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
  // The last continuation byte would be at i + extra. If a text ends in E2 82, then 0 + 2 >= 2, so
  // E2 is skipped alone and 82 is read next as a broken byte of its own.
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
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (c & 0x3F);
  }
  i += extra + 1;
  // Here the sequence has the right shape but a forbidden value, so it is consumed whole and gives
  // a single replacement; ED A0 80, for example, works out to the surrogate 0xD800.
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
      // Values past 0xFFFF need a surrogate pair: 0x1F600 leaves 0xF600, whose upper bits 0x3D
      // give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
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
    // The lead byte takes the bits above the lowest six: 0xE9 becomes C3 A9.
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
      // Joins a surrogate pair again: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      // The extra ++k steps over the second half.
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (at(k + 1) - 0xDC00));
      ++k;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      // A surrogate without its partner has no UTF-8 form.
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  // An odd last byte is half a unit and shows up as one replacement character instead of
  // vanishing.
  if (b.size() % 2) AppendUtf8(out, kReplacement);
  return out;
}

// Ties an XML tag to the key part it holds, so that ToXml and KeyPem work from the same tables and
// cannot disagree on a tag.
struct XmlPart {
  const char* tag;
  Crypto::Bytes Crypto::RsaKeyParts::*field;
};
constexpr XmlPart kPublicParts[] = {{"Modulus", &Crypto::RsaKeyParts::modulus},
                                    {"Exponent", &Crypto::RsaKeyParts::exponent}};
constexpr XmlPart kPrivateParts[] = {{"P", &Crypto::RsaKeyParts::p},
                                     {"Q", &Crypto::RsaKeyParts::q},
                                     {"DP", &Crypto::RsaKeyParts::dp},
                                     {"DQ", &Crypto::RsaKeyParts::dq},
                                     {"InverseQ", &Crypto::RsaKeyParts::inverseQ},
                                     {"D", &Crypto::RsaKeyParts::d}};

std::string ToXml(const Crypto::RsaKeyParts& parts, bool withPrivate) {
  std::string xml = "<RSAKeyValue>";
  auto add = [&](const XmlPart& part) {
    xml +=
        std::string("<") + part.tag + ">" + Crypto::Base64Encode(parts.*part.field) + "</" + part.tag + ">";
  };
  for (const auto& part : kPublicParts) add(part);
  if (withPrivate)
    for (const auto& part : kPrivateParts) add(part);
  return xml + "</RSAKeyValue>";
}

// The text between <tag> and </tag> inside the key value; nullopt when absent.
std::optional<std::string_view> Element(std::string_view xml, std::string_view tag) {
  // With the brackets in the search text, "D" does not match <DP> or <DQ>.
  const std::string open = "<" + std::string(tag) + ">", close = "</" + std::string(tag) + ">";
  const size_t start = xml.find(open);
  if (start == std::string_view::npos) return std::nullopt;
  const size_t from = start + open.size();
  const size_t end = xml.find(close, from);
  if (end == std::string_view::npos) return std::nullopt;
  return xml.substr(from, end - from);
}

// A key in the RSAKeyValue form as PEM for the crypto layer. Keys stored by
// earlier versions of the game are PEM already and pass as they are.
std::optional<std::string> KeyPem(std::string_view stored, bool privateKey) {
  if (stored.rfind("-----BEGIN", 0) == 0) return std::string(stored);
  // An opening tag alone is enough to go on; a text cut short fails below once a wanted part is
  // missing.
  if (!Element(stored, "RSAKeyValue") && stored.find("<RSAKeyValue>") == std::string_view::npos)
    return std::nullopt;
  Crypto::RsaKeyParts parts;
  auto read = [&](const XmlPart& part) {
    auto text = Element(stored, part.tag);
    auto bytes = text ? Crypto::Base64DecodeQuiet(*text) : std::nullopt;
    // An absent element and bad Base64 end the same way, and one unreadable part refuses the whole
    // key.
    if (!bytes) return false;
    parts.*part.field = std::move(*bytes);
    return true;
  };
  for (const auto& part : kPublicParts)
    if (!read(part)) return std::nullopt;
  if (privateKey)
    for (const auto& part : kPrivateParts)
      if (!read(part)) return std::nullopt;
  return Crypto::RsaPemFromParts(parts);
}

}  // namespace

std::optional<std::string> RSA::PublicXml(std::string_view publicPem) {
  auto parts = Crypto::RsaPartsFromPem(publicPem, false);
  if (!parts) return std::nullopt;
  return ToXml(*parts, false);
}

std::optional<std::string> RSA::PairXml(std::string_view privatePem) {
  auto parts = Crypto::RsaPartsFromPem(privatePem, true);
  if (!parts) return std::nullopt;
  return ToXml(*parts, true);
}

RSA::RSA() : eS(CipherSettings::Get().registryDesKey(), CipherSettings::Get().desIv()) {}

bool RSA::Init() const {
  auto* prefs = Prefs();
  if (!prefs) return false;
  const std::string marker = "packet" + platform::Application::identifier();
  // The marker only tells that a run was begun, so true does not prove that keys are stored;
  // StoredKey checks for them itself.
  if (prefs->HasKey(marker)) return true;
  prefs->SetInt(marker, 1);
  auto pair = Crypto::GenerateRsaKeyPair();
  if (!pair) {
    platform::Log::Error("RSA: could not make a key pair");
    return false;
  }
  auto pubXml = PublicXml(pair->publicPem);
  auto fullXml = PairXml(pair->privatePem);
  if (!pubXml || !fullXml) {
    platform::Log::Error("RSA: could not write the key pair in its stored form");
    return false;
  }
  auto pub = eS.Encode(*pubXml);
  auto full = eS.Encode(*fullXml);
  if (!pub || !full) {
    platform::Log::Error("RSA: could not encode the key pair for storing");
    return false;
  }
  // Both texts are complete before either is written, so no failure above leaves one key stored
  // without the other.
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
  auto stored = eS.Decode(prefs->GetString(prefKey));
  // The string_view makes this compare the text; two plain char pointers would compare addresses.
  // Only the full pair is asked for its private parts.
  auto pem = stored ? KeyPem(*stored, prefKey == std::string_view(private_Key)) : std::nullopt;
  if (!pem) platform::Log::Error(std::string("RSA: the stored key under ") + prefKey + " is damaged");
  return pem;
}

std::optional<std::string> RSA::Encode(std::string_view plainText) const {
  // The result can be ignored, since StoredKey logs a missing key and answers nullopt.
  Init();
  auto pem = StoredKey(public_Key);
  if (!pem) return std::nullopt;
  // A 2048-bit key takes 256 bytes, of which the padding needs at least 11. That leaves 245 bytes,
  // or 122 two-byte units, and a character past U+FFFF uses two units.
  auto cipher = Crypto::RsaEncrypt(*pem, Utf8ToUtf16Le(plainText));
  if (!cipher) return std::nullopt;
  return Crypto::Base64Encode(*cipher);
}

std::optional<std::string> RSA::Decode(std::string_view encryptedText) const {
  // Init is not called here: a newly made pair could not open text encoded with another one.
  auto pem = StoredKey(private_Key);
  if (!pem) return std::nullopt;
  auto cipher = Crypto::Base64Decode(encryptedText);
  if (!cipher) return std::nullopt;
  auto plain = Crypto::RsaDecrypt(*pem, *cipher);
  if (!plain) return std::nullopt;
  return Utf16LeToUtf8(*plain);
}

}  // namespace Plonq
