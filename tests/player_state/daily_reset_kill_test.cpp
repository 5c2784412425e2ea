// The daily reset against a kill of the game in the middle of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Context.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "player_state/DateTime.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "tests/support/TempDir.h"

namespace pstest {
namespace {

using Plonq::DateTime;
using Plonq::DebugReadout;
using Plonq::PlayerStateHooks;
using P = Plonq::PlayerDataManager;

// The old day's values a store starts with.
void WriteOldDay() {
  P::LastLoginTime(*DateTime::Parse("2026-12-20"));
  P::LoginDays(3);
  P::TodayUseBallCount(120);
  P::NoAdGetBallCount(0);
  P::TodayPowerballBarrageRefreshTimes(0);
}

// A game process that runs the reset for 2026-12-26 on the store at `path` and is killed while the
// reset counts the login day (after it has written LastLoginTime, before the day keys), or, with
// `kill` false, once the reset has returned.
[[noreturn]] void RunReset(const std::filesystem::path& path, bool killInside) {
  platform::Log::SetEnabled(false);
  auto* store = platform::Context::Set(platform::PrefsStore::Open(path));
  if (!store) _exit(2);
  PlayerStateHooks::Reset();
  WriteOldDay();
  PlayerStateHooks::Current().showReadout = [killInside](DebugReadout which, const std::string&) {
    if (killInside && which == DebugReadout::LoginDayText) raise(SIGKILL);
  };
  P::ResetDailyKeys(*DateTime::Parse("2026-12-26"));
  raise(SIGKILL);
  _exit(3);
}

TEST(DailyResetKill, AKillDuringTheResetLeavesTheOldDayAndAfterItTheNewDay) {
  const plonq::test::TempDir dir("reset-kill");
  for (bool killInside : {true, false}) {
    SCOPED_TRACE(killInside ? "killed during the reset" : "killed after it");
    const auto path = dir.path() / (killInside ? "inside.db" : "after.db");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) RunReset(path, killInside);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    platform::Context::Set(platform::PrefsStore::Open(path));
    PlayerStateHooks::Reset();
    if (killInside) {
      EXPECT_EQ(P::LastLoginTime().ToString(), "2026-12-20 00:00:00");
      EXPECT_EQ(P::LoginDays(), 3);
      EXPECT_EQ(P::TodayUseBallCount(), 120);
      EXPECT_EQ(P::NoAdGetBallCount(), 0);
      EXPECT_EQ(P::TodayPowerballBarrageRefreshTimes(), 0);
    } else {
      EXPECT_EQ(P::LastLoginTime().ToString(), "2026-12-26 00:00:00");
      EXPECT_EQ(P::LoginDays(), 4);
      EXPECT_EQ(P::TodayUseBallCount(), 0);
      EXPECT_EQ(P::NoAdGetBallCount(), 3);
      EXPECT_EQ(P::TodayPowerballBarrageRefreshTimes(), 3);
    }
    platform::Context::Remove<platform::PrefsStore>();
  }
}

}  // namespace
}  // namespace pstest
