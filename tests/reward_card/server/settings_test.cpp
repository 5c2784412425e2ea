/*
 * Checks how RewardSdkSettings parses its JSON, which values it refuses and how the loaded result
 * is kept. The plain tests pass JSON or addresses straight to Parse and IsRootUrl. The fixture
 * tests go through Get, which reads a file under the assets folder; that folder and the loaded
 * settings are shared by the whole process, so each test changes the folder, calls Reset to force
 * a new load, and has both restored at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Application.h"
#include "reward_card/sdk/RewardSdkSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using plonq::test::LogCapture;
using plonq::test::TempDir;
using Quenbrook::Sdk::Gift::RewardSdkSettings;

// A document that Parse accepts, from which the refusal test spoils one key at a time. Its vector
// is in upper-case hex on purpose: that is allowed for IV but not for ReleaseKey.
nlohmann::json Good() {
  return {{"ROOT_URL_CN", "https://cn.example.test"},
          {"ROOT_URL_FO", "https://fo.example.test:8443"},
          {"ReleaseKey", "00112233445566778899aabbccddeeff"},
          {"IV", "000102030405060708090A0B0C0D0E0F"}};
}

// Points the assets folder somewhere for one test and puts everything back after it.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {platform::Application::identifier(),         platform::Application::version(),
              platform::Application::productName(),        platform::Application::persistentDataPath(),
              platform::Application::temporaryCachePath(), platform::Application::assetsPath()};
    RewardSdkSettings::Reset();
  }
  void TearDown() override {
    platform::Application::Configure(saved_);
    RewardSdkSettings::Reset();
  }
  void UseAssets(const std::string& dir) {
    // Starts from the saved values each time, so only the assets folder differs and repeated calls
    // do not build on each other.
    auto info = saved_;
    info.assetsPath = dir;
    platform::Application::Configure(info);
    RewardSdkSettings::Reset();
  }

  platform::Application::Info saved_;
};

TEST(RewardSdkSettingsTest, ParsesTheFileForm) {
  auto s = RewardSdkSettings::Parse(Good());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->rootCn, "https://cn.example.test");
  EXPECT_EQ(s->rootFo, "https://fo.example.test:8443");
  EXPECT_EQ(s->releaseKey, "00112233445566778899aabbccddeeff");
  // Each pair of hex digits becomes one byte, so "0A" gives 10 and 32 digits give 16 bytes.
  EXPECT_EQ(s->iv, (platform::Crypto::Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
}

TEST(RewardSdkSettingsTest, RefusesBadValuesWithALogThatKeepsTheSecrets) {
  struct Case {
    const char* key;
    nlohmann::json value;  // null removes the key
  };
  // Each row breaks one rule: a missing key, a wrong JSON type, a trailing slash, another scheme,
  // a wrong length or a non-hex digit. The first IV has 30 digits, which is 15 bytes instead of
  // 16.
  const Case cases[] = {
      {"ROOT_URL_FO", nullptr},
      {"ROOT_URL_CN", 5},
      {"ROOT_URL_FO", "https://fo.example.test/"},
      {"ROOT_URL_CN", "ftp://cn.example.test"},
      {"ReleaseKey", nullptr},
      {"ReleaseKey", "00112233445566778899AABBCCDDEEFF"},  // upper case is not the key's form
      {"ReleaseKey", "0011223344556677"},
      {"IV", "000102030405060708090a0b0c0d0e"},
      {"IV", "zz0102030405060708090a0b0c0d0e0f"},
      {"IV", 16},
  };
  for (const auto& c : cases) {
    nlohmann::json j = Good();
    if (c.value.is_null()) {
      j.erase(c.key);
    } else {
      j[c.key] = c.value;
    }
    // Created anew for each case, so the last line checked below cannot come from an earlier one.
    LogCapture log;
    EXPECT_FALSE(RewardSdkSettings::Parse(j)) << c.key << " = " << c.value;
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().text.find(c.key), std::string::npos) << log.lines().back().text;
    for (const auto& line : log.lines()) {
      // Only the leading digits are searched for, so a value that was logged in shortened form is
      // caught too.
      EXPECT_EQ(line.text.find("00112233445566778899"), std::string::npos);
      EXPECT_EQ(line.text.find("0001020304050607"), std::string::npos);
    }
  }
  EXPECT_FALSE(RewardSdkSettings::Parse(nlohmann::json::array()));
}

TEST(RewardSdkSettingsTest, RootAddressForm) {
  struct Case {
    const char* url;
    bool ok;
  };
  // The accepted form is lower-case http or https, a host and an optional port from 1 to 65535,
  // with nothing after it, not even a slash.
  const Case cases[] = {
      {"https://rewards.plonq.invalid", true},
      {"http://127.0.0.1:8080", true},
      {"https://127.0.0.1:65535", true},
      {"https://a-b.c", true},
      {"https://host/", false},
      {"https://host/v2", false},
      {"https://host?x=1", false},
      {"https://", false},
      {"https://:80", false},
      {"https://host:", false},
      {"https://host:0", false},
      {"https://host:65536", false},
      {"https://host:80a", false},
      {"https://ho st", false},
      {"https://.host", false},
      {"ftp://host", false},
      {"HTTPS://host", false},
      {"host:80", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(RewardSdkSettings::IsRootUrl(c.url), c.ok) << c.url;
}

TEST_F(SettingsFileTest, TheBuiltInFileIsUsable) {
  // The shipped file is checked for form only, so its values can change without touching this
  // test.
  UseAssets(PLONQ_ASSETS_DIR);
  const auto& s = RewardSdkSettings::Get();
  EXPECT_TRUE(RewardSdkSettings::IsRootUrl(s.rootCn));
  EXPECT_TRUE(RewardSdkSettings::IsRootUrl(s.rootFo));
  EXPECT_EQ(s.releaseKey.size(), 32u);
  EXPECT_EQ(s.iv.size(), 16u);
}

TEST_F(SettingsFileTest, MissingOrBrokenFileLeavesTheRootsEmpty) {
  TempDir dir("reward-settings");
  // The order matters: the null entry must come first, while no file has been written yet. The
  // last entry is valid JSON with one root but lacks the other keys, and rootCn must still stay
  // empty: a partial file is not half applied.
  for (const char* content :
       {static_cast<const char*>(nullptr), "{not json", "{\"ROOT_URL_CN\":\"https://x\"}"}) {
    if (content) dir.Write("settings/reward_sdk.json", content);
    UseAssets(dir.path().string());
    LogCapture log;
    const auto& s = RewardSdkSettings::Get();
    EXPECT_TRUE(s.rootCn.empty());
    EXPECT_TRUE(s.rootFo.empty());
    EXPECT_TRUE(s.iv.empty());
    EXPECT_FALSE(log.lines().empty()) << (content ? content : "no file");
  }
}

TEST_F(SettingsFileTest, OverrideRootPointsBothRootsAndKeepsTheKeys) {
  UseAssets(PLONQ_ASSETS_DIR);
  // Copied into a string, because comparing through a reference after the override could compare
  // the key with itself.
  const std::string key = RewardSdkSettings::Get().releaseKey;
  RewardSdkSettings::OverrideRoot("http://127.0.0.1:4567");
  const auto& s = RewardSdkSettings::Get();
  EXPECT_EQ(s.rootCn, "http://127.0.0.1:4567");
  EXPECT_EQ(s.rootFo, "http://127.0.0.1:4567");
  EXPECT_EQ(s.releaseKey, key);
  // Reset also discards the override, so the next Get loads the roots from the file again.
  RewardSdkSettings::Reset();
  EXPECT_NE(RewardSdkSettings::Get().rootFo, "http://127.0.0.1:4567");
}

}  // namespace
