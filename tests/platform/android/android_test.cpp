/*
 * Checks the device services against temporary folders, environment variables and settings files.
 * The device id is cached in the process and the vibration history is shared as well, so tests
 * clear them before counting or comparing. Application::Configure, called directly in some tests,
 * sets the data or assets folder, which decides where an id is stored and which settings answer.
 * Log captures count the complaints, so a refusal that goes unreported fails too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/android/DeviceId.h"
#include "platform/android/DeviceLocale.h"
#include "platform/android/InstallReferrer.h"
#include "platform/android/Vibrator.h"
#include "platform/engine/Random.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolders.h"

namespace {
using platform::DeviceId;
using platform::DeviceLocale;
using plonq::test::LogCapture;
using plonq::test::TestFolders;
using plonq::test::ScopedEnv;

std::string SelfPath() {
  char buf[4096];
  // readlink writes no terminating zero, so the string is built from the returned length. A
  // failure returns -1 and gives an empty path.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

TEST(DeviceId, IsMadeOnceAndKeptInTheDataFolder) {
  TestFolders f;
  DeviceId::ClearCache();
  platform::Random::Seed(7);
  // The first draw after seed 7 is noted, then the seed is set again. If making the id took even
  // one draw, the comparison below would get the second number instead.
  const int expected = platform::Random::Range(0, 1 << 30);
  platform::Random::Seed(7);

  const std::string id = DeviceId::Get();
  EXPECT_TRUE(DeviceId::IsValid(id)) << id;
  EXPECT_EQ(DeviceId::Get(), id);
  EXPECT_EQ(f.ReadData("device_id"), id);
  EXPECT_EQ(platform::Random::Range(0, 1 << 30), expected)
      << "the id must not use the game's random sequence";

  DeviceId::ClearCache();  // read back from the file, as a new run would
  EXPECT_EQ(DeviceId::Get(), id);
}

// The id another process reads from the same folder, through the child test below.
TEST(DeviceId, AFreshProcessReadsTheSameId) {
  TestFolders f;
  DeviceId::ClearCache();
  const std::string id = DeviceId::Get();
  const std::string out = (f.root() / "child_id").string();
  // The variables stand before the command, so only the child sees them. The single quotes keep
  // paths with spaces whole. The child needs the extra flag because its test is disabled by name,
  // and the filter keeps it from running the whole suite again.
  const std::string cmd =
      "PLONQ_DEVICE_ID_DIR='" + f.data().string() + "' PLONQ_DEVICE_ID_OUT='" + out + "' '" + SelfPath() +
      "' --gtest_filter=DeviceIdChild.DISABLED_WritesItsId --gtest_also_run_disabled_tests"
      " > /dev/null 2>&1";
  // The id was already stored by the Get above, so the child has a file to read instead of making
  // its own.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(out);
  std::string child;
  std::getline(in, child);
  EXPECT_EQ(child, id);
}

TEST(DeviceIdChild, DISABLED_WritesItsId) {
  const char* dir = std::getenv("PLONQ_DEVICE_ID_DIR");
  const char* out = std::getenv("PLONQ_DEVICE_ID_OUT");
  // Skips when somebody runs the disabled tests by hand, where no parent has set the folders.
  if (!dir || !out) GTEST_SKIP() << "run by AFreshProcessReadsTheSameId";
  platform::Application::Configure({"id", "1", "p", dir, "", ""});
  std::ofstream(out) << DeviceId::Get() << "\n";
}

TEST(DeviceId, AMalformedStoredIdIsReplacedAndFoldersDiffer) {
  TestFolders a;
  DeviceId::ClearCache();
  a.Write(a.data() / "device_id", "not-an-id\n");
  LogCapture log;
  const std::string first = DeviceId::Get();
  EXPECT_TRUE(DeviceId::IsValid(first));
  // One problem for the whole replacement: the bad file is reported once, and writing the new id
  // adds no complaint.
  EXPECT_EQ(log.Problems(), 1);
  EXPECT_EQ(a.ReadData("device_id"), first);

  // An uppercase id with a newline, as a person might write it, is kept.
  a.Write(a.data() / "device_id", "0123456789ABCDEF0123456789ABCDEF\n");
  // Without this the cached first id would be returned and the rewritten file never read.
  DeviceId::ClearCache();
  EXPECT_EQ(DeviceId::Get(), "0123456789abcdef0123456789abcdef");

  // The cache is deliberately left filled here: an id cached for one data folder must not be
  // handed out for another.
  TestFolders b;
  EXPECT_NE(DeviceId::Get(), "0123456789abcdef0123456789abcdef");
}

TEST(DeviceId, WithoutADataFolderTheIdLastsForTheRun) {
  platform::Application::Configure({"id", "1", "p", "", "", ""});
  DeviceId::ClearCache();
  LogCapture log;
  const std::string id = DeviceId::Get();
  EXPECT_TRUE(DeviceId::IsValid(id));
  EXPECT_EQ(DeviceId::Get(), id);
  // The capture spans both calls, so the missing folder is reported once and the second call
  // answers from memory.
  EXPECT_EQ(log.Problems(), 1);
}

TEST(DeviceLocale, IsTagalogPHChecksLanguageAndCountry) {
  struct Case {
    const char* locale;
    // Language and country must match as whole words, whatever their case, with any encoding or
    // modifier after them ignored. fil_PHL and filipino_PH are there to catch a comparison by
    // prefix.
    bool expected;
  } cases[] = {
      {"fil_PH", true},      {"fil_PH.UTF-8", true}, {"tl_PH", true},    {"tl_PH.utf8", true},
      {"fil_PH@euro", true}, {"FIL_ph", true},       {"fil-PH", true},   {"en_PH.UTF-8", false},
      {"fil_US", false},     {"fil", false},         {"tl", false},      {"id_ID.UTF-8", false},
      {"", false},           {"C", false},           {"fil_PHL", false}, {"filipino_PH", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DeviceLocale::IsTagalogPH(c.locale), c.expected) << "'" << c.locale << "'";

  ScopedEnv all("LC_ALL", "fil_PH.UTF-8");
  EXPECT_TRUE(DeviceLocale::IsTagalogPH());
  // Overrides the first value while that one is still in scope. The answer must follow, so it
  // cannot be remembered from the earlier call.
  ScopedEnv other("LC_ALL", "en_US.UTF-8");
  EXPECT_FALSE(DeviceLocale::IsTagalogPH());
}

TEST(Vibrator, RequestsAreLoggedAndKeptMalformedOnesRefused) {
  platform::Vibrator::ClearHistory();
  LogCapture log;
  platform::Vibrator::Vibrate(40);
  platform::Vibrator::Vibrate({0, 100, 50, 100}, 2);
  platform::Vibrator::Cancel();
  // Four refusals: no duration, an empty pattern, a repeat index of 5 in a pattern of two, and a
  // negative time. They add log lines but no history, giving 3 entries against 3 + 4 = 7 lines.
  platform::Vibrator::Vibrate(0);
  platform::Vibrator::Vibrate({}, -1);
  platform::Vibrator::Vibrate({0, 100}, 5);
  platform::Vibrator::Vibrate({0, -100}, -1);
  const auto& h = platform::Vibrator::history();
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(h[0].timingsMs, std::vector<int64_t>{40});
  EXPECT_EQ(h[1].repeat, 2);
  EXPECT_EQ(h[2].kind, platform::Vibrator::Request::Kind::Cancel);
  EXPECT_EQ(log.Problems(), 4);
  EXPECT_EQ(log.lines().size(), 7u) << "every request leaves one line";
}

TEST(InstallReferrer, AnswersFromTheSettings) {
  TestFolders f;
  struct Case {
    const char* settings;  // null: no file
    bool ok;
    const char* referrer;
  } cases[] = {
      {R"({"installReferrer": {"available": true, "referrer": "utm_source=test"}})", true, "utm_source=test"},
      {R"({"installReferrer": {"referrer": "utm_source=x"}})", true, "utm_source=x"},
      {R"({"installReferrer": {"available": false, "referrer": "utm_source=x"}})", false, ""},
      {R"({"installReferrer": {"available": "yes", "referrer": 5}})", false, ""},
      {R"({"somethingElse": 1})", false, ""},
      {"{ broken", false, ""},
      {nullptr, false, ""},
  };
  for (const auto& c : cases) {
    // The file of the previous case would otherwise answer for the case that has none.
    std::filesystem::remove(f.assets() / "settings/android.json");
    if (c.settings) f.Write("settings/android.json", c.settings);
    int calls = 0;
    platform::InstallReferrer::Result got;
    LogCapture log;
    platform::InstallReferrer::Get([&](const platform::InstallReferrer::Result& r) {
      ++calls;
      got = r;
    });
    // Checked right after Get returns, so the callback must run within the call, and exactly once
    // on failure too.
    EXPECT_EQ(calls, 1) << (c.settings ? c.settings : "no file");
    EXPECT_EQ(got.ok, c.ok) << (c.settings ? c.settings : "no file");
    EXPECT_EQ(got.referrer, c.referrer);
    EXPECT_EQ(got.error.empty(), c.ok);
  }
}

TEST(InstallReferrer, TheShippedSettingsAnswer) {
  platform::Application::Configure({"id", "1", "p", "", "", PLONQ_ASSETS_DIR});
  platform::InstallReferrer::Result got;
  platform::InstallReferrer::Get([&](const platform::InstallReferrer::Result& r) { got = r; });
  EXPECT_TRUE(got.ok);
  EXPECT_NE(got.referrer.find("utm_source="), std::string::npos);
}

}  // namespace
