/*
 * Checks JsonlFile on a real disk: that it rotates at a size limit without losing or splitting a
 * line, and that it recovers when its file or folder disappears between appends. Files are read
 * back line by line through a strict parse.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdk/JsonlFile.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::JsonlFile;

// A line cut short makes json::parse throw, so reading a file this way also proves its lines
// whole. A missing file gives an empty list.
std::vector<json> Lines(const std::string& path) {
  std::vector<json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

// The analytics file grew 2.6 MB a game-hour, to 1.45 GB in ten; it is now rotated past its limit.
TEST(JsonlFile, RotatesPastItsLimitKeepingOneOlderFileAndWholeLines) {
  plonq::test::TempDir dir{"jsonl"};
  const std::string path = dir.File("events.jsonl");
  constexpr std::int64_t kLimit = 4096;
  JsonlFile file(path, kLimit);
  // The padding alone comes to 40,000 bytes against a limit of 4096, so the file turns over many
  // times and older rotated files must be overwritten.
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(file.Append({{"n", i}, {"pad", std::string(40, 'x')}}));
  EXPECT_LE(static_cast<std::int64_t>(fs::file_size(path)), kLimit);
  EXPECT_LE(static_cast<std::int64_t>(fs::file_size(file.rotatedPath())), kLimit);
  EXPECT_FALSE(fs::exists(path + ".2")) << "one older file, not a growing number of them";
  const std::vector<json> older = Lines(file.rotatedPath()), newer = Lines(path);
  ASSERT_FALSE(older.empty());
  ASSERT_FALSE(newer.empty());
  // The numbers run on across the two files: the last one in the older file is followed directly
  // by the first in the newer.
  EXPECT_EQ(older.back()["n"].get<int>() + 1, newer.front()["n"].get<int>()) << "no line lost at the turn";
  EXPECT_EQ(newer.back()["n"], 999);
}

TEST(JsonlFile, AFileMovedOrRemovedUnderItIsMadeAgain) {
  plonq::test::TempDir dir{"jsonl"};
  const std::string path = dir.File("sub/events.jsonl");
  JsonlFile file(path);
  ASSERT_TRUE(file.Append({{"n", 1}}));
  // A handle kept open would go on writing to the moved file. The moved file must end with its
  // single line, so the second append has to make a new one at the path.
  fs::rename(path, dir.File("moved.jsonl"));
  ASSERT_TRUE(file.Append({{"n", 2}}));
  fs::remove_all(dir.File("sub"));
  ASSERT_TRUE(file.Append({{"n", 3}}));
  ASSERT_EQ(Lines(path).size(), 1u);
  EXPECT_EQ(Lines(path)[0]["n"], 3);
  EXPECT_EQ(Lines(dir.File("moved.jsonl")).size(), 1u);
}

}  // namespace
