/*
 * Checks how the command line takes the reward server's address and the CA file: accepted forms,
 * refusals with their messages, exit code and help text. Most tests call the parser directly; one
 * goes through RunGame to see a bad flag end the run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameRunner.h"
#include "app/Options.h"
#include "tests/support/TempDir.h"

namespace {

using plonq::ParseOptions;

TEST(RewardFlagsTest, AcceptsARewardServerAndACaFile) {
  plonq::test::TempDir dir("flags");
  // A lone header line is enough, since parsing accepts an existing file without requiring a
  // complete certificate.
  dir.Write("ca.pem", "-----BEGIN CERTIFICATE-----\n");
  const std::string ca = dir.File("ca.pem");
  auto r = ParseOptions({"--reward-server", "https://127.0.0.1:8443", "--ca-file", ca});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.rewardServer, "https://127.0.0.1:8443");
  EXPECT_EQ(r.options.caFile, ca);
  // The same flags in their joined form with an equals sign, this time with a plain http address.
  auto inlined = ParseOptions({"--reward-server=http://rewards.example.test", "--ca-file=" + ca});
  ASSERT_TRUE(inlined.ok) << inlined.error;
  EXPECT_EQ(inlined.options.rewardServer, "http://rewards.example.test");
  auto none = ParseOptions({});
  EXPECT_TRUE(none.options.rewardServer.empty());
  EXPECT_TRUE(none.options.caFile.empty());
}

TEST(RewardFlagsTest, RejectsBadAddressesAndMissingFiles) {
  plonq::test::TempDir dir("flags");
  struct Case {
    std::vector<std::string> args;
    // A part of the expected message, so the wording around it may change.
    std::string needle;
  };
  // An address is scheme, host and optional port only: even a single trailing slash counts as a
  // path, and 99999 is above the highest port, 65535.
  const std::vector<Case> cases = {
      {{"--reward-server"}, "needs an address"},
      {{"--reward-server="}, "needs an address"},
      {{"--reward-server", "https://127.0.0.1:8443/"}, "not 'https://127.0.0.1:8443/'"},
      {{"--reward-server", "https://host/v2"}, "without a path"},
      {{"--reward-server", "127.0.0.1:8443"}, "http(s)://host[:port]"},
      {{"--reward-server", "ftp://host"}, "http(s)://host[:port]"},
      {{"--reward-server", "https://host:99999"}, "http(s)://host[:port]"},
      {{"--ca-file"}, "needs a path"},
      {{"--ca-file", dir.File("missing.pem")}, "no such file"},
      {{"--ca-file", dir.path().string()}, "no such file"},  // a folder is not a bundle
  };
  for (const auto& c : cases) {
    auto r = ParseOptions(c.args);
    EXPECT_FALSE(r.ok) << c.args[0];
    EXPECT_NE(r.error.find(c.needle), std::string::npos) << r.error;
  }
}

TEST(RewardFlagsTest, BadFlagsExitTwoBeforeTheGameStarts) {
  // The trailing slash alone makes this address invalid.
  EXPECT_EQ(plonq::RunGame({"--reward-server", "https://host/"}), 2);
  EXPECT_EQ(plonq::RunGame({"--ca-file", "/nonexistent/ca.pem"}), 2);
}

TEST(RewardFlagsTest, HelpNamesTheFlags) {
  const std::string help = plonq::UsageText();
  EXPECT_NE(help.find("--reward-server URL"), std::string::npos);
  EXPECT_NE(help.find("--ca-file FILE"), std::string::npos);
}

}  // namespace
