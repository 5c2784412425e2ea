/*
 * Checks that nesting depth is measured by the brackets outside strings, and that parsing gives a
 * discarded value and a single logged warning once the text nests past the limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/JsonText.h"
#include "tests/support/LogCapture.h"

namespace {
using platform::JsonText;
using plonq::test::LogCapture;

// Even levels open an object and odd ones an array, closed in reverse order: Nested(3) is
// {"k":[{"k":1}]}.
std::string Nested(int depth, const std::string& inner = "1") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += i % 2 ? "[" : "{\"k\":";
  text += inner;
  for (int i = depth - 1; i >= 0; --i) text += i % 2 ? "]" : "}";
  return text;
}

TEST(JsonText, DepthCountsArraysAndObjectsButNotTextInStrings) {
  EXPECT_EQ(JsonText::Depth("1"), 0);
  EXPECT_EQ(JsonText::Depth(R"({"a":[1,{"b":[]}],"c":{}})"), 4);
  EXPECT_EQ(JsonText::Depth(R"({"a":"[[[[{{{{"})"), 1);
  EXPECT_EQ(JsonText::Depth(R"(["\"[[[", "\\", ["x"]])"), 2) << "escaped quotes and backslashes";
  EXPECT_EQ(JsonText::Depth(Nested(10)), 10);
  EXPECT_EQ(JsonText::Depth(std::string(1000000, '['), 64), 65) << "counting stops past the limit";
}

TEST(JsonText, ParseRefusesNestingPastTheLimitWithOneWarning) {
  LogCapture log;
  const auto fine = JsonText::Parse(Nested(JsonText::kMaxDepth), "fine.json");
  EXPECT_FALSE(fine.is_discarded());
  EXPECT_TRUE(log.texts().empty());
  // The second text never closes its brackets, so it is malformed as well; expecting the nesting
  // warning for it shows that depth is judged whether or not the text is well formed.
  for (const std::string& text : {Nested(JsonText::kMaxDepth + 1), std::string(200000, '[')}) {
    log.Clear();
    const auto deep = JsonText::Parse<nlohmann::ordered_json>(text, "deep.json");
    EXPECT_TRUE(deep.is_discarded());
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_EQ(log.texts()[0], "deep.json: JSON nested deeper than 64 levels is refused");
  }
  log.Clear();
  EXPECT_TRUE(JsonText::Parse("{not json", "bad.json").is_discarded());
  EXPECT_TRUE(log.texts().empty()) << "plain bad JSON is the caller's to report";
}

}  // namespace
