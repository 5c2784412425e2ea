#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/Crypto.h"
#include "reward_card/sdk/CommonUtil.h"
#include "reward_card/sdk/RetPostData.h"

namespace {

using platform::Crypto;
using Quenbrook::Common::CommonUtil;

// Vectors made with `openssl enc -aes-256-cfb -K <hex of kKey> -iv <kIv> -nopad` on the text
// filled with zero bytes to a multiple of 16, the vector put in front, then Base64.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
const Crypto::Bytes kIv = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                           0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};

class CipherTest : public ::testing::Test {
 protected:
  void SetUp() override { CommonUtil::SetIV(kIv); }
  void TearDown() override {
    CommonUtil::SetIV({});  // back to the settings' vector for the tests after these
  }

  static std::string Encipher(const std::string& text) {
    auto bytes = CommonUtil::AESEncrypt(text, kKey);
    return bytes ? Crypto::Base64Encode(*bytes) : "<failed>";
  }
  static std::optional<std::string> Decipher(const std::string& base64) {
    auto bytes = Crypto::Base64Decode(base64);
    if (!bytes) return std::nullopt;
    auto plain = CommonUtil::AESDecrypt(*bytes, kKey);
    if (!plain) return std::nullopt;
    return Crypto::ToString(*plain);
  }
};

TEST_F(CipherTest, MatchesOpensslVectors) {
  struct Case {
    std::string json;
    std::string base64;
  };
  const Case cases[] = {
      // 16 bytes: the vector and one block, 44 characters.
      {R"({"a":"12345678"})", "AAECAwQFBgcICQoLDA0ODyh/vdes7QdWMgiye7KxmVw="},
      // 17 bytes: filled to two blocks, 64 characters.
      {R"({"a":"123456789"})", "AAECAwQFBgcICQoLDA0ODyh/vdes7QdWMgiye7KxggMn2ZyKUE7egOR8TI6l2P2x"},
      {R"({"money":0,"reward_count":0})", "AAECAwQFBgcICQoLDA0ODyh/sZr4qk9GOwyrb/fszEBl7Sr3rlo5tafjgfPZflsD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(Encipher(c.json), c.base64);
    EXPECT_EQ(Encipher(c.json).size(), c.json.size() == 16 ? 44u : 64u);
  }
}

TEST_F(CipherTest, DecipheringKeepsTheFillAndTheRecordStillReads) {
  auto text = Decipher("AAECAwQFBgcICQoLDA0ODyh/vdes7QdWMgiye7KxggMn2ZyKUE7egOR8TI6l2P2x");
  ASSERT_TRUE(text);
  ASSERT_EQ(text->size(), 32u);
  EXPECT_EQ(text->substr(0, 17), R"({"a":"123456789"})");
  EXPECT_EQ(text->substr(17), std::string(15, '\0'));
}

TEST_F(CipherTest, UsesEachMessagesOwnVector) {
  // Enciphered under the vector f0e1d2...0f, not the fixed one set above.
  auto text = Decipher("8OHSw7Sllod4aVpLPC0eD8Y99DO7FrdMnQuFOXDt8UwZ449lPoaOsEOVm8vlpchL");
  ASSERT_TRUE(text);
  auto ret = Quenbrook::Sdk::Gift::RetPostData::FromJson(*text);
  ASSERT_TRUE(ret);
  EXPECT_EQ(ret->code, 403);
}

TEST_F(CipherTest, RoundTripsAndEdgeLengths) {
  for (std::string text : {std::string("{}"), std::string(15, 'x'), std::string(16, 'y'),
                           std::string(31, 'z'), std::string("{\"name\":\"Zoë ✓\"}")}) {
    auto back = Decipher(Encipher(text));
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(back->size() % 16, 0u);
    EXPECT_EQ(Crypto::ToString(Crypto::StripTrailingZeros(Crypto::ToBytes(*back))), text);
  }
  // Empty text is the vector alone, and deciphers to nothing.
  auto empty = CommonUtil::AESEncrypt("", kKey);
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, kIv);
  auto none = CommonUtil::AESDecrypt(kIv, kKey);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

TEST_F(CipherTest, RefusesBadKeysShortMessagesAndBadVectors) {
  EXPECT_FALSE(CommonUtil::AESEncrypt("{}", "short key"));
  EXPECT_FALSE(CommonUtil::AESDecrypt(Crypto::Bytes(32, 1), std::string(33, 'k')));
  EXPECT_FALSE(CommonUtil::AESDecrypt(Crypto::Bytes(15, 1), kKey));
  EXPECT_FALSE(CommonUtil::AESDecrypt(Crypto::Bytes{}, kKey));
  // A vector of the wrong size is refused and the one in use stays.
  CommonUtil::SetIV(Crypto::Bytes(8, 7));
  EXPECT_EQ(CommonUtil::IV(), kIv);
}

}  // namespace

namespace {

TEST(CommonUtilText, Md5SumIsLowerHexOfTheUtf8Bytes) {
  EXPECT_EQ(CommonUtil::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(CommonUtil::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // Non-ASCII text is hashed as its UTF-8 bytes.
  EXPECT_EQ(CommonUtil::Md5Sum("é"), Crypto::Md5Hex(Crypto::Bytes{0xc3, 0xa9}));
  EXPECT_EQ(CommonUtil::Byte2String(Crypto::Bytes{0x68, 0x69, 0x00, 0xc3, 0xa9}), std::string("hi\0é", 5));
  EXPECT_EQ(CommonUtil::_IV(), CommonUtil::IV());
  EXPECT_EQ(CommonUtil::_blocksize, 16u);
}

}  // namespace
