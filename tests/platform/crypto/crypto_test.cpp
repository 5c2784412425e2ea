#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <string>
#include <vector>

#include "tests/support/LogCapture.h"

namespace platform {
namespace {

using Bytes = Crypto::Bytes;
using plonq::test::LogCapture;

Bytes FromHex(std::string_view hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

std::string ToHex(const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// Known answers below come from the openssl command line, e.g.
//   printf '%s' "$PLAIN" | openssl enc -aes-128-ecb -K "$KEY" | xxd -p
const std::string kFox = "The quick brown fox jumps over the lazy dog";
const std::string kJson16 = R"({"a":1,"b":"xy"})";
const std::string kJson17 = R"({"a":1,"b":"xyz"})";
const Bytes kKey128 = FromHex("000102030405060708090a0b0c0d0e0f");
const Bytes kKey192 = FromHex("000102030405060708090a0b0c0d0e0f1011121314151617");
const Bytes kKey256 = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
const Bytes kIv16 = FromHex("f0e0d0c0b0a090807060504030201000");
const Bytes kDesKey = FromHex("0123456789abcdef");
const Bytes kDesIv = FromHex("fedcba9876543210");

// Silences the expected warnings of failure cases while keeping what was logged for inspection.
// ---- AES-ECB ----

struct EcbCase {
  const char* name;
  const Bytes& key;
  std::string plain;
  const char* cipherHex;
};

TEST(CryptoAesEcb, MatchesOpensslForEveryKeySize) {
  const EcbCase cases[] = {
      {"aes128, 43 bytes", kKey128, kFox,
       "f7021c01de43c8147cd2477a7eba55b3698dc29f6db0d5eda4eec682b3393abb021cf4d15412037af882263fd186b880"},
      {"aes192, one whole block adds a block of padding", kKey192, kJson16,
       "ddba1e2d91df56c27e3f1fe587ce32af3fe7286abde5f03943d5777020259626"},
      {"aes256, empty", kKey256, "", "9f3b7504926f8bd36e3118e903a4cd4a"},
      {"aes256, 43 bytes", kKey256, kFox,
       "bce46469e2f7ab6b7ea767bd3252529afc8479b8d96cc17664e5f0b76b9550ea96c5a7d26b0c9efd694a096a46971a46"},
  };
  for (const EcbCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<Bytes> cipher = Crypto::AesEcbEncrypt(c.key, Crypto::ToBytes(c.plain));
    ASSERT_TRUE(cipher);
    EXPECT_EQ(ToHex(*cipher), c.cipherHex);
    std::optional<Bytes> plain = Crypto::AesEcbDecrypt(c.key, FromHex(c.cipherHex));
    ASSERT_TRUE(plain);
    EXPECT_EQ(Crypto::ToString(*plain), c.plain);
  }
}

TEST(CryptoAesEcb, RejectsKeysOfOtherLengths) {
  LogCapture log;
  const Bytes cipher = *Crypto::AesEcbEncrypt(kKey128, Crypto::ToBytes("x"));
  for (std::size_t size : {0u, 1u, 8u, 15u, 17u, 23u, 25u, 31u, 33u, 64u}) {
    SCOPED_TRACE(size);
    const Bytes key(size, 0x42);
    EXPECT_FALSE(Crypto::AesEcbEncrypt(key, Crypto::ToBytes("x")));
    EXPECT_FALSE(Crypto::AesEcbDecrypt(key, cipher));
  }
  EXPECT_FALSE(log.texts().empty());
}

TEST(CryptoAesEcb, RejectsDamagedCipherText) {
  LogCapture log;
  // ECB encrypts blocks independently, so the first block of a two-block message is a one-block cipher
  // text of exactly the chosen 16 bytes; their last bytes make the padding invalid.
  const std::string badPadding[] = {
      std::string("fifteen bytes..") + '\0',          // pad length 0
      std::string("fifteen bytes..") + '\x11',        // pad length 17, more than a block
      "fourteen bytes" + std::string("\x03\x02", 2),  // pad bytes disagree
  };
  for (const std::string& block : badPadding) {
    ASSERT_EQ(block.size(), 16u);
    std::optional<Bytes> cipher = Crypto::AesEcbEncrypt(kKey256, Crypto::ToBytes(block));
    ASSERT_TRUE(cipher);
    const Bytes firstBlock(cipher->begin(), cipher->begin() + 16);
    EXPECT_FALSE(Crypto::AesEcbDecrypt(kKey256, firstBlock));
  }

  const Bytes cipher = *Crypto::AesEcbEncrypt(kKey128, Crypto::ToBytes(kFox));
  EXPECT_FALSE(Crypto::AesEcbDecrypt(kKey128, Bytes(cipher.begin(), cipher.end() - 1))) << "truncated";
  EXPECT_FALSE(Crypto::AesEcbDecrypt(kKey128, Bytes())) << "empty";
  // A failure must not leave entries in OpenSSL's error queue for the next user (TLS) to trip over.
  EXPECT_EQ(ERR_peek_error(), 0u);
}

// ---- AES-CFB with zero fill ----

TEST(CryptoAesCfb, MatchesOpensslAndFillsToWholeBlocks) {
  // openssl enc -aes-256-cfb -nopad on the plain text with zeros appended to 16-byte blocks.
  std::optional<Bytes> sixteen = Crypto::AesCfbEncryptZeroFill(kKey256, kIv16, Crypto::ToBytes(kJson16));
  ASSERT_TRUE(sixteen);
  EXPECT_EQ(ToHex(*sixteen), "8aa27f40dc2b27ab55f05c00badc3662");

  // The framing the game builds on top: IV first, then Base64. 16 body bytes make 44 characters.
  Bytes framed = kIv16;
  framed.insert(framed.end(), sixteen->begin(), sixteen->end());
  EXPECT_EQ(Crypto::Base64Encode(framed), "8ODQwLCgkIBwYFBAMCAQAIqif0DcKyerVfBcALrcNmI=");

  std::optional<Bytes> seventeen = Crypto::AesCfbEncryptZeroFill(kKey256, kIv16, Crypto::ToBytes(kJson17));
  ASSERT_TRUE(seventeen);
  EXPECT_EQ(ToHex(*seventeen), "8aa27f40dc2b27ab55f05c00badc6e3db60a250bf4c93a5d409ce59f153568a2");

  std::optional<Bytes> raw = Crypto::AesCfbDecrypt(kKey256, kIv16, *seventeen);
  ASSERT_TRUE(raw);
  ASSERT_EQ(raw->size(), 32u);
  EXPECT_EQ(Crypto::ToString(*raw), kJson17 + std::string(15, '\0'));
  EXPECT_EQ(Crypto::ToString(Crypto::StripTrailingZeros(*raw)), kJson17);

  std::optional<Bytes> empty = Crypto::AesCfbEncryptZeroFill(kKey256, kIv16, Bytes());
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(CryptoAesCfb, CipherSizeIsPlainSizeRoundedUpToBlocks) {
  for (std::size_t size : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 1000u}) {
    SCOPED_TRACE(size);
    const Bytes plain(size, 'p');
    std::optional<Bytes> cipher = Crypto::AesCfbEncryptZeroFill(kKey256, kIv16, plain);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->size(), (size + 15) / 16 * 16);
    std::optional<Bytes> back = Crypto::AesCfbDecrypt(kKey256, kIv16, *cipher);
    ASSERT_TRUE(back);
    EXPECT_EQ(Crypto::StripTrailingZeros(*back), plain);
  }
}

TEST(CryptoAesCfb, RejectsWrongKeyOrIvLength) {
  LogCapture log;
  const Bytes plain = Crypto::ToBytes("hello");
  struct Case {
    Bytes key;
    Bytes iv;
  };
  const Case cases[] = {{kKey128, kIv16},   {kKey192, kIv16},        {Bytes(33, 1), kIv16},
                        {kKey256, Bytes()}, {kKey256, Bytes(15, 1)}, {kKey256, Bytes(17, 1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key.size()) + "/" + std::to_string(c.iv.size()));
    EXPECT_FALSE(Crypto::AesCfbEncryptZeroFill(c.key, c.iv, plain));
    EXPECT_FALSE(Crypto::AesCfbDecrypt(c.key, c.iv, Bytes(16, 0)));
  }
}

TEST(CryptoAesCfb, StripTrailingZerosKeepsInnerZeros) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"", ""},
      {std::string(3, '\0'), ""},
      {"abc", "abc"},
      {std::string("a\0b\0\0", 5), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Crypto::ToString(Crypto::StripTrailingZeros(Crypto::ToBytes(c.in))), c.out);
  }
}

// ---- DES-CBC ----

TEST(CryptoDesCbc, MatchesOpensslLegacyProvider) {
  // openssl enc -des-cbc -provider legacy -provider default -K 0123456789abcdef -iv fedcba9876543210
  struct Case {
    std::string plain;
    const char* cipherHex;
  };
  const Case cases[] = {
      {kFox,
       "20b73ff3c7621e1dd3f7ac8b55170a5cedb5b6487538784b3d4cd3f25a35027a631381a58b7d65282fe4ef832e1f5c88"},
      {"12345678", "494e56b4bf8339c636e9a59fca8c5729"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plain);
    std::optional<Bytes> cipher = Crypto::DesCbcEncrypt(kDesKey, kDesIv, Crypto::ToBytes(c.plain));
    ASSERT_TRUE(cipher);
    EXPECT_EQ(ToHex(*cipher), c.cipherHex);
    std::optional<Bytes> plain = Crypto::DesCbcDecrypt(kDesKey, kDesIv, FromHex(c.cipherHex));
    ASSERT_TRUE(plain);
    EXPECT_EQ(Crypto::ToString(*plain), c.plain);
  }
}

TEST(CryptoDesCbc, RejectsBadInput) {
  LogCapture log;
  const Bytes plain = Crypto::ToBytes("payload");
  for (std::size_t size : {0u, 7u, 9u, 16u}) {
    SCOPED_TRACE(size);
    EXPECT_FALSE(Crypto::DesCbcEncrypt(Bytes(size, 1), kDesIv, plain));
    EXPECT_FALSE(Crypto::DesCbcEncrypt(kDesKey, Bytes(size, 1), plain));
    EXPECT_FALSE(Crypto::DesCbcDecrypt(Bytes(size, 1), kDesIv, Bytes(8, 0)));
  }
  // The first cipher block of a longer message decrypts to exactly its first 8 bytes; a trailing 0x00
  // is never valid padding.
  std::optional<Bytes> cipher =
      Crypto::DesCbcEncrypt(kDesKey, kDesIv, Crypto::ToBytes(std::string("seven..\0", 8)));
  ASSERT_TRUE(cipher);
  EXPECT_FALSE(Crypto::DesCbcDecrypt(kDesKey, kDesIv, Bytes(cipher->begin(), cipher->begin() + 8)));
  EXPECT_FALSE(Crypto::DesCbcDecrypt(kDesKey, kDesIv, Bytes(12, 0))) << "not whole blocks";
  EXPECT_EQ(ERR_peek_error(), 0u);
}

// ---- RSA ----

class CryptoRsa : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { keys_ = new Crypto::RsaKeyPair(*Crypto::GenerateRsaKeyPair()); }
  static void TearDownTestSuite() {
    delete keys_;
    keys_ = nullptr;
  }
  static Crypto::RsaKeyPair* keys_;
};
Crypto::RsaKeyPair* CryptoRsa::keys_ = nullptr;

TEST_F(CryptoRsa, RoundTripsUpToTheLargestMessage) {
  EXPECT_EQ(keys_->publicPem.rfind("-----BEGIN PUBLIC KEY-----", 0), 0u);
  EXPECT_EQ(keys_->privatePem.rfind("-----BEGIN PRIVATE KEY-----", 0), 0u);
  for (std::size_t size : {0u, 1u, 100u, 245u}) {
    SCOPED_TRACE(size);
    Bytes plain(size);
    for (std::size_t i = 0; i < size; ++i) plain[i] = static_cast<std::uint8_t>(i * 7);
    std::optional<Bytes> cipher = Crypto::RsaEncrypt(keys_->publicPem, plain);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->size(), 256u);
    std::optional<Bytes> back = Crypto::RsaDecrypt(keys_->privatePem, *cipher);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, plain);
  }
  LogCapture log;
  EXPECT_FALSE(Crypto::RsaEncrypt(keys_->publicPem, Bytes(246, 1))) << "one byte over the limit";
}

// Opens the block with the bare RSA operation to see the padding that was really used: PKCS#1 v1.5
// type 2 is 00 02, at least 8 non-zero random bytes, 00, message. OAEP would look different.
TEST_F(CryptoRsa, UsesPkcs1Version15Padding) {
  const Bytes message = Crypto::ToBytes("pad check");
  std::optional<Bytes> cipher = Crypto::RsaEncrypt(keys_->publicPem, message);
  ASSERT_TRUE(cipher);

  BIO* bio = BIO_new_mem_buf(keys_->privatePem.data(), static_cast<int>(keys_->privatePem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  ASSERT_NE(key, nullptr);
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
  Bytes block(256);
  std::size_t size = block.size();
  ASSERT_EQ(EVP_PKEY_decrypt_init(ctx), 1);
  ASSERT_EQ(EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_NO_PADDING), 1);
  ASSERT_EQ(EVP_PKEY_decrypt(ctx, block.data(), &size, cipher->data(), cipher->size()), 1);
  EVP_PKEY_CTX_free(ctx);
  EVP_PKEY_free(key);

  ASSERT_EQ(size, 256u);
  EXPECT_EQ(block[0], 0x00);
  EXPECT_EQ(block[1], 0x02);
  const std::size_t messageStart = 256 - message.size();
  EXPECT_EQ(block[messageStart - 1], 0x00);
  for (std::size_t i = 2; i < messageStart - 1; ++i) EXPECT_NE(block[i], 0x00) << i;
  EXPECT_EQ(Bytes(block.begin() + messageStart, block.end()), message);

  // Random fill: the same message never gives the same cipher text twice.
  EXPECT_NE(*Crypto::RsaEncrypt(keys_->publicPem, message), *cipher);
}

TEST_F(CryptoRsa, RejectsBadKeysAndCipherTexts) {
  LogCapture log;
  const Bytes message = Crypto::ToBytes("secret-ish");
  const Bytes cipher = *Crypto::RsaEncrypt(keys_->publicPem, message);

  for (std::string_view pem : {std::string_view(""), std::string_view("not a key"),
                               std::string_view(keys_->privatePem).substr(0, 100)}) {
    EXPECT_FALSE(Crypto::RsaEncrypt(pem, message));
    EXPECT_FALSE(Crypto::RsaDecrypt(pem, cipher));
  }
  EXPECT_FALSE(Crypto::RsaDecrypt(keys_->publicPem, cipher)) << "a public key cannot decrypt";
  EXPECT_FALSE(Crypto::RsaEncrypt(keys_->privatePem, message)) << "keys are not interchangeable";

  // An EC key is valid PEM but not RSA.
  EVP_PKEY* ec = EVP_EC_gen("P-256");
  ASSERT_NE(ec, nullptr);
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_PUBKEY(bio, ec);
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  const std::string ecPem(data, static_cast<std::size_t>(size));
  BIO_free(bio);
  EVP_PKEY_free(ec);
  EXPECT_FALSE(Crypto::RsaEncrypt(ecPem, message));

  EXPECT_FALSE(Crypto::RsaDecrypt(keys_->privatePem, Bytes(cipher.begin(), cipher.end() - 1))) << "short";
  Bytes damaged = cipher;
  damaged[10] ^= 0x01;
  // Newer OpenSSL answers bad PKCS#1 padding with random bytes instead of an error (against timing
  // attacks); either way the message must not come back.
  std::optional<Bytes> result = Crypto::RsaDecrypt(keys_->privatePem, damaged);
  EXPECT_TRUE(!result || *result != message);
  EXPECT_EQ(ERR_peek_error(), 0u);
}

// ---- MD5 ----

TEST(CryptoMd5, MatchesOpensslDgst) {
  struct Case {
    std::string input;
    const char* hex;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {kFox, "9e107d9d372bb6826bd81d3542a419d6"},
      {"plonq", "f1c7b203f24c83ffeb2451f936116844"},
  };
  for (const Case& c : cases) EXPECT_EQ(Crypto::Md5Hex(Crypto::ToBytes(c.input)), c.hex) << c.input;
}

// ---- Base64 ----

TEST(CryptoBase64, EncodesAndDecodesStandardVectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xff\xfe\xfd", "//79"},
      {"\xfb\xff", "+/8="},
  };
  for (const auto& [plain, encoded] : cases) {
    SCOPED_TRACE(encoded);
    EXPECT_EQ(Crypto::Base64Encode(Crypto::ToBytes(plain)), encoded);
    std::optional<Bytes> decoded = Crypto::Base64Decode(encoded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(Crypto::ToString(*decoded), plain);
  }
}

TEST(CryptoBase64, RoundTripsEveryByteAtEveryTailLength) {
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  for (std::size_t cut = 0; cut < 4; ++cut) {
    const Bytes input(all.begin(), all.end() - static_cast<std::ptrdiff_t>(cut));
    std::optional<Bytes> back = Crypto::Base64Decode(Crypto::Base64Encode(input));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, input);
  }
}

TEST(CryptoBase64, StrictDecodeRejectsMalformedText) {
  struct Case {
    std::string text;
    const char* reason;  // part of the logged reason, to show which rule caught it
  };
  const Case cases[] = {
      {"Zg", "multiple of 4"},        {"Zg=", "multiple of 4"},
      {"Zm9vY", "multiple of 4"},     {"Zm9\n", "alphabet"},  // no whitespace, not even line breaks
      {" Zm9", "alphabet"},           {"Zm 9", "alphabet"},
      {"Zm-v", "alphabet"},  // the URL-safe alphabet is a different encoding
      {"Zm_v", "alphabet"},           {std::string("Zm\0v", 4), "alphabet"},
      {"Zm\xc3\xa9", "alphabet"},     {"====", "padding before"},
      {"Z===", "padding before"},     {"Zg=a", "padding before"},
      {"Zg==Zg==", "padding before"}, {"Zm9v====", "padding before"},
      {"Zh==", "non-zero bits"},  // 'h' leaves 0001 below the last byte
      {"Zm9=", "non-zero bits"},  // '9' leaves 01 below the last byte
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_FALSE(Crypto::Base64Decode(c.text)) << '"' << c.text << '"';
    ASSERT_EQ(log.texts().size(), 1u) << '"' << c.text << '"';
    EXPECT_NE(log.texts()[0].find(c.reason), std::string::npos) << '"' << c.text << "\": " << log.texts()[0];
    // The quiet form refuses the same text and says nothing.
    LogCapture quiet;
    EXPECT_FALSE(Crypto::Base64DecodeQuiet(c.text)) << '"' << c.text << '"';
    EXPECT_TRUE(quiet.texts().empty()) << '"' << c.text << '"';
  }
  EXPECT_EQ(Crypto::Base64DecodeQuiet("Zm9vYg=="), Crypto::ToBytes("foob"));
}

}  // namespace
}  // namespace platform
