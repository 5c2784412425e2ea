#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/PrefsStore.h"
#include "tests/support/RefusingLoopback.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;
using plonq::test::RefusingLoopback;
using plonq::test::TempDir;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The game started with `args`, its output going to files of `logs`; optionally bound by file
// permissions (the user nobody when the tests run as root).
class Game {
 public:
  Game(const TempDir& logs, std::vector<std::string> args, bool unprivileged = false)
      : out_(logs / ("out" + std::to_string(++count_))), err_(logs / ("err" + std::to_string(count_))) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    const int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
    if (unprivileged && ::geteuid() == 0 &&
        (::setresgid(plonq::test::kNobody, plonq::test::kNobody, plonq::test::kNobody) != 0 ||
         ::setresuid(plonq::test::kNobody, plonq::test::kNobody, plonq::test::kNobody) != 0))
      ::_exit(125);
    std::vector<char*> argv{const_cast<char*>(PLONQ_EXE)};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(PLONQ_EXE, argv.data());
    ::_exit(127);
  }
  ~Game() {
    if (pid_ > 0 && code_ == kRunning) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
  }
  // The exit status; -1 when it ended on a signal.
  int Wait() {
    if (code_ != kRunning) return code_;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0) {
    }
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return code_;
  }
  void Signal(int sig) { ::kill(pid_, sig); }
  pid_t pid() const { return pid_; }
  std::string out() const { return ReadAll(out_); }
  std::string err() const { return ReadAll(err_); }

 private:
  static constexpr int kRunning = -1000;
  static inline int count_ = 0;
  fs::path out_, err_;
  pid_t pid_ = -1;
  int code_ = kRunning;
};

std::vector<std::string> Headless(const fs::path& data, std::vector<std::string> more = {}) {
  static const RefusingLoopback refusing;  // never the shipped host: tests stay on loopback
  std::vector<std::string> args{"--headless",      "--seed",       "1", "--data-dir", data.string(),
                                "--reward-server", refusing.Root()};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Waits (without a deadline: ctest's own timeout ends a hang) until the game has taken the data folder.
void WaitUntilHolding(const fs::path& data, const Game& game) {
  const std::string pid = std::to_string(game.pid()) + "\n";
  while (ReadAll(data / "plonq.lock") != pid) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

class StartupChecksTest : public ::testing::Test {
 protected:
  // A data folder with a real save: one short game played on it.
  void PlayOnce() {
    Game first(logs_, Headless(data_, {"--autoplay", "--seconds", "5", "--speed", "0"}));
    ASSERT_EQ(first.Wait(), 0) << first.err();
  }
  std::string Save() const { return ReadAll(data_ / "prefs.sqlite"); }
  TempDir logs_{"startup-logs"};
  TempDir dataDir_{"startup-data"};
  fs::path data_ = dataDir_.path();
};

TEST_F(StartupChecksTest, AStoreThatCannotBeWrittenEndsTheGameWithStatus3AndLeavesTheSave) {
  PlayOnce();
  const std::string saved = Save();
  ASSERT_FALSE(saved.empty());
  fs::permissions(logs_.path(), fs::perms::all);
  struct Case {
    const char* name;
    fs::perms file, folder;
  };
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const fs::perms readOnlyFolder = readOnly | fs::perms::owner_exec | fs::perms::others_exec;
  const Case cases[] = {
      {"read-only store file", readOnly, fs::perms::all},
      {"read-only data folder", fs::perms::all, readOnlyFolder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::permissions(data_ / "prefs.sqlite", c.file);
    fs::permissions(data_, c.folder);
    Game game(logs_, Headless(data_, {"--seconds", "2", "--speed", "0"}), /*unprivileged=*/true);
    const int code = game.Wait();
    fs::permissions(data_, fs::perms::owner_all);
    fs::permissions(data_ / "prefs.sqlite", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(code, 3) << game.err();
    EXPECT_NE(game.err().find("plonq: the saved state cannot be written"), std::string::npos) << game.err();
    EXPECT_EQ(game.out(), "") << "nothing was played";
    EXPECT_TRUE(Save() == saved) << "the save is untouched";
  }
}

TEST_F(StartupChecksTest, AStoreThatCannotBeOpenedEndsTheGameWithStatus3) {
  PlayOnce();
  const std::string records = ReadAll(data_ / "GameSaveData" / "GameData");
  fs::remove(data_ / "prefs.sqlite");
  fs::create_directories(data_ / "prefs.sqlite" / "in-the-way");
  Game game(logs_, Headless(data_, {"--seconds", "2", "--speed", "0"}));
  EXPECT_EQ(game.Wait(), 3) << game.err();
  EXPECT_NE(game.err().find("cannot be opened for writing"), std::string::npos) << game.err();
  EXPECT_TRUE(fs::is_directory(data_ / "prefs.sqlite" / "in-the-way"));
  EXPECT_EQ(ReadAll(data_ / "GameSaveData" / "GameData"), records) << "no new player was saved";
}

TEST_F(StartupChecksTest, ASecondGameOnTheSameFolderExitsAtOnceWithStatus4) {
  Game first(logs_, Headless(data_, {"--autoplay", "--seconds", "100000", "--speed", "1"}));
  WaitUntilHolding(data_, first);
  Game second(logs_, Headless(data_, {"--autoplay", "--seconds", "5", "--speed", "0"}));
  EXPECT_EQ(second.Wait(), 4);
  EXPECT_NE(second.err().find("is in use by another game (process " + std::to_string(first.pid()) + ")"),
            std::string::npos)
      << second.err();
  EXPECT_EQ(second.out(), "");
  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(), 0) << first.err();
  EXPECT_NE(first.out().find("frames="), std::string::npos) << "the first game ends with its summary";

  Game third(logs_, Headless(data_, {"--seconds", "1", "--speed", "0"}));
  EXPECT_EQ(third.Wait(), 0) << "the folder is free again once the first game ended: " << third.err();
}

// At the slowest speed a frame waits 1.7 s; a signal still ends the run in the middle of that wait.
TEST_F(StartupChecksTest, TheSlowestSpeedStillAnswersSigterm) {
  Game game(logs_, Headless(data_, {"--autoplay", "--seconds", "100000", "--speed", "0.01"}));
  WaitUntilHolding(data_, game);
  game.Signal(SIGTERM);
  EXPECT_EQ(game.Wait(), 0) << game.err();
  EXPECT_NE(game.out().find("frames="), std::string::npos) << game.out();
}

// The saved pause moment of a copy of the running game's store (copied, so the test never writes
// the game's own files); empty while there is none.
std::string PauseTimeOf(const fs::path& data, const TempDir& scratch) {
  std::error_code ignored;
  for (const char* suffix : {"", "-wal"}) {
    fs::remove(scratch / (std::string("copy.sqlite") + suffix), ignored);
    fs::copy_file(data / (std::string("prefs.sqlite") + suffix),
                  scratch / (std::string("copy.sqlite") + suffix), ignored);
  }
  auto store = platform::PrefsStore::Open(scratch / "copy.sqlite");
  return store ? store->GetString("PauseTime") : std::string();
}

// A killed game gets no quit; the moment it last ran is on disk all the same, for the next start's
// time-away balls (the grant itself is tested on the virtual clock).
TEST_F(StartupChecksTest, AKilledGameLeavesTheMomentItLastRanOnDisk) {
  Game game(logs_, Headless(data_, {"--autoplay", "--seconds", "100000", "--speed", "1"}));
  WaitUntilHolding(data_, game);
  TempDir scratch{"startup-copy"};
  std::string seen;
  // Game time runs as wall time here; the first save comes after one second of it.
  for (int i = 0; i < 600 && seen.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    seen = PauseTimeOf(data_, scratch);
  }
  ASSERT_FALSE(seen.empty()) << "the running game never saved the moment";
  game.Signal(SIGKILL);
  EXPECT_EQ(game.Wait(), -1);
  {
    auto store = platform::PrefsStore::Open(data_ / "prefs.sqlite");
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->GetString("PauseTime").empty());
  }
  // The lock went with the killed process; the file it left is no obstacle.
  Game next(logs_, Headless(data_, {"--seconds", "1", "--speed", "0"}));
  EXPECT_EQ(next.Wait(), 0) << next.err();
}

TEST_F(StartupChecksTest, ADataFolderThatIsAFileIsABadFlag) {
  std::ofstream(data_ / "file") << "x";
  Game game(logs_, Headless(data_ / "file"));
  EXPECT_EQ(game.Wait(), 2);
  const std::string err = game.err();
  EXPECT_EQ(err.rfind("plonq: option '--data-dir': '" + (data_ / "file").string() + "' is not a folder\n", 0),
            0u)
      << err;
}

}  // namespace
