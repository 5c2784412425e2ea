#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/FontCache.h"
#include "platform/render/RichText.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextMeasure.h"
#include "render_test_util.h"

namespace platform {
namespace {

struct RunWant {
  std::string text;
  float size;
  bool bold;
  bool hasColor;
};

TEST(RichText, ParsesTagsIntoRuns) {
  struct Case {
    const char* input;
    std::vector<RunWant> want;
  };
  const Case cases[] = {
      {"plain", {{"plain", 10, false, false}}},
      {"a<b>b</b>c", {{"a", 10, false, false}, {"b", 10, true, false}, {"c", 10, false, false}}},
      {"<size=20>big <color=#FF0000>red</color></size>",
       {{"big ", 20, false, false}, {"red", 20, false, true}}},
      // Nesting: the inner size wins until it closes.
      {"<size=20>a<size=30>b</size>c</size>",
       {{"a", 20, false, false}, {"b", 30, false, false}, {"c", 20, false, false}}},
      // Tags that mean nothing stay as text, as do closings with nothing open.
      {"1 < 2 <i>x</i>", {{"1 < 2 <i>x</i>", 10, false, false}}},
      {"</b>x", {{"</b>x", 10, false, false}}},
      {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", 10, false, false}}},
      {"<size=-4>x", {{"<size=-4>x", 10, false, false}}},
      {"<size=12", {{"<size=12", 10, false, false}}},
      // An unclosed tag runs to the end.
      {"<b>open", {{"open", 10, true, false}}},
      {"<color=yellow>n</color>", {{"n", 10, false, true}}},
      {"", {}},
  };
  TextStyle base;
  base.size = 10;
  for (const Case& c : cases) {
    auto runs = RichText::Parse(c.input, base);
    ASSERT_EQ(runs.size(), c.want.size()) << c.input;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.want[i].text) << c.input;
      EXPECT_FLOAT_EQ(runs[i].style.size, c.want[i].size) << c.input;
      EXPECT_EQ(runs[i].style.bold, c.want[i].bold) << c.input;
      EXPECT_EQ(runs[i].style.hasColor, c.want[i].hasColor) << c.input;
    }
  }
}

TEST(RichText, ColourValuesAndPlainMode) {
  TextStyle base;
  auto runs = RichText::Parse("<color=#00FF0080>g</color>", base);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].style.color, (Color{0, 1, 0, 128 / 255.0f}));
  runs = RichText::Parse("<b>x</b>", base, /*rich=*/false);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "<b>x</b>");
  EXPECT_EQ(RichText::Strip("<b>Win</b> <color=#FFD700>$5</color>"), "Win $5");
}

TEST(TextMeasure, SizesFollowTheFont) {
  Vec2 hello = TextMeasure::Measure("Hello", 20);
  EXPECT_GT(hello.x, 20);
  EXPECT_LT(hello.x, 100);
  EXPECT_NEAR(hello.y, 23, 4);  // about one line of a 20 px font
  EXPECT_GT(TextMeasure::Measure("Hello", 40).x, hello.x * 1.8f);
  EXPECT_GT(TextMeasure::Measure("Hello", 20, true).x, hello.x);
  EXPECT_GT(TextMeasure::Measure("Hello world", 20).x, hello.x);
  EXPECT_EQ(TextMeasure::Measure("", 20), (Vec2{0, 0}));
}

TEST(TextMeasure, TagsTakeNoSpace) {
  EXPECT_EQ(TextMeasure::Measure("<b>Hi</b>", 20), TextMeasure::Measure("Hi", 20, true));
  EXPECT_EQ(TextMeasure::Measure("<color=#FF0000>Hi</color>", 20), TextMeasure::Measure("Hi", 20));
  // Not rich: the tags are text.
  EXPECT_GT(TextMeasure::Measure("<b>Hi</b>", 20, false, 0, false).x, TextMeasure::Measure("Hi", 20).x * 2);
  // A bigger size on part of the line makes the line taller.
  EXPECT_GT(TextMeasure::Measure("a<size=40>b</size>", 20).y, TextMeasure::Measure("ab", 20).y * 1.5f);
}

TEST(TextMeasure, WrapsAtTheWidth) {
  const std::string text = "the quick brown fox jumps over the lazy dog";
  Vec2 one = TextMeasure::Measure(text, 20);
  Vec2 wrapped = TextMeasure::Measure(text, 20, false, 120);
  EXPECT_LE(wrapped.x, 120);
  EXPECT_GE(wrapped.y, one.y * 3);
  // Hard breaks count as lines too.
  EXPECT_NEAR(TextMeasure::Measure("a\nb\nc", 20).y, one.y * 3, 1);
  // A word longer than the line is cut.
  Vec2 longWord = TextMeasure::Measure("abcdefghijklmnopqrstuvwxyz", 20, false, 60);
  EXPECT_LE(longWord.x, 60);
  EXPECT_GE(longWord.y, one.y * 4);
  // A width under one character still terminates, one character a line.
  Vec2 narrow = TextMeasure::Measure("abc", 20, false, 1);
  EXPECT_NEAR(narrow.y, one.y * 3, 1);
}

TEST(TextLayout, PiecesCarryStyleAndLines) {
  TextBlock b = TextLayout::Compute("hi <color=#FF0000>red</color>\n<b>bold</b>", 20, false, true, 0, 1);
  ASSERT_EQ(b.lines.size(), 2u);
  ASSERT_EQ(b.pieces.size(), 3u);
  EXPECT_EQ(b.pieces[0].text, "hi ");
  EXPECT_FALSE(b.pieces[0].hasColor);
  EXPECT_EQ(b.pieces[1].text, "red");
  EXPECT_TRUE(b.pieces[1].hasColor);
  EXPECT_EQ(b.pieces[1].color, (Color{1, 0, 0, 1}));
  EXPECT_NEAR(b.pieces[1].x, b.pieces[0].width, 0.5f);  // placed after the first
  EXPECT_EQ(b.pieces[2].line, 1);
  EXPECT_TRUE(b.pieces[2].bold);
  EXPECT_GT(b.pieces[2].y, 0);
  // World text: sizes in world units times pixels per unit.
  TextBlock world = TextLayout::Compute("x", 0.25f, false, true, 0, 96);
  ASSERT_EQ(world.pieces.size(), 1u);
  EXPECT_EQ(world.pieces[0].pixelSize, 24);
  // Spaces at a wrap do not start the next line.
  TextBlock w = TextLayout::Compute("aaa bbb", 20, false, true, TextMeasure::Measure("aaa b", 20).x, 1);
  ASSERT_EQ(w.lines.size(), 2u);
  EXPECT_EQ(w.pieces.back().text, "bbb");
  EXPECT_FLOAT_EQ(w.pieces.back().x, 0);
}

TEST(TextLayout, AbsurdSizesAreClamped) {
  EXPECT_EQ(TextLayout::PixelSize(1e9f, 1), 512);
  EXPECT_EQ(TextLayout::PixelSize(-5, 1), 1);
  EXPECT_EQ(TextLayout::PixelSize(std::nanf(""), 1), 1);
  Vec2 m = TextMeasure::Measure("x", 1e9f);
  EXPECT_GT(m.x, 0);
}

TEST(TextMeasure, WithoutAFontItEstimatesAndLogsOnce) {
  const std::string regular = FontCache::regularFile(), bold = FontCache::boldFile();
  test::LogCapture log;
  FontCache::SetFontFiles("/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf");
  Vec2 a = TextMeasure::Measure("abcd", 20);
  Vec2 b = TextMeasure::Measure("abcdefgh", 20);
  EXPECT_GT(a.x, 0);
  EXPECT_NEAR(b.x, 2 * a.x, 1e-3);  // a width per character
  EXPECT_GT(a.y, 15);
  EXPECT_EQ(FontCache::Get(20, false), nullptr);
  EXPECT_EQ(log.Count("/nonexistent/Regular.ttf"), 1);
  FontCache::SetFontFiles(regular, bold);
  EXPECT_NE(FontCache::Get(20, false), nullptr);
  // Measurements made without the font are not kept once it is back.
  EXPECT_NE(TextMeasure::Measure("abcd", 20), a);
}

}  // namespace
}  // namespace platform
