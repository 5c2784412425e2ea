/*
 * Wraps OpenSSL for AES, DES, RSA and MD5, and does Base64 by hand. The symmetric methods check
 * key and block sizes and then share RunCipher; the RSA methods read a PEM text into a key object,
 * check its type and work on that. Failures come back as an empty optional, or an empty string for
 * MD5, mostly with one logged warning. OpenSSL's error queue is drained or cleared after its calls
 * fail. The one state kept between calls is the DES cipher, loaded at first use.
 */
#include "platform/crypto/Crypto.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/params.h>
#include <openssl/pem.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>

#include <array>
#include <climits>
#include <memory>

#include "platform/engine/Log.h"

namespace platform {
namespace {

using Bytes = Crypto::Bytes;
using ByteView = Crypto::ByteView;

// These deleters let unique_ptr own the OpenSSL handles, so each early return below frees whatever
// was made up to that point.
struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct PkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct PkeyCtxFree {
  void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};
using CipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;
using PkeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;
using BioPtr = std::unique_ptr<BIO, BioFree>;

// Large enough for any single buffer game code encrypts, small enough that OpenSSL's int lengths
// plus a block of padding can never overflow.
constexpr std::size_t kMaxInput = static_cast<std::size_t>(INT_MAX) - 64;

// Drains this thread's OpenSSL error queue, so a stale entry never confuses the next user of
// OpenSSL in the process (the HTTP client's TLS reads it too).
std::string TakeOpenSslErrors() {
  std::string text;
  // ERR_get_error removes the oldest entry and returns 0 once the queue is empty, so the reasons
  // are joined in the order they arose.
  while (unsigned long code = ERR_get_error()) {
    std::array<char, 256> buffer{};
    ERR_error_string_n(code, buffer.data(), buffer.size());
    if (!text.empty()) text += "; ";
    text += buffer.data();
  }
  return text.empty() ? std::string("no detail") : text;
}

void Fail(std::string_view what, std::string_view why) {
  std::string message = "crypto: ";
  message += what;
  message += ": ";
  message += why;
  Log::Warning(message);
}

// For failures where OpenSSL's own reason is worth logging. Where the cause is already known,
// callers clear the queue and pass a fixed text to Fail.
void FailOpenSsl(std::string_view what) { Fail(what, TakeOpenSslErrors()); }

// One pass of a block or stream cipher. `padding` turns PKCS7 on or off.
std::optional<Bytes> RunCipher(std::string_view what, const EVP_CIPHER* cipher, ByteView key, ByteView iv,
                               ByteView input, bool encrypt, bool padding) {
  // Checked first because EVP_CipherUpdate takes an int length, and the cast further down must not
  // overflow.
  if (input.size() > kMaxInput) {
    Fail(what, "input too large");
    return std::nullopt;
  }
  CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
  // The key and IV go in as bare pointers without lengths, so callers must have matched their
  // sizes to the cipher. An empty IV means a mode that takes none, such as ECB.
  if (!ctx || EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv.empty() ? nullptr : iv.data(),
                                 encrypt ? 1 : 0, nullptr) != 1) {
    FailOpenSsl(what);
    return std::nullopt;
  }
  EVP_CIPHER_CTX_set_padding(ctx.get(), padding ? 1 : 0);
  // PKCS7 can add a whole block: 16 bytes of AES input become 32, and the buffer made for them
  // holds 48. The unused end is cut off below.
  Bytes out(input.size() + static_cast<std::size_t>(EVP_CIPHER_get_block_size(cipher)) + 16);
  int written = 0;
  // An empty input skips the update, as its data pointer may be null. Encrypting with padding
  // still yields one full block from the final step.
  if (!input.empty() &&
      EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
    FailOpenSsl(what);
    return std::nullopt;
  }
  int last = 0;
  // With padding on, this step writes the last block when encrypting, and checks and removes the
  // padding when decrypting. Success does not prove the key was right, since wrongly decrypted
  // bytes can happen to end in valid padding.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
    // The usual cause on decryption: a wrong key or a damaged cipher text.
    ERR_clear_error();
    Fail(what, encrypt ? "cannot finish" : "bad padding (wrong key or damaged data)");
    return std::nullopt;
  }
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

// The key length alone selects the AES variant. Null for any other length, which callers report
// before they reach RunCipher.
const EVP_CIPHER* AesEcbFor(std::size_t keySize) {
  switch (keySize) {
    case 16:
      return EVP_aes_128_ecb();
    case 24:
      return EVP_aes_192_ecb();
    case 32:
      return EVP_aes_256_ecb();
    default:
      return nullptr;
  }
}

// DES lives in OpenSSL's legacy provider. It is loaded into a library context of our own so the rest
// of the process (TLS in particular) keeps the default set of algorithms. The context is kept for the
// life of the process on purpose.
const EVP_CIPHER* DesCbc() {
  // A static local is initialised once, even when several threads arrive together. A failure is
  // remembered as well: later calls get null again without another attempt to load the provider.
  static const EVP_CIPHER* const cipher = []() -> const EVP_CIPHER* {
    OSSL_LIB_CTX* ctx = OSSL_LIB_CTX_new();
    // The default provider is loaded by name too, because a context with an explicitly loaded
    // provider no longer falls back to it by itself.
    if (ctx == nullptr || OSSL_PROVIDER_load(ctx, "legacy") == nullptr ||
        OSSL_PROVIDER_load(ctx, "default") == nullptr) {
      FailOpenSsl("cannot load the legacy provider for DES");
      return nullptr;
    }
    EVP_CIPHER* fetched = EVP_CIPHER_fetch(ctx, "DES-CBC", nullptr);
    if (fetched == nullptr) FailOpenSsl("DES-CBC is not available");
    return fetched;
  }();
  return cipher;
}

// Must come before RunCipher: OpenSSL reads as many key and IV bytes as the cipher needs, so a
// short buffer would be read past its end.
bool CheckSize(std::string_view what, std::string_view name, std::size_t size, std::size_t wanted) {
  if (size == wanted) return true;
  Fail(what,
       std::string(name) + " must be " + std::to_string(wanted) + " bytes, got " + std::to_string(size));
  return false;
}

// Encrypted PEM keys are not supported; without this OpenSSL would ask for a password on the terminal.
int NoPassword(char*, int, int, void*) { return 0; }

// The BIO reads the caller's memory without copying it, so `text` must outlive it. The length is
// passed because a string_view need not end in a zero.
BioPtr ReadOnlyBio(std::string_view text) {
  if (text.size() > kMaxInput) return nullptr;
  return BioPtr(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

std::optional<std::string> BioText(BIO* bio) {
  char* data = nullptr;
  long size = BIO_get_mem_data(bio, &data);
  if (size <= 0 || data == nullptr) return std::nullopt;
  // The bytes belong to the BIO, so they are copied out before the caller frees it.
  return std::string(data, static_cast<std::size_t>(size));
}

// The PEM readers also accept other kinds of key, such as elliptic curve ones, on which the RSA
// padding and part names used below would not work.
bool IsRsa(std::string_view what, const EVP_PKEY* key) {
  if (EVP_PKEY_is_a(key, "RSA") == 1) return true;
  Fail(what, "the key is not an RSA key");
  return false;
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// -1 for anything outside the alphabet, '=' included.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

// Copies byte for byte, without any change of encoding; zeros inside the text are kept. ToString
// is the exact reverse.
Bytes Crypto::ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string Crypto::ToString(ByteView bytes) { return std::string(bytes.begin(), bytes.end()); }

// Uses PKCS7 padding, so the result is always longer than the input: 5 bytes give 16, 16 give 32,
// and an empty input gives 16.
std::optional<Bytes> Crypto::AesEcbEncrypt(ByteView key, ByteView plain) {
  const EVP_CIPHER* cipher = AesEcbFor(key.size());
  if (cipher == nullptr) {
    Fail("AES-ECB encrypt", "key must be 16, 24 or 32 bytes, got " + std::to_string(key.size()));
    return std::nullopt;
  }
  return RunCipher("AES-ECB encrypt", cipher, key, {}, plain, true, true);
}

std::optional<Bytes> Crypto::AesEcbDecrypt(ByteView key, ByteView cipherText) {
  const EVP_CIPHER* cipher = AesEcbFor(key.size());
  if (cipher == nullptr) {
    Fail("AES-ECB decrypt", "key must be 16, 24 or 32 bytes, got " + std::to_string(key.size()));
    return std::nullopt;
  }
  // Padded output has at least one block, so an empty text cannot be valid. Testing here also
  // tells a cut-off text, say of 20 bytes, from a wrong key.
  if (cipherText.empty() || cipherText.size() % 16 != 0) {
    Fail("AES-ECB decrypt", "cipher text is not a whole number of blocks");
    return std::nullopt;
  }
  return RunCipher("AES-ECB decrypt", cipher, key, {}, cipherText, false, true);
}

std::optional<Bytes> Crypto::AesCfbEncryptZeroFill(ByteView key, ByteView iv, ByteView plain) {
  constexpr std::string_view what = "AES-CFB encrypt";
  if (!CheckSize(what, "key", key.size(), 32) || !CheckSize(what, "IV", iv.size(), 16)) return std::nullopt;
  // Tested before the copy so that an oversized input is not duplicated first. RunCipher tests the
  // filled length again.
  if (plain.size() > kMaxInput) {
    Fail(what, "input too large");
    return std::nullopt;
  }
  Bytes filled(plain.begin(), plain.end());
  // Rounds up to whole blocks of 16: 20 bytes become 32, while 16 and 0 stay as they are. The
  // original length is not stored anywhere in the result.
  filled.resize((filled.size() + 15) / 16 * 16, 0);
  return RunCipher(what, EVP_aes_256_cfb128(), key, iv, filled, true, false);
}

// CFB works as a stream, so any length is accepted and there is no padding to check: a wrong key
// gives wrong bytes, not a failure. Zeros added by AesCfbEncryptZeroFill are still at the end of
// the result.
std::optional<Bytes> Crypto::AesCfbDecrypt(ByteView key, ByteView iv, ByteView cipherText) {
  constexpr std::string_view what = "AES-CFB decrypt";
  if (!CheckSize(what, "key", key.size(), 32) || !CheckSize(what, "IV", iv.size(), 16)) return std::nullopt;
  return RunCipher(what, EVP_aes_256_cfb128(), key, iv, cipherText, false, false);
}

// Undoes the zero fill after AesCfbDecrypt. It cannot tell fill from content, so data that itself
// ended in zeros loses them too.
Bytes Crypto::StripTrailingZeros(Bytes bytes) {
  while (!bytes.empty() && bytes.back() == 0) bytes.pop_back();
  return bytes;
}

// Key and IV are 8 bytes each. PKCS7 works on 8-byte blocks here, so 8 bytes of input give 16.
std::optional<Bytes> Crypto::DesCbcEncrypt(ByteView key, ByteView iv, ByteView plain) {
  constexpr std::string_view what = "DES-CBC encrypt";
  if (!CheckSize(what, "key", key.size(), 8) || !CheckSize(what, "IV", iv.size(), 8)) return std::nullopt;
  const EVP_CIPHER* cipher = DesCbc();
  if (cipher == nullptr) {
    Fail(what, "DES is not available");
    return std::nullopt;
  }
  return RunCipher(what, cipher, key, iv, plain, true, true);
}

std::optional<Bytes> Crypto::DesCbcDecrypt(ByteView key, ByteView iv, ByteView cipherText) {
  constexpr std::string_view what = "DES-CBC decrypt";
  if (!CheckSize(what, "key", key.size(), 8) || !CheckSize(what, "IV", iv.size(), 8)) return std::nullopt;
  // Checked before DesCbc, so a malformed text is refused without loading the provider.
  if (cipherText.empty() || cipherText.size() % 8 != 0) {
    Fail(what, "cipher text is not a whole number of blocks");
    return std::nullopt;
  }
  const EVP_CIPHER* cipher = DesCbc();
  if (cipher == nullptr) {
    Fail(what, "DES is not available");
    return std::nullopt;
  }
  return RunCipher(what, cipher, key, iv, cipherText, false, true);
}

// Makes a new 2048-bit pair and returns both halves as PEM text, in the form that RsaEncrypt,
// RsaDecrypt and RsaPartsFromPem read.
std::optional<Crypto::RsaKeyPair> Crypto::GenerateRsaKeyPair() {
  constexpr std::string_view what = "RSA key generation";
  PkeyPtr key(EVP_RSA_gen(2048));
  if (!key) {
    FailOpenSsl(what);
    return std::nullopt;
  }
  BioPtr publicBio(BIO_new(BIO_s_mem()));
  BioPtr privateBio(BIO_new(BIO_s_mem()));
  // The null cipher arguments leave the private PEM unencrypted. The readers here need that,
  // because NoPassword supplies no password.
  if (!publicBio || !privateBio || PEM_write_bio_PUBKEY(publicBio.get(), key.get()) != 1 ||
      PEM_write_bio_PrivateKey(privateBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
    FailOpenSsl(what);
    return std::nullopt;
  }
  std::optional<std::string> publicPem = BioText(publicBio.get());
  std::optional<std::string> privatePem = BioText(privateBio.get());
  if (!publicPem || !privatePem) {
    Fail(what, "no PEM output");
    return std::nullopt;
  }
  return RsaKeyPair{std::move(*publicPem), std::move(*privatePem)};
}

// The padding contains random bytes, so encrypting the same message twice gives different results;
// do not compare cipher texts to compare messages.
std::optional<Bytes> Crypto::RsaEncrypt(std::string_view publicPem, ByteView plain) {
  constexpr std::string_view what = "RSA encrypt";
  BioPtr bio = ReadOnlyBio(publicPem);
  // A text too long for a BIO gives a null key as well, and so ends in the same failure as a
  // malformed PEM.
  PkeyPtr key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, NoPassword, nullptr) : nullptr);
  if (!key) {
    ERR_clear_error();
    Fail(what, "not a PEM public key");
    return std::nullopt;
  }
  if (!IsRsa(what, key.get())) return std::nullopt;
  // The size of the modulus in bytes: 256 for a 2048-bit key, which leaves room for a message of
  // at most 245.
  const int keyBytes = EVP_PKEY_get_size(key.get());
  // PKCS#1 v1.5 needs 11 bytes of the block for its own header and random fill.
  if (keyBytes < 11 || plain.size() > static_cast<std::size_t>(keyBytes - 11)) {
    Fail(what, "message longer than " + std::to_string(keyBytes - 11) + " bytes");
    return std::nullopt;
  }
  PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  std::size_t size = 0;
  // The padding must be set after the init call and before the size query. With a null output the
  // encrypt call only reports the buffer size needed; the second call does the work.
  if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1 ||
      EVP_PKEY_encrypt(ctx.get(), nullptr, &size, plain.data(), plain.size()) != 1) {
    FailOpenSsl(what);
    return std::nullopt;
  }
  Bytes out(size);
  if (EVP_PKEY_encrypt(ctx.get(), out.data(), &size, plain.data(), plain.size()) != 1) {
    FailOpenSsl(what);
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

std::optional<Bytes> Crypto::RsaDecrypt(std::string_view privatePem, ByteView cipherText) {
  constexpr std::string_view what = "RSA decrypt";
  BioPtr bio = ReadOnlyBio(privatePem);
  PkeyPtr key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, NoPassword, nullptr) : nullptr);
  if (!key) {
    ERR_clear_error();
    Fail(what, "not an unencrypted PEM private key");
    return std::nullopt;
  }
  if (!IsRsa(what, key.get())) return std::nullopt;
  // An RSA cipher text is exactly as long as the modulus, 256 bytes for a 2048-bit key, so any
  // other length means the wrong key or cut-off data.
  if (cipherText.size() != static_cast<std::size_t>(EVP_PKEY_get_size(key.get()))) {
    Fail(what, "cipher text size does not match the key");
    return std::nullopt;
  }
  PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  std::size_t size = 0;
  // The size reported here is an upper bound, since the message length is unknown until the
  // padding is removed. The second call stores the real length in `size`, and the buffer is shrunk
  // to it.
  if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1 ||
      EVP_PKEY_decrypt(ctx.get(), nullptr, &size, cipherText.data(), cipherText.size()) != 1) {
    FailOpenSsl(what);
    return std::nullopt;
  }
  Bytes out(size);
  if (EVP_PKEY_decrypt(ctx.get(), out.data(), &size, cipherText.data(), cipherText.size()) != 1) {
    ERR_clear_error();
    Fail(what, "bad padding (wrong key or damaged data)");
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

// Gives 32 lowercase hex digits, high half of each byte first, so 0x0a becomes "0a". An empty
// result means that hashing failed; an empty input still has a digest.
std::string Crypto::Md5Hex(ByteView bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr) != 1) {
    FailOpenSsl("MD5");
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0f];
  }
  return hex;
}

std::string Crypto::Base64Encode(ByteView bytes) {
  std::string out;
  // Each started group of 3 bytes takes 4 characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Packs 3 bytes into 24 bits and cuts them into four 6-bit values: "Man" is 0x4D616E, giving
    // 19, 22, 5, 46 and so "TWFu".
    const std::uint32_t n =
        (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kBase64Alphabet[(n >> 18) & 63];
    out += kBase64Alphabet[(n >> 12) & 63];
    out += kBase64Alphabet[(n >> 6) & 63];
    out += kBase64Alphabet[n & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One or two bytes are left over. The missing low bits stay zero, which the decoder insists
    // on: "M" becomes "TQ==" and "Ma" becomes "TWE=".
    std::uint32_t n = std::uint32_t{bytes[i]} << 16;
    if (rest == 2) n |= std::uint32_t{bytes[i + 1]} << 8;
    out += kBase64Alphabet[(n >> 18) & 63];
    out += kBase64Alphabet[(n >> 12) & 63];
    out += rest == 2 ? kBase64Alphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

namespace {

// Strict decoding; on bad text, nullopt with the reason in `why`.
std::optional<Bytes> DecodeBase64(std::string_view text, std::string& why) {
  auto reject = [&why](std::string reason) -> std::optional<Bytes> {
    why = std::move(reason);
    return std::nullopt;
  };
  // An empty text passes and decodes to empty bytes, so callers must tell an empty result from
  // nullopt. Line breaks and spaces are refused like other foreign characters.
  if (text.size() % 4 != 0) return reject("length is not a multiple of 4");
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t at = 0; at < text.size(); at += 4) {
    const bool lastQuad = at + 4 == text.size();
    int pad = 0;
    // Padding counts only at the very end of the text. An '=' elsewhere goes through Base64Value,
    // which returns -1 for it, and is rejected below.
    if (lastQuad && text[at + 3] == '=') pad = text[at + 2] == '=' ? 2 : 1;
    std::uint32_t n = 0;
    for (int k = 0; k < 4; ++k) {
      // Padding places count as 0, so `n` holds 24 bits in each case and the byte positions below
      // do not shift.
      const int value = k < 4 - pad ? Base64Value(text[at + k]) : 0;
      if (value < 0) {
        return reject(text[at + k] == '=' ? "padding before the end"
                                          : "character outside the alphabet at " + std::to_string(at + k));
      }
      n = (n << 6) | static_cast<std::uint32_t>(value);
    }
    // The bits below the last whole byte must be zero, or two texts would decode to the same bytes.
    if ((pad == 1 && (n & 0xff) != 0) || (pad == 2 && (n & 0xffff) != 0)) {
      // "TR==" gives 0x4D1000 and is refused; "TQ==" gives 0x4D0000 and decodes to "M".
      return reject("non-zero bits in the padding");
    }
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
    if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
  }
  return out;
}

}  // namespace

std::optional<Bytes> Crypto::Base64Decode(std::string_view text) {
  std::string why;
  auto bytes = DecodeBase64(text, why);
  if (!bytes) Fail("Base64 decode", why);
  return bytes;
}

// Accepts and refuses the same texts as Base64Decode but drops the reason, for callers to whom a
// failed decode is not worth a log line.
std::optional<Bytes> Crypto::Base64DecodeQuiet(std::string_view text) {
  std::string why;
  return DecodeBase64(text, why);
}

namespace {
// BN_clear_free wipes the number before releasing it, which matters because private key parts pass
// through here.
struct BnFree {
  void operator()(BIGNUM* b) const { BN_clear_free(b); }
};
using BnPtr = std::unique_ptr<BIGNUM, BnFree>;

// OpenSSL allocates the number when `raw` starts as null, and the caller must free it. The bytes
// come out with the highest first and no leading zeros, so 65537 becomes 01 00 01 and a part can
// be shorter than its usual length.
bool ReadBn(const EVP_PKEY* key, const char* name, Bytes& out) {
  BIGNUM* raw = nullptr;
  if (EVP_PKEY_get_bn_param(key, name, &raw) != 1 || !raw) return false;
  BnPtr bn(raw);
  out.assign(static_cast<std::size_t>(BN_num_bytes(bn.get())), 0);
  BN_bn2bin(bn.get(), out.data());
  return true;
}
}  // namespace

// Splits a PEM key into its numbers; RsaPemFromParts is the way back. `privateKey` must match the
// kind of PEM, as a private text is not read as a public one or the reverse. For a public key only
// the modulus and exponent are filled.
std::optional<Crypto::RsaKeyParts> Crypto::RsaPartsFromPem(std::string_view pem, bool privateKey) {
  constexpr std::string_view what = "RSA key parts";
  BioPtr bio = ReadOnlyBio(pem);
  PkeyPtr key(!bio         ? nullptr
              : privateKey ? PEM_read_bio_PrivateKey(bio.get(), nullptr, NoPassword, nullptr)
                           : PEM_read_bio_PUBKEY(bio.get(), nullptr, NoPassword, nullptr));
  if (!key) {
    ERR_clear_error();
    Fail(what, privateKey ? "not an unencrypted PEM private key" : "not a PEM public key");
    return std::nullopt;
  }
  if (!IsRsa(what, key.get())) return std::nullopt;
  RsaKeyParts parts;
  bool ok = ReadBn(key.get(), OSSL_PKEY_PARAM_RSA_N, parts.modulus) &&
            ReadBn(key.get(), OSSL_PKEY_PARAM_RSA_E, parts.exponent);
  // The && chain stops at the first part that cannot be read, and the whole call then fails, so a
  // partly filled result is not returned.
  if (ok && privateKey)
    ok = ReadBn(key.get(), OSSL_PKEY_PARAM_RSA_FACTOR1, parts.p) &&
         ReadBn(key.get(), OSSL_PKEY_PARAM_RSA_FACTOR2, parts.q) &&
         ReadBn(key.get(), OSSL_PKEY_PARAM_RSA_EXPONENT1, parts.dp) &&
         ReadBn(key.get(), OSSL_PKEY_PARAM_RSA_EXPONENT2, parts.dq) &&
         ReadBn(key.get(), OSSL_PKEY_PARAM_RSA_COEFFICIENT1, parts.inverseQ) &&
         ReadBn(key.get(), OSSL_PKEY_PARAM_RSA_D, parts.d);
  if (!ok) {
    FailOpenSsl(what);
    return std::nullopt;
  }
  return parts;
}

// Builds a key from its numbers and writes it as PEM, private or public as parts.isPrivate() says.
// Numbers are read with the highest byte first, as RsaPartsFromPem writes them.
std::optional<std::string> Crypto::RsaPemFromParts(const RsaKeyParts& parts) {
  constexpr std::string_view what = "RSA key from parts";
  const bool priv = parts.isPrivate();
  if (parts.modulus.empty() || parts.exponent.empty() ||
      (priv && (parts.p.empty() || parts.q.empty() || parts.dp.empty() || parts.dq.empty() ||
                parts.inverseQ.empty()))) {
    Fail(what, "a part is missing");
    return std::nullopt;
  }
  // Key sizes beyond 16384 bits are not keys we make or take.
  constexpr std::size_t kMaxPart = 2048;
  // Parts left empty in a public key pass this test. The limit also keeps the lengths well inside
  // the int that BN_bin2bn takes.
  for (const Bytes* b :
       {&parts.modulus, &parts.exponent, &parts.p, &parts.q, &parts.dp, &parts.dq, &parts.inverseQ, &parts.d})
    if (b->size() > kMaxPart) {
      Fail(what, "a part is too long");
      return std::nullopt;
    }
  // The parameter builder keeps pointers to these numbers and reads them only in
  // OSSL_PARAM_BLD_to_param, so they must live until then. Growth of the vector moves the owning
  // pointers, not the numbers.
  std::vector<BnPtr> bns;
  auto bn = [&bns](const Bytes& b) {
    bns.emplace_back(BN_bin2bn(b.data(), static_cast<int>(b.size()), nullptr));
    return bns.back().get();
  };
  std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> bld(OSSL_PARAM_BLD_new(),
                                                                      OSSL_PARAM_BLD_free);
  bool ok = bld && OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, bn(parts.modulus)) == 1 &&
            OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, bn(parts.exponent)) == 1;
  if (ok && priv)
    ok = OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_D, bn(parts.d)) == 1 &&
         OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_FACTOR1, bn(parts.p)) == 1 &&
         OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_FACTOR2, bn(parts.q)) == 1 &&
         OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_EXPONENT1, bn(parts.dp)) == 1 &&
         OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_EXPONENT2, bn(parts.dq)) == 1 &&
         OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_COEFFICIENT1, bn(parts.inverseQ)) == 1;
  // A conversion that failed left a null here, so each number is checked besides the results of
  // the pushes.
  for (auto& b : bns) ok = ok && b;
  std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params(
      ok ? OSSL_PARAM_BLD_to_param(bld.get()) : nullptr, OSSL_PARAM_free);
  // Any earlier failure leaves `params` null and so `ctx` null, which brings all of them to the
  // one error exit below.
  PkeyCtxPtr ctx(params ? EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr) : nullptr);
  EVP_PKEY* raw = nullptr;
  if (!ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
      EVP_PKEY_fromdata(ctx.get(), &raw, priv ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY, params.get()) != 1) {
    FailOpenSsl(what);
    return std::nullopt;
  }
  // Takes ownership at once, so the key is freed on the write failure below as well.
  PkeyPtr key(raw);
  BioPtr out(BIO_new(BIO_s_mem()));
  // As in GenerateRsaKeyPair, the private PEM is written without encryption, so RsaDecrypt can
  // read it back.
  const int written =
      !out   ? 0
      : priv ? PEM_write_bio_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr)
             : PEM_write_bio_PUBKEY(out.get(), key.get());
  if (written != 1) {
    FailOpenSsl(what);
    return std::nullopt;
  }
  return BioText(out.get());
}

}  // namespace platform
