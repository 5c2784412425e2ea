/*
 * Checks the AES, DES and RSA helpers and the numbered cipher registry against fixed ciphertexts,
 * damaged input and round trips. DES objects share one key, and constructing one with a key, using
 * the registry or constructing an RSA object changes what earlier DES objects produce. Tests that
 * pin default-key results therefore set that key first. The RSA tests add an in-memory preference
 * store, where the key pair lies encoded through registry entry 1, and they read or replace the
 * stored values to check creation, reuse and damage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "helpers/crypto/AES.h"
#include "helpers/crypto/CipherSettings.h"
#include "helpers/crypto/DES.h"
#include "helpers/crypto/DrevikCryptography.h"
#include "helpers/crypto/RSA.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Context.h"
#include "platform/prefs/PrefsStore.h"
#include "test_assets.h"
#include "tests/support/LogCapture.h"

namespace {

using Plonq::AES;
using Plonq::CipherSettings;
using Plonq::DES;
using Plonq::DrevikCryptography;

class CipherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    helpers_test::UseRepoAssets();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with keys that
    // did not load.
    ASSERT_TRUE(CipherSettings::Get().loaded());
  }

  // The shared DES key back to the settings' default, as before the registry is used.
  static void UseDefaultDesKey() { DES(CipherSettings::Get().desKey(), CipherSettings::Get().desIv()); }

  // Constructed with the fixture, before SetUp runs, so it is in place for the whole test body.
  plonq::test::LogCapture log;
};

TEST_F(CipherTest, AesKnownAnswersAndEmptyText) {
  AES aes;
  struct Case {
    const char* plain;
    const char* cipher;
  };
  // Encoding is deterministic, so whole ciphertexts can be pinned. The last text is 17 bytes in
  // UTF-8, one more than an AES block, and so takes two blocks: 32 bytes, or 44 Base64 characters.
  for (Case c : {Case{"hello", "FROKs2Fm275pk+Iihl9dsA=="}, Case{"1234.56", "mqyJLNq+mqLHqDFY+wkp/A=="},
                 Case{"héllo wörld ✓", "Ha06FCbpoCZa0ctij/LgDg6jdj2TQYxogDrXmqE4s0Y="}}) {
    EXPECT_EQ(aes.Encode(c.plain), c.cipher);
    EXPECT_EQ(aes.Decode(c.cipher), c.plain);
  }
  // Empty text has no value in either direction, unlike DES below, which turns it into a block.
  EXPECT_EQ(aes.Encode(""), std::nullopt);
  EXPECT_EQ(aes.Decode(""), std::nullopt);
}

TEST_F(CipherTest, AesDecodeOfDamagedTextIsNull) {
  AES aes;
  // The second text is the ciphertext of "hello" with its last digit changed from A to B. That
  // alters just the unused low bits of the Base64, not the 16 bytes, and must still be refused.
  // "QUJD" is valid Base64 but gives 3 bytes, less than a block.
  for (const char* bad : {"not base64!", "FROKs2Fm275pk+Iihl9dsB==", "AAAAAAAAAAAAAAAAAAAAAA==", "QUJD"})
    EXPECT_EQ(aes.Decode(bad), std::nullopt) << bad;
}

TEST_F(CipherTest, DesKnownAnswersWithTheDefaultKey) {
  // An earlier test in the same process may have left the registry key in force, which would
  // change the ciphertexts below.
  UseDefaultDesKey();
  DES des;
  EXPECT_EQ(des.Encode("hello"), "uv1oRx5lmWY=");
  EXPECT_EQ(des.Encode("100000"), "/okzVu5eZyw=");
  // The empty text is one padding block.
  EXPECT_EQ(des.Encode(""), "vTjYdXDF8RY=");
  // The result is a present, empty string, not nullopt, so an encoded empty text can be told from
  // a failed decode.
  EXPECT_EQ(des.Decode("vTjYdXDF8RY="), "");
  EXPECT_EQ(des.Decode("uv1oRx5lmWY="), "hello");
}

TEST_F(CipherTest, DesDecodeEscapesAndRejects) {
  DES registryKey(CipherSettings::Get().registryDesKey(), CipherSettings::Get().desIv());
  // "/" written as "_%_" decodes as the plain form does.
  EXPECT_EQ(registryKey.Decode("qo6DLlB/7mQ="), "coin6");
  EXPECT_EQ(registryKey.Decode("qo6DLlB_%_7mQ="), "coin6");
  struct Case {
    const char* text;
    const char* why;
  };
  // The texts fail for different reasons. "AAAAAAAAAAA=" is a full 8-byte block whose padding does
  // not fit, while "qo6DLlB/" gives 6 bytes and so no whole block. The empty input fails too,
  // although the encoded form of an empty text decodes.
  for (Case c : {Case{"qo6DLlB%7mQ=", "a % outside the escapes"}, Case{"qo6DLlB-%-7mQ=", "# is not Base64"},
                 Case{"", "no block"}, Case{"AAAAAAAAAAA=", "wrong padding"}, Case{"qo6DLlB/", "cut short"}})
    EXPECT_EQ(registryKey.Decode(c.text), std::nullopt) << c.why;
}

TEST_F(CipherTest, RegistryEntriesShareTheRegistryKeyAndReadEachOther) {
  UseDefaultDesKey();
  // Made under the default key and not touched again, this object must match the registry entries
  // in the loop below. That holds because the key is shared, not kept per object.
  DES madeEarlier;
  ASSERT_NE(DrevikCryptography::Take(0), nullptr);
  auto* one = DrevikCryptography::Take(1);
  auto* two = DrevikCryptography::Take(2);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  // Differs from the default-key result for the same text, "uv1oRx5lmWY=", so it shows which key
  // is in force.
  EXPECT_EQ(one->Encode("hello"), "4QMmasQGc+M=");
  for (const std::string t : {"", "hello", "100000", "1234567.89"}) {
    EXPECT_EQ(one->Encode(t), two->Encode(t)) << t;
    EXPECT_EQ(one->Decode(*two->Encode(t)), t);
    EXPECT_EQ(two->Decode(*one->Encode(t)), t);
    EXPECT_EQ(madeEarlier.Encode(t), one->Encode(t));
  }
  // Entry 0 reads the AES ciphertext pinned above, so the change of DES key does not affect it.
  EXPECT_EQ(DrevikCryptography::Take(0)->Decode("FROKs2Fm275pk+Iihl9dsA=="), "hello");
  EXPECT_EQ(DrevikCryptography::Take(3), nullptr);
  EXPECT_EQ(DrevikCryptography::Take(-1), nullptr);
}

TEST_F(CipherTest, KeysAreNeverLogged) {
  const auto& s = CipherSettings::Get();
  AES aes;
  aes.Decode("AAAAAAAAAAAAAAAAAAAAAA==");
  DES().Decode("AAAAAAAAAAA=");
  DrevikCryptography::Take(9);
  // The failed decodes and the refused registry number must have logged something, or the searches
  // below would pass on an empty log.
  ASSERT_FALSE(log.Joined().empty());
  EXPECT_EQ(log.Joined().find(s.aesKey()), std::string::npos);
  for (const char* hex : {"70c9e2b8d54f3a16", "2d4c6e8a1b3f5097", "86e0a9f2c7d13b45"})
    EXPECT_EQ(log.Joined().find(hex), std::string::npos);
}

class RsaTest : public CipherTest {
 protected:
  void SetUp() override {
    CipherTest::SetUp();
    // A new store for each test means no key pair carries over from the one before.
    platform::Context::Set(platform::PrefsStore::OpenInMemory());
  }
  void TearDown() override {
    platform::Context::Remove<platform::PrefsStore>();
    CipherTest::TearDown();
  }
  // Valid between SetUp and TearDown, while the context holds the store.
  platform::PrefsStore& prefs() { return *platform::Context::Get<platform::PrefsStore>(); }
};

TEST_F(RsaTest, DecodeBeforeInitFailsAndRoundTripsAfter) {
  Plonq::RSA rsa;
  EXPECT_EQ(rsa.Decode("AAAA"), std::nullopt);

  // 122 bytes is the longest text accepted here; one byte more, tried after the loop, gives
  // nullopt.
  const std::string longest(122, 'x');
  for (const std::string& t : {std::string("hello"), std::string("héllo ✓ 🎲"), longest}) {
    // No Init call comes first: Encode works without one, and the "packet" entry is in the store
    // afterwards.
    auto cipher = rsa.Encode(t);
    ASSERT_TRUE(cipher) << t;
    EXPECT_EQ(rsa.Decode(*cipher), t);
  }
  EXPECT_EQ(rsa.Encode(std::string(123, 'x')), std::nullopt);
  EXPECT_TRUE(prefs().HasKey("packet" + platform::Application::identifier()));
}

TEST_F(RsaTest, KeysAreMadeOncePerInstallationAndStoredEncoded) {
  Plonq::RSA rsa;
  ASSERT_TRUE(rsa.Init());
  const std::string pub = prefs().GetString(Plonq::RSA::public_Key);
  const std::string full = prefs().GetString(Plonq::RSA::private_Key);
  ASSERT_FALSE(pub.empty());
  EXPECT_EQ(pub.find("BEGIN"), std::string::npos);
  // An undecodable value becomes an empty string, so the checks below report it instead of
  // dereferencing nullopt.
  const std::string pubXml = DrevikCryptography::Take(1)->Decode(pub).value_or("");
  const std::string fullXml = DrevikCryptography::Take(1)->Decode(full).value_or("");
  // rfind with position 0 matches at the start alone, which makes this a prefix test.
  EXPECT_EQ(pubXml.rfind("<RSAKeyValue><Modulus>", 0), 0u) << pubXml;
  // AQAB is the Base64 of the bytes 01 00 01, the public exponent 65537.
  EXPECT_NE(pubXml.find("</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>"), std::string::npos);
  EXPECT_EQ(pubXml.find("<D>"), std::string::npos);
  for (const char* tag : {"<P>", "<Q>", "<DP>", "<DQ>", "<InverseQ>", "<D>"})
    EXPECT_NE(fullXml.find(tag), std::string::npos) << tag;
  // 14 is the length of "</RSAKeyValue>". Without that closing tag, the public XML must be a
  // prefix of the private one.
  EXPECT_EQ(fullXml.rfind(pubXml.substr(0, pubXml.size() - 14), 0), 0u);  // the same modulus and exponent

  Plonq::RSA again;
  ASSERT_TRUE(again.Init());
  // A newly generated pair would have another modulus, so equal stored strings show that the
  // second Init kept the first pair.
  EXPECT_EQ(prefs().GetString(Plonq::RSA::public_Key), pub);
  EXPECT_EQ(prefs().GetString(Plonq::RSA::private_Key), full);
}

TEST_F(RsaTest, ARsaObjectGivesEarlierDesObjectsTheRegistryKey) {
  UseDefaultDesKey();
  DES earlier;
  EXPECT_EQ(earlier.Encode("hello"), "uv1oRx5lmWY=");
  // Constructing the object is enough to switch the shared key; neither Init nor a direct registry
  // call is needed.
  Plonq::RSA rsa;
  EXPECT_EQ(earlier.Encode("hello"), "4QMmasQGc+M=");
}

TEST_F(RsaTest, KeysKeptAsPemByEarlierVersionsStillRead) {
  auto pair = platform::Crypto::GenerateRsaKeyPair();
  ASSERT_TRUE(pair);
  // The entry and both key values are written by hand, so the store already holds a pair when the
  // RSA object is made.
  prefs().SetInt("packet" + platform::Application::identifier(), 1);
  prefs().SetString(Plonq::RSA::public_Key, *DrevikCryptography::Take(1)->Encode(pair->publicPem));
  prefs().SetString(Plonq::RSA::private_Key, *DrevikCryptography::Take(1)->Encode(pair->privatePem));
  Plonq::RSA rsa;
  auto cipher = rsa.Encode("old key");
  ASSERT_TRUE(cipher);
  EXPECT_EQ(rsa.Decode(*cipher), "old key");
  // And the XML form of that pair reads back as the same key.
  auto xmlPub = Plonq::RSA::PublicXml(pair->publicPem);
  ASSERT_TRUE(xmlPub);
  // The private value stays in PEM form, so this round trip also pairs an XML public key with a
  // PEM private key.
  prefs().SetString(Plonq::RSA::public_Key, *DrevikCryptography::Take(1)->Encode(*xmlPub));
  auto again = rsa.Encode("xml key");
  ASSERT_TRUE(again);
  EXPECT_EQ(rsa.Decode(*again), "xml key");
}

TEST_F(RsaTest, DamagedStoredKeyFails) {
  Plonq::RSA rsa;
  ASSERT_TRUE(rsa.Init());
  // Init has already succeeded, so the failure below shows that Decode goes by the stored value at
  // the time of the call. Encode still works because the public value is intact.
  prefs().SetString(Plonq::RSA::private_Key, "garbage");
  auto cipher = rsa.Encode("hello");
  ASSERT_TRUE(cipher);
  EXPECT_EQ(rsa.Decode(*cipher), std::nullopt);
  // A key value with a part missing or not Base64 is damaged too.
  for (const char* xml : {"<RSAKeyValue><Modulus>AQAB</Modulus></RSAKeyValue>",
                          "<RSAKeyValue><Modulus>%%</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>"}) {
    // The XML is encoded properly, so the refusal comes from its content and not from the cipher
    // around it.
    prefs().SetString(Plonq::RSA::public_Key, *DrevikCryptography::Take(1)->Encode(xml));
    EXPECT_EQ(rsa.Encode("hello"), std::nullopt) << xml;
  }
}

}  // namespace
