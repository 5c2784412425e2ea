/*
 * Checks that a process killed while saving leaves a whole record on disk. In each round a forked
 * child saves ever newer Journal records until the parent kills it after a random delay; the
 * parent then loads the file and compares its check value. All rounds share one file, and each
 * child starts just after the serial last seen.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "TempWorld.h"
#include "framework/core/Vanta.h"
#include "framework/data/DataBase.h"
#include "tests/support/DamagedCopies.h"
#include "tests/support/LogCapture.h"

namespace fwcrash {
namespace fs = std::filesystem;
using Corlane::Vanta;

// A record that can tell whether it was written whole: `check` follows from the other fields, and
// the payload is long enough that a write takes many blocks.
class Journal : public Corlane::Data::DataBase {
 public:
  int64_t serial = -1;
  std::string payload;
  int64_t check = 0;
  void Fields(Corlane::JsonFields& f) override {
    f("serial", serial);
    f("payload", payload);
    f("check", check);
  }
  // For serial 1 the payload is 2001 times 'b', so the result is 7919 + 62031 + 98 = 70048.
  static int64_t Expected(int64_t serial, const std::string& payload) {
    return serial * 7919 + static_cast<int64_t>(payload.size()) * 31 + (payload.empty() ? 0 : payload[0]);
  }
  void Fill(int64_t n) {
    serial = n;
    payload.assign(2000 + static_cast<size_t>(n % 5000), static_cast<char>('a' + n % 26));
    check = Expected(serial, payload);
  }
};

TEST(SavedDataCrash, AKilledWriterLeavesTheOldOrTheNewRecord) {
  fwtest::TempWorld world;
  world.WriteDataSettings(true);
  {
    // Gives the first round an old record to fall back on.
    Journal first;
    first.Fill(0);
    ASSERT_TRUE(first.Save());
  }
  std::mt19937 rng(4242);
  int64_t lastSeen = 0;
  for (int round = 0; round < 12; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The writer: saves newer and newer records until it is killed.
      platform::Log::SetEnabled(false);
      Journal j;
      for (int64_t n = lastSeen + 1;; ++n) {
        j.Fill(n);
        // _exit skips the exit handlers and destructors copied from the parent, and the
        // WIFSIGNALED check then fails the test.
        if (!j.Save()) ::_exit(3);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + rng() % 60));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

    plonq::test::LogCapture log;
    auto loaded = Vanta::LoadData<Journal>();
    EXPECT_EQ(log.CountLevel(platform::Log::Level::Warning), 0) << "round " << round;
    EXPECT_EQ(log.Count("解密失败"), 0) << "round " << round;
    // Equal is allowed, since the child may die before its first save is complete.
    EXPECT_GE(loaded->serial, lastSeen) << "round " << round;
    EXPECT_EQ(loaded->check, Journal::Expected(loaded->serial, loaded->payload)) << "round " << round;
    EXPECT_TRUE(plonq::test::DamagedCopies(world.data() / "GameSaveData" / "Journal").empty());
    lastSeen = loaded->serial;
  }
  EXPECT_GT(lastSeen, 0);  // the writers got somewhere
  Vanta::Shutdown();
}

}  // namespace fwcrash
