#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/prefs/PrefsStore.h"
#include "tests/support/RefusingLoopback.h"

namespace {

struct Run {
  int code;
  std::string out;
};

// Runs the game executable with a shell command line; stdout only.
Run RunGame(const std::string& args) {
  std::string cmd = std::string(PLONQ_EXE) + " " + args + " 2>/dev/null";
  Run r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(CliTest, HelpAndVersionAnswerAndExitZero) {
  auto help = RunGame("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("Usage: plonq"), std::string::npos);
  auto ver = RunGame("-v");
  EXPECT_EQ(ver.code, 0);
  EXPECT_EQ(ver.out.rfind("plonq ", 0), 0u);
}

// The one version setting: what --version prints is the settings file's version, which the
// loading screen and the reward server's Version header read at run time.
TEST(CliTest, VersionIsTheSettingsFilesVersion) {
  std::ifstream in(std::string(PLONQ_ASSETS_DIR) + "/settings/app.json");
  const auto settings = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(settings.is_object() && settings.contains("version"));
  const std::string version = settings["version"].get<std::string>();
  EXPECT_EQ(RunGame("--version").out, "plonq " + version + "\n");
  EXPECT_EQ(std::string(PLONQ_VERSION), version);
}

TEST(CliTest, BadFlagExitsTwo) {
  EXPECT_EQ(RunGame("--nope").code, 2);
  EXPECT_EQ(RunGame("--seconds abc").code, 2);
}

TEST(CliTest, HeadlessRunPrintsTheSummaryLine) {
  auto dir = std::filesystem::temp_directory_path() / "plonq-cli-test";
  std::filesystem::remove_all(dir);
  const plonq::test::RefusingLoopback server;  // never the shipped host: tests stay on loopback
  auto r = RunGame("--headless --autoplay --seconds 2 --speed 0 --seed 1 --reward-server " + server.Root() +
                   " --data-dir " + dir.string());
  std::filesystem::remove_all(dir);
  EXPECT_EQ(r.code, 0);
  for (const char* key : {"coins=", "money=", "balls=", "drops=", "frames=", "frame_ms="})
    EXPECT_NE(r.out.find(key), std::string::npos) << key << " missing in: " << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one line";
}

// With money held the cash features are on from the start: the autoplayer takes the cash offers and
// the bonus wheel as a player who watches videos, and the ad stand-in pays them.
TEST(CliTest, AutoplayWatchesTheVideosOfTheCashOffers) {
  auto dir = std::filesystem::temp_directory_path() / "plonq-cli-offers-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    auto store = platform::PrefsStore::Open(dir / "prefs.sqlite");
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetString("Money", "1"));
  }
  const plonq::test::RefusingLoopback server;
  auto r = RunGame("--headless --autoplay --seconds 150 --speed 0 --seed 5 --reward-server " + server.Root() +
                   " --data-dir " + dir.string());
  std::filesystem::remove_all(dir);
  ASSERT_EQ(r.code, 0);
  EXPECT_NE(r.out.find(" gate=open "), std::string::npos) << r.out;
  const auto at = r.out.find("big_rewards=coin:");
  ASSERT_NE(at, std::string::npos) << r.out;
  int coin = 0, money = 0, wheel = 0;
  ASSERT_EQ(std::sscanf(r.out.c_str() + at, "big_rewards=coin:%d,money:%d,wheel:%d", &coin, &money, &wheel),
            3);
  EXPECT_GE(coin + money, 1) << r.out;
}

}  // namespace
