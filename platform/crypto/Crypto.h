#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Ciphers, digests and Base64 for game code, on bytes in and bytes out. Every function that can fail
// returns std::nullopt after logging why (bad key length, bad padding, bad Base64, library failure);
// nothing throws. Key material is never logged.
class Crypto {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using ByteView = std::span<const std::uint8_t>;

  static Bytes ToBytes(std::string_view text);
  static std::string ToString(ByteView bytes);

  // AES-ECB with PKCS7 padding; a 16, 24 or 32-byte key selects AES-128, -192 or -256.
  static std::optional<Bytes> AesEcbEncrypt(ByteView key, ByteView plain);
  static std::optional<Bytes> AesEcbDecrypt(ByteView key, ByteView cipher);

  // AES-256-CFB128 with a 32-byte key and a 16-byte IV. Encryption first fills the plain text with
  // 0x00 up to a multiple of 16 bytes (nothing is added when it already is one), so the cipher text is
  // always whole blocks. Decryption returns the bytes as they are, fill included; see StripTrailingZeros.
  static std::optional<Bytes> AesCfbEncryptZeroFill(ByteView key, ByteView iv, ByteView plain);
  static std::optional<Bytes> AesCfbDecrypt(ByteView key, ByteView iv, ByteView cipher);
  static Bytes StripTrailingZeros(Bytes bytes);

  // DES-CBC with PKCS7 padding, 8-byte key and 8-byte IV. Only for talking to old servers.
  static std::optional<Bytes> DesCbcEncrypt(ByteView key, ByteView iv, ByteView plain);
  static std::optional<Bytes> DesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher);

  // RSA-2048 with PKCS#1 v1.5 encryption padding. Keys travel as PEM text: the public key as
  // SubjectPublicKeyInfo ("BEGIN PUBLIC KEY"), the private key as unencrypted PKCS#8.
  // One message holds at most 245 bytes.
  struct RsaKeyPair {
    std::string publicPem;
    std::string privatePem;
  };
  static std::optional<RsaKeyPair> GenerateRsaKeyPair();
  static std::optional<Bytes> RsaEncrypt(std::string_view publicPem, ByteView plain);
  static std::optional<Bytes> RsaDecrypt(std::string_view privatePem, ByteView cipher);
  // The numbers of an RSA key as unsigned big-endian bytes: modulus and public exponent, and for a
  // private key also the primes, their CRT exponents, the CRT coefficient and the private exponent.
  struct RsaKeyParts {
    Bytes modulus, exponent;
    Bytes p, q, dp, dq, inverseQ, d;  // empty for a public key
    bool isPrivate() const { return !d.empty(); }
  };
  // From a PEM public key, or with `privateKey` a PEM private key. Nullopt (logged) on failure.
  static std::optional<RsaKeyParts> RsaPartsFromPem(std::string_view pem, bool privateKey);
  // The PEM text of those parts: a private key when `d` is set, else a public key.
  static std::optional<std::string> RsaPemFromParts(const RsaKeyParts& parts);

  // 32 lower-case hex digits.
  static std::string Md5Hex(ByteView bytes);

  // Standard alphabet with '=' padding. Decoding is strict: no whitespace, length a multiple of 4,
  // padding only at the end, and unused bits of the last character zero.
  static std::string Base64Encode(ByteView bytes);
  static std::optional<Bytes> Base64Decode(std::string_view text);
  // The same without the log line, for text that is routinely bad and for threads, where nothing
  // may log.
  static std::optional<Bytes> Base64DecodeQuiet(std::string_view text);
};

}  // namespace platform
