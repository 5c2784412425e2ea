/*
 * Checks the look table from its JSON text to its lookups: what a good table yields, what a bad
 * field or broken file leaves behind, and how an unknown name is reported. The tests share one
 * LookTable instance, so the fixture reloads the default table after each of them. Log messages
 * count as results too, so a LogCapture is made before the calls whose messages are counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/LookTable.h"
#include "render_test_util.h"

namespace platform {
namespace {
using test::LogCapture;

// Tests that load their own table put the game's back afterwards.
class LookTableTest : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT too, so a test that stops halfway still hands the default looks to
  // the next one.
  void TearDown() override { LookTable::Instance().LoadFile(LookTable::DefaultPath()); }
  LookTable& table = LookTable::Instance();
};

TEST_F(LookTableTest, StarterSetLoadsCleanly) {
  LogCapture log;
  ASSERT_TRUE(table.LoadFile(LookTable::DefaultPath()));
  // The streamed text is evaluated only when the check fails, that is with at least one line
  // captured, so front() has something to return.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
  const std::vector<std::string> starter = {"ball_white",        "ball_green",     "peg",
                                            "cell_coin",         "cell_money",     "cell_grey",
                                            "cell_bomb",         "cell_big_coin",  "cell_big_money",
                                            "cell_light_coin",   "cell_ice_money", "cell_rainbow",
                                            "cell_bigbig_money", "hole",           "hole_777",
                                            "icon_coin",         "icon_money",     "icon_ball",
                                            "icon_wood",         "panel",          "button",
                                            "button_green",      "button_red",     "bar_bg",
                                            "bar_fill",          "toast_bg",       "white",
                                            "circle_white"};
  for (const std::string& name : starter) EXPECT_TRUE(table.Has(name)) << name;
  EXPECT_FALSE(table.Has("_fields"));  // notes are not looks
  const Look* white = table.Find("white");
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->shape, Look::Shape::Rect);
  EXPECT_EQ(white->color, Color::white());
  EXPECT_EQ(table.Find("circle_white")->shape, Look::Shape::Circle);
  EXPECT_EQ(table.Find("hole_777")->label, "777");
}

TEST_F(LookTableTest, ParsesEveryField) {
  ASSERT_TRUE(table.LoadJson(R"({
    "a": {"shape": "star", "color": "#11223344", "gradient": ["#FF0000", "#0000FF"], "outline": "#00FF00",
          "outlineWidth": 0.1, "radius": 0.3, "thickness": 0.4, "points": 7, "innerRatio": 0.6,
          "rotation": 45, "shine": 0.5, "label": "x2", "labelColor": "#FFFF00", "labelBold": false,
          "labelSize": 0.7, "labelOutline": "#000000", "nativeSize": [120, 60],
          "layers": [{"shape": "ring", "scale": [0.5, 0.4], "offset": 0.1}]}
  })"));
  const Look* a = table.Find("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->shape, Look::Shape::Star);
  // Eight hex digits carry alpha in the last pair: 0x44 is 68, and 68 / 255 is about 0.267.
  EXPECT_NEAR(a->color.a, 0x44 / 255.0f, 1e-6);
  EXPECT_TRUE(a->gradient);
  EXPECT_EQ(a->gradientTop, (Color{1, 0, 0, 1}));
  EXPECT_EQ(a->gradientBottom, (Color{0, 0, 1, 1}));
  EXPECT_TRUE(a->outline);
  EXPECT_FLOAT_EQ(a->outlineWidth, 0.1f);
  EXPECT_EQ(a->points, 7);
  EXPECT_FLOAT_EQ(a->rotation, 45);
  EXPECT_EQ(a->label, "x2");
  EXPECT_FALSE(a->labelBold);
  EXPECT_TRUE(a->labelOutline);
  EXPECT_EQ(a->nativeSize, (Vec2{120, 60}));
  ASSERT_EQ(a->layers.size(), 1u);
  EXPECT_EQ(a->layers[0].look.shape, Look::Shape::Ring);
  EXPECT_EQ(a->layers[0].scale, (Vec2{0.5f, 0.4f}));
  // The JSON gives offset as the single number 0.1, which applies to both axes.
  EXPECT_EQ(a->layers[0].offset, (Vec2{0.1f, 0.1f}));
  EXPECT_EQ(table.NativeSize("a"), (Vec2{120, 60}));
  EXPECT_EQ(table.NativeSize("unknown"), (Vec2{100, 100}));
}

TEST_F(LookTableTest, BadFieldsWarnAndKeepDefaults) {
  struct Case {
    const char* json;
    const char* field;
  };
  // Wrong types, malformed colours, an unknown shape, an array of the wrong length and an
  // out-of-range number (radius 3) end alike: the load succeeds and the field draws a warning.
  const Case cases[] = {
      {R"({"x": {"color": "red"}})", "color"},
      {R"({"x": {"color": "#12345"}})", "color"},
      {R"({"x": {"color": 7}})", "color"},
      {R"({"x": {"shape": "hexagon"}})", "shape"},
      {R"({"x": {"outlineWidth": "wide"}})", "outlineWidth"},
      {R"({"x": {"radius": 3}})", "radius"},
      {R"({"x": {"gradient": "#FFFFFF"}})", "gradient"},
      {R"({"x": {"nativeSize": [1, 2, 3]}})", "nativeSize"},
      {R"({"x": {"layers": {"shape": "rect"}}})", "layers"},
      {R"({"x": {"label": 5}})", "label"},
  };
  const Look defaults;
  for (const Case& c : cases) {
    LogCapture log;
    ASSERT_TRUE(table.LoadJson(c.json, "case")) << c.json;
    // Exactly one: zero would mean a bad value passed silently, two that it was reported twice.
    EXPECT_EQ(log.Count(std::string("'x' field '") + c.field + "'"), 1) << c.json;
    const Look* x = table.Find("x");
    ASSERT_NE(x, nullptr) << c.json;
    EXPECT_EQ(x->shape, defaults.shape) << c.json;
    EXPECT_EQ(x->color, defaults.color) << c.json;
    EXPECT_FLOAT_EQ(x->radius, defaults.radius) << c.json;
    EXPECT_EQ(x->nativeSize, defaults.nativeSize) << c.json;
  }
}

TEST_F(LookTableTest, BrokenFileKeepsTheTableItHad) {
  ASSERT_TRUE(table.LoadJson(R"({"keep": {"shape": "circle"}})"));
  // Read after the good load, so the comparison below covers just the failed ones.
  uint64_t v = table.version();
  LogCapture log;
  // The second and third are valid JSON, but their top level is not an object; the last is empty
  // text. With the missing file below that makes 4 + 1 = 5 errors, one per failed load.
  for (const char* bad : {"{not json", "[1, 2]", "\"text\"", ""}) EXPECT_FALSE(table.LoadJson(bad)) << bad;
  EXPECT_FALSE(table.LoadFile("/nonexistent/dir/sprites.json"));
  EXPECT_EQ(log.CountLevel(Log::Level::Error), 5);
  EXPECT_TRUE(table.Has("keep"));
  EXPECT_EQ(table.version(), v);
  // A look that is not an object is skipped; the rest load.
  ASSERT_TRUE(table.LoadJson(R"({"bad": 3, "good": {}})"));
  EXPECT_FALSE(table.Has("bad"));
  EXPECT_TRUE(table.Has("good"));
  // A successful load replaces the table instead of merging into it.
  EXPECT_FALSE(table.Has("keep"));
}

TEST_F(LookTableTest, MissingNameLogsOncePerName) {
  LogCapture log;
  // True means this call logged. The second name shows that the memory is per name, not one flag
  // for the table.
  EXPECT_TRUE(table.ReportMissing("ghost"));
  EXPECT_FALSE(table.ReportMissing("ghost"));
  EXPECT_TRUE(table.ReportMissing("phantom"));
  EXPECT_EQ(log.Count("'ghost'"), 1);
  EXPECT_EQ(log.Count("'phantom'"), 1);
}

}  // namespace
}  // namespace platform
