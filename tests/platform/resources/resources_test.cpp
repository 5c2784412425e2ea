/*
 * Checks how Resources turns a path into content: which extensions it tries, which paths it
 * refuses, and that a failure gives an empty result and a log entry. Four tests work in a
 * temporary folder made by TestFolders, which also points the application at it, so the calls take
 * no folder argument. The other two configure the application themselves, once with no assets
 * folder and once with the shipped one.
 */
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

namespace {
using platform::Resources;
using plonq::test::LogCapture;
using plonq::test::TestFolders;

TEST(Resources, LoadTextTriesTheExtensionsInOrder) {
  TestFolders f;
  f.Write("ui/exact", "exact");
  f.Write("ui/exact.json", "json beside exact");
  f.Write("ui/config.json", "{}");
  f.Write("ui/readme.txt", "plain");
  f.Write("ui/both.json", "json");
  f.Write("ui/both.txt", "txt");
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"ui/exact", "exact"},                          // no extension wins over ".json"
      {"ui/config", "{}"},                            //
      {"ui/readme", "plain"},                         //
      {"ui/both", "json"},                            // ".json" before ".txt"
      {"ui/readme.txt", "plain"},                     // a full name works too
      {"ui/../ui/readme", nullptr},                   // ".." is refused even when it stays inside
      {"ui/missing", nullptr},      {"ui", nullptr},  // a folder is not a text
  };
  for (const auto& c : cases) {
    // A new capture for each case, so a logged problem belongs to this path alone.
    LogCapture log;
    auto text = Resources::LoadText(c.path);
    if (c.expected) {
      ASSERT_TRUE(text) << c.path;
      EXPECT_EQ(*text, c.expected) << c.path;
    } else {
      EXPECT_FALSE(text) << c.path;
      EXPECT_GE(log.Problems(), 1) << c.path;
    }
  }
}

TEST(Resources, PathsThatLeaveTheAssetsFolderAreRefused) {
  TestFolders f;
  // A real file just outside the assets folder: none of these may read it.
  f.Write(f.root() / "secret.txt", "secret");
  // The twin without an extension makes "../secret" name a real file, so an empty result means
  // refused and not merely missing.
  f.Write(f.root() / "secret", "secret");
  const std::string absolute = (f.root() / "secret.txt").string();
  // Covers a plain step up, one hidden behind a folder name, an absolute path, a backslash and the
  // empty path.
  for (const std::string& path :
       {std::string("../secret"), std::string("../secret.txt"), std::string("a/../../secret"), absolute,
        std::string("..\\secret"), std::string("")}) {
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText(path)) << path;
    EXPECT_FALSE(Resources::LoadJson(path)) << path;
    // The empty path is swapped for "../", so that LoadAll is asked for an outside folder in that
    // round too.
    EXPECT_TRUE(Resources::LoadAll(path.empty() ? "../" : path).empty()) << path;
    EXPECT_GE(log.Problems(), 1) << path;
  }
}

TEST(Resources, LoadJsonParsesAndReportsBadJson) {
  TestFolders f;
  f.Write("good.json", R"({"a": [1, 2, 3]})");
  f.Write("bad.json", R"({"a": [1, 2,)");
  // An empty file exists and can be read but holds no JSON value, so it must be reported as
  // invalid, just like the cut-off one.
  f.Write("empty.json", "");
  auto good = Resources::LoadJson("good");
  ASSERT_TRUE(good);
  EXPECT_EQ((*good)["a"].size(), 3u);
  for (const char* path : {"bad", "empty"}) {
    LogCapture log;
    EXPECT_FALSE(Resources::LoadJson(path)) << path;
    EXPECT_TRUE(log.Contains("not valid JSON")) << path;
  }
}

TEST(Resources, LoadAllListsTheFilesOfOneFolderSortedByName) {
  TestFolders f;
  // Written in reverse order, so "a" coming first shows the sorting and not the order of creation.
  // Names come back without their extension.
  f.Write("levels/b.json", "B");
  f.Write("levels/a.txt", "A");
  f.Write("levels/nested/c.json", "C");  // not recursive
  auto all = Resources::LoadAll("levels");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].name, "a");
  EXPECT_EQ(all[0].text, "A");
  EXPECT_EQ(all[1].name, "b");

  LogCapture log;
  EXPECT_TRUE(Resources::LoadAll("nowhere").empty());
  EXPECT_EQ(log.Problems(), 1);
}

TEST(Resources, NothingLoadsWithoutAnAssetsFolder) {
  // The last field is the assets folder. It is left empty, and no TestFolders is used because that
  // would set one.
  platform::Application::Configure({"id", "1", "p", "", "", ""});
  LogCapture log;
  EXPECT_FALSE(Resources::LoadText("catalog"));
  EXPECT_TRUE(Resources::LoadAll("").empty());
  // At least two problems in total for the two calls above.
  EXPECT_GE(log.Problems(), 2);
}

// The shipped data files must parse, or the game starts without them.
TEST(Resources, TheGamesOwnDataFilesAreValidJson) {
  platform::Application::Configure({"id", "1", "p", "", "", PLONQ_ASSETS_DIR});
  LogCapture log;
  for (const char* path :
       {"catalog", "audio/clips", "localization/terms", "settings/sdk", "settings/android"}) {
    auto j = Resources::LoadJson(path);
    ASSERT_TRUE(j) << path;
    EXPECT_TRUE(j->is_object()) << path;
  }
  // Stricter than the parse check alone: loading these files may not log even a warning.
  EXPECT_EQ(log.Problems(), 0);
}

}  // namespace
