/*
 * Exercises the file helpers against a real temporary folder: atomic writing, reading, removing,
 * moving, listing and making folders. Test data is mostly put in place with the standard library,
 * so a broken helper can't hide its own fault in the setup. Failure cases check both the returned
 * value and that what was on disk before is still there. Two of the tests skip themselves where
 * the user or the machine can't produce the condition they need.
 */
#include "platform/files/Files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using plonq::test::LogCapture;
using plonq::test::TempDir;
using Names = std::vector<std::string>;

class FilesTest : public ::testing::Test {
 protected:
  // The temporary stream is closed at the end of the statement, so the content is in the file
  // before the next line of the test runs. An existing file is truncated.
  static void Put(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
  TempDir dir_{"files"};
  const fs::path root_ = dir_.path();
};

TEST_F(FilesTest, AtomicWriteCreatesAndReplacesWholeContent) {
  const fs::path file = root_ / "save.json";
  // The order matters, since each entry overwrites the one before. The binary entry passes its
  // length of 8, because a plain C string would end at the zero byte after "bin". The last entry
  // must read back as an empty string, which is not the same as nullopt.
  const std::string contents[] = {
      "a first version that is longer than what follows",
      "short",                         // no tail of the longer version may survive
      std::string("bin\0ary\xff", 8),  // bytes, not text
      "",
  };
  for (const std::string& content : contents) {
    ASSERT_TRUE(Files::AtomicWrite(file, content));
    EXPECT_EQ(Files::ReadFile(file), content);
    EXPECT_EQ(Files::ListDir(root_), Names{"save.json"}) << "no temporary file is left behind";
  }
}

TEST_F(FilesTest, AtomicWriteFailureKeepsTheOldFile) {
  const fs::path file = root_ / "save.json";
  const std::string old = "old content";
  Put(file, old);
  // 262144 bytes, four times the 65536 allowed below, so the limit is hit with part of the data
  // already written.
  const std::string big(256 * 1024, 'n');

  LogCapture log;
  {
    // The write itself fails half way: the process may not grow any file past 64 KiB.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without privileges.
    small.rlim_cur = 64 * 1024;
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    // By default SIGXFSZ kills the process. Ignored, it lets the write return EFBIG instead.
    sigaction(SIGXFSZ, &ignore, &previous);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the signal handler are restored, so
    // a failing assertion can't leave them changed. The limit goes back first, while the signal is
    // still ignored.
    const bool written = Files::AtomicWrite(file, big);
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_FALSE(written);
    ASSERT_FALSE(log.texts().empty());
    // The system's text for EFBIG shows that the write failed because of the limit and not for
    // some other reason.
    EXPECT_NE(log.texts().back().find(std::strerror(EFBIG)), std::string::npos) << log.texts().back();
  }
  EXPECT_EQ(Files::ReadFile(file), old);
  EXPECT_EQ(Files::ListDir(root_), Names{"save.json"}) << "the partial temporary file is removed";

  // The target is a folder: nothing may replace it.
  fs::create_directory(root_ / "folder");
  Put(root_ / "folder" / "inside", "x");
  EXPECT_FALSE(Files::AtomicWrite(root_ / "folder", "data"));
  EXPECT_EQ(Files::ReadFile(root_ / "folder" / "inside"), "x");

  // No folder to write into.
  EXPECT_FALSE(Files::AtomicWrite(root_ / "missing" / "save.json", "data"));
  EXPECT_FALSE(Files::AtomicWrite(file / "below-a-file", "data"));
  EXPECT_FALSE(fs::exists(root_ / "missing"));
  EXPECT_EQ(Files::ReadFile(file), old);
  // The log spans the whole test: size limit, folder as target, missing parent and file as parent
  // make four failures.
  EXPECT_GE(log.texts().size(), 4u) << "every failure says why";
}

TEST_F(FilesTest, AtomicWriteIntoReadOnlyFolderFails) {
  const fs::path file = root_ / "save.json";
  Put(file, "old");
  // Without write permission on the folder no entry can be added or replaced, though the file
  // itself stays writable. Writing in place would therefore succeed, and this test would catch it.
  fs::permissions(root_, fs::perms::owner_read | fs::perms::owner_exec);
  if (std::ofstream(root_ / "probe")) GTEST_SKIP() << "this user writes into read-only folders (root)";
  LogCapture log;
  EXPECT_FALSE(Files::AtomicWrite(file, "new"));
  EXPECT_EQ(Files::ReadFile(file), "old");
}

TEST_F(FilesTest, ReadFileOfMissingOrFolderIsNullopt) {
  LogCapture log;
  EXPECT_FALSE(Files::ReadFile(root_ / "missing"));
  // Checked before the next read, because the log accumulates and the folder case does add to it.
  EXPECT_TRUE(log.texts().empty()) << "a missing file is an ordinary answer";
  EXPECT_FALSE(Files::ReadFile(root_));
  EXPECT_FALSE(log.texts().empty());
}

TEST_F(FilesTest, ExistsAndRemove) {
  const fs::path file = root_ / "f";
  Put(file, "x");
  EXPECT_TRUE(Files::Exists(file));
  EXPECT_TRUE(Files::Remove(file));
  EXPECT_FALSE(Files::Exists(file));
  EXPECT_TRUE(Files::Remove(file)) << "nothing there is success";

  fs::create_directories(root_ / "full" / "sub");
  LogCapture log;
  EXPECT_FALSE(Files::Remove(root_ / "full")) << "only empty folders go";
  // The refused removal must not have deleted part of the tree first.
  EXPECT_TRUE(Files::Exists(root_ / "full" / "sub"));
  EXPECT_TRUE(Files::Remove(root_ / "full" / "sub"));
  EXPECT_FALSE(Files::Exists(root_ / "full" / "sub"));
}

TEST_F(FilesTest, MoveReplacesTheTarget) {
  Put(root_ / "new", "new");
  Put(root_ / "old", "old");
  EXPECT_TRUE(Files::Move(root_ / "new", root_ / "old"));
  EXPECT_EQ(Files::ReadFile(root_ / "old"), "new");
  EXPECT_FALSE(Files::Exists(root_ / "new"));

  fs::create_directory(root_ / "dir");
  EXPECT_TRUE(Files::Move(root_ / "dir", root_ / "renamed"));
  EXPECT_TRUE(fs::is_directory(root_ / "renamed"));

  LogCapture log;
  EXPECT_FALSE(Files::Move(root_ / "missing", root_ / "old"));
  EXPECT_EQ(Files::ReadFile(root_ / "old"), "new");
}

TEST_F(FilesTest, MoveCrossesFileSystems) {
  const fs::path other = "/dev/shm";
  struct stat a {
  }, b{};
  // The device numbers are compared only after both stat calls have succeeded. A rename can't
  // cross devices, so Move needs another way to transfer the data here.
  if (stat(other.c_str(), &a) != 0 || stat(root_.c_str(), &b) != 0 || a.st_dev == b.st_dev) {
    GTEST_SKIP() << "no second file system to move from";
  }
  // The folder is shared by the whole machine, so the process id keeps parallel runs apart.
  const fs::path source = other / ("plonq-move-" + std::to_string(getpid()));
  Put(source, "travelling");
  EXPECT_TRUE(Files::Move(source, root_ / "arrived"));
  EXPECT_EQ(Files::ReadFile(root_ / "arrived"), "travelling");
  EXPECT_FALSE(Files::Exists(source));
  std::error_code ignored;
  // Cleans up if the move left the source behind. The error_code overload doesn't throw when the
  // file is already gone.
  fs::remove(source, ignored);
}

TEST_F(FilesTest, ListDirAndMakeDirs) {
  EXPECT_EQ(Files::ListDir(root_), Names{});
  ASSERT_TRUE(Files::MakeDirs(root_ / "b" / "deep" / "er"));
  EXPECT_TRUE(Files::MakeDirs(root_ / "b" / "deep")) << "an existing folder is fine";
  Put(root_ / "c", "");
  Put(root_ / ".hidden", "");
  Put(root_ / "a", "");
  // Names come back sorted, with hidden entries and without nested ones such as "deep". The extra
  // parentheses keep the macro from splitting the list at its commas.
  EXPECT_EQ(Files::ListDir(root_), (Names{".hidden", "a", "b", "c"}));

  LogCapture log;
  EXPECT_FALSE(Files::ListDir(root_ / "missing"));
  EXPECT_FALSE(Files::ListDir(root_ / "a")) << "a file is not a folder";
  EXPECT_FALSE(Files::MakeDirs(root_ / "a")) << "a file is in the way";
  EXPECT_FALSE(Files::MakeDirs(root_ / "a" / "below"));
}

}  // namespace
}  // namespace platform
