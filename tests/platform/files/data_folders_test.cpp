/*
 * Checks how the persistent and temporary folder paths are chosen and when the folders appear on
 * disk. The path rules run first as a table over a pure lookup, with a fake environment and home
 * passed in as arguments. A second test changes the real process environment and puts it back
 * afterwards. The on-disk tests then wrap chosen paths in an object whose two getters create the
 * folders on request, or return nothing when the path is blocked.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/files/DataFolders.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using plonq::test::LogCapture;
using plonq::test::TempDir;

// The map is moved into the returned lambda, so the getter owns its values and outlives the
// caller's argument. An absent name gives nullopt while a variable set to "" gives an empty
// string, which lets the table test unset and empty separately.
DataFolders::EnvGetter EnvOf(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
    auto it = vars.find(std::string(name));
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(DataFolders, ResolvesFromXdgHomeAndOverride) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::string home;
    std::string overrideDir;
    std::optional<DataFolders::Paths> expected;
  };
  using P = DataFolders::Paths;
  // An override is used as it stands, with the cache inside it: "/games/save" gives
  // "/games/save/cache". An XDG value counts only when absolute and gets "plonq" appended. HOME
  // matters only for a folder that neither source settles, so with just XDG_DATA_HOME set and no
  // HOME the cache is unresolved and the whole result is nullopt.
  const Case cases[] = {
      {"defaults under HOME", {}, "/home/u", "", P{"/home/u/.local/share/plonq", "/home/u/.cache/plonq"}},
      {"empty XDG values fall back",
       {{"XDG_DATA_HOME", ""}, {"XDG_CACHE_HOME", ""}},
       "/home/u",
       "",
       P{"/home/u/.local/share/plonq", "/home/u/.cache/plonq"}},
      {"relative XDG values fall back",
       {{"XDG_DATA_HOME", "data"}, {"XDG_CACHE_HOME", "./cache"}},
       "/home/u",
       "",
       P{"/home/u/.local/share/plonq", "/home/u/.cache/plonq"}},
      {"absolute XDG values win",
       {{"XDG_DATA_HOME", "/xdg/data"}, {"XDG_CACHE_HOME", "/xdg/cache/"}},
       "/home/u",
       "",
       P{"/xdg/data/plonq", "/xdg/cache/plonq"}},
      {"each variable on its own",
       {{"XDG_CACHE_HOME", "/fast/cache"}},
       "/home/u",
       "",
       P{"/home/u/.local/share/plonq", "/fast/cache/plonq"}},
      {"override beats XDG",
       {{"XDG_DATA_HOME", "/xdg/data"}, {"XDG_CACHE_HOME", "/xdg/cache"}},
       "/home/u",
       "/games/save",
       P{"/games/save", "/games/save/cache"}},
      {"relative override is kept as given", {}, "/home/u", "saves", P{"saves", "saves/cache"}},
      {"override needs no HOME", {}, "", "/d", P{"/d", "/d/cache"}},
      {"absolute XDG values need no HOME",
       {{"XDG_DATA_HOME", "/x/d"}, {"XDG_CACHE_HOME", "/x/c"}},
       "",
       "",
       P{"/x/d/plonq", "/x/c/plonq"}},
      {"no HOME and nothing else", {}, "", "", std::nullopt},
      {"relative HOME", {}, "home/u", "", std::nullopt},
      {"one folder still needs HOME", {{"XDG_DATA_HOME", "/x/d"}}, "", "", std::nullopt},
  };
  LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<DataFolders::Paths> got = DataFolders::Resolve(EnvOf(c.env), c.home, c.overrideDir);
    // Both sides must agree before either optional is dereferenced below. A mismatch ends the
    // test, and the trace names the row that caused it.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      // Paths compare element by element, so the trailing slash in "/xdg/cache/" makes no
      // difference to the result.
      EXPECT_EQ(got->persistent, c.expected->persistent);
      EXPECT_EQ(got->temporary, c.expected->temporary);
    }
  }
}

TEST(DataFolders, FromEnvironmentReadsTheProcessEnvironment) {
  // Saves the three variables when constructed and writes them back when destroyed, which also
  // covers an early return from a failed ASSERT. It must be declared before the first setenv, or
  // it would save the test's own values.
  struct Restore {
    std::optional<std::string> data = Get("XDG_DATA_HOME"), cache = Get("XDG_CACHE_HOME"), home = Get("HOME");
    static std::optional<std::string> Get(const char* name) {
      // The value is copied into a string because a later setenv or unsetenv may invalidate the
      // pointer from getenv.
      const char* v = getenv(name);
      return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void Put(const char* name, const std::optional<std::string>& v) {
      // A variable that was unset is removed again instead of being set to "".
      v ? setenv(name, v->c_str(), 1) : unsetenv(name);
    }
    ~Restore() {
      Put("XDG_DATA_HOME", data);
      Put("XDG_CACHE_HOME", cache);
      Put("HOME", home);
    }
  } restore;
  setenv("HOME", "/home/tester", 1);
  setenv("XDG_DATA_HOME", "/xdg/data", 1);
  // With the cache variable unset, one call exercises both sources: data comes from XDG and cache
  // from HOME.
  unsetenv("XDG_CACHE_HOME");
  std::optional<DataFolders::Paths> got = DataFolders::FromEnvironment();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->persistent, fs::path("/xdg/data/plonq"));
  EXPECT_EQ(got->temporary, fs::path("/home/tester/.cache/plonq"));

  // Without HOME the user database still gives an absolute home folder.
  unsetenv("HOME");
  setenv("XDG_DATA_HOME", "relative", 1);
  got = DataFolders::FromEnvironment();
  ASSERT_TRUE(got);
  // The real home differs from machine to machine, so only the shape is checked. Had "relative"
  // been accepted, the path would be "relative/plonq" and not absolute.
  EXPECT_TRUE(got->persistent.is_absolute());
  EXPECT_EQ(got->persistent.filename(), "plonq");

  // HOME is still unset and XDG_DATA_HOME still relative here, so the result rests on the override
  // alone.
  got = DataFolders::FromEnvironment("/over");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->temporary, fs::path("/over/cache"));
}

class DataFoldersOnDisk : public ::testing::Test {
 protected:
  TempDir dir_{"folders"};
  // Initialised from dir_, so it must stay declared after it: members are built in declaration
  // order.
  const fs::path root_ = dir_.path();
};

TEST_F(DataFoldersOnDisk, CreatesFoldersOnDemand) {
  // Neither "a" nor "a/b" exists yet, so the getters have to create several levels.
  std::optional<DataFolders::Paths> paths = DataFolders::Resolve({}, "", (root_ / "a/b").string());
  ASSERT_TRUE(paths);
  DataFolders folders(*paths);
  EXPECT_FALSE(fs::exists(root_ / "a")) << "nothing is created before it is asked for";
  for (int round = 0; round < 2; ++round) {  // a second call finds the folders in place
    std::optional<fs::path> persistent = folders.Persistent();
    std::optional<fs::path> temporary = folders.Temporary();
    ASSERT_TRUE(persistent && temporary);
    EXPECT_EQ(*persistent, root_ / "a/b");
    EXPECT_EQ(*temporary, root_ / "a/b/cache");
    // The cache lies inside the persistent folder, so this one check proves that both exist.
    EXPECT_TRUE(fs::is_directory(*temporary));
  }
}

TEST_F(DataFoldersOnDisk, ReportsAFolderThatCannotBeCreated) {
  { std::ofstream(root_ / "file") << "in the way"; }
  LogCapture log;
  // Both paths run through a regular file, so no folder can be made at either one.
  DataFolders blockedBelow(DataFolders::Paths{root_ / "file" / "data", root_ / "file" / "cache"});
  EXPECT_FALSE(blockedBelow.Persistent());
  EXPECT_FALSE(blockedBelow.Temporary());
  // Here the path itself exists but is a file, so mere existence must not count as success.
  DataFolders isAFile(DataFolders::Paths{root_ / "file", root_ / "file"});
  EXPECT_FALSE(isAFile.Persistent());
  ASSERT_FALSE(log.texts().empty());
  EXPECT_NE(log.texts().back().find((root_ / "file").string()), std::string::npos) << "names the folder";
  // Stream buffer iterators keep the spaces that formatted reading with >> would drop.
  std::ifstream in(root_ / "file");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "in the way") << "left alone";
}

}  // namespace
}  // namespace platform
