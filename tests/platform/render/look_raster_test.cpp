/*
 * Checks how a Look becomes pixels, how large a texture is made for it, and how a quad is cut down
 * to a fill amount. Results are probed at chosen points or measured as areas instead of being
 * compared with stored pictures, so small changes along an edge do not matter. Two coordinate
 * senses meet here: image rows count down from the top, while probes and fill polygons live in a
 * unit square with y up. AlphaAt converts between them for the shape probes, and Area and Inside
 * judge the fill polygons.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/FillShape.h"
#include "platform/render/FrameDrawer.h"
#include "platform/render/LookRasterizer.h"
#include "render_test_util.h"

namespace platform {
namespace {
using test::ColorText;
using test::Near;

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// Sets only shape and colour, so a test that switches on one more feature sees that feature alone.
Look Shape(Look::Shape s) {
  Look l;
  l.shape = s;
  l.color = kRed;
  return l;
}

// Alpha at a point given as a share of the picture (0..1, y up).
float AlphaAt(const RgbaImage& img, float u, float v) {
  // The far edge would fall one past the end: u = 1 in a width of 40 gives 40, which is pulled
  // back to column 39. Likewise v = 0 lands on the bottom row.
  int x = std::min(img.width - 1, static_cast<int>(u * img.width));
  int y = std::min(img.height - 1, static_cast<int>((1 - v) * img.height));
  return img.At(x, y).a;
}

TEST(LookRasterizer, ShapesCoverWhereTheyShould) {
  struct Probe {
    float u, v;
    bool covered;
  };
  struct Case {
    Look::Shape shape;
    int w, h;
    std::vector<Probe> probes;
  };
  // Probes stay away from the edges, since an alpha between 0.1 and 0.9 fails either way. Circle
  // and Ellipse share a size to show the difference: in 80x40 a round circle spans columns 20 to
  // 60, so u = 0.1 (column 8) is empty, while the ellipse still covers u = 0.05 (column 4).
  const Case cases[] = {
      {Look::Shape::Rect, 40, 20, {{0.01f, 0.01f, true}, {0.99f, 0.99f, true}, {0.5f, 0.5f, true}}},
      {Look::Shape::RoundRect, 60, 60, {{0.01f, 0.01f, false}, {0.5f, 0.01f, true}, {0.01f, 0.5f, true}}},
      // A circle stays round in a wide quad.
      {Look::Shape::Circle,
       80,
       40,
       {{0.5f, 0.5f, true}, {0.1f, 0.5f, false}, {0.5f, 0.95f, true}, {0.02f, 0.02f, false}}},
      // An ellipse fills it.
      {Look::Shape::Ellipse, 80, 40, {{0.5f, 0.5f, true}, {0.05f, 0.5f, true}, {0.05f, 0.9f, false}}},
      {Look::Shape::Ring, 50, 50, {{0.5f, 0.5f, false}, {0.5f, 0.97f, true}, {0.03f, 0.03f, false}}},
      {Look::Shape::Triangle,
       50,
       50,
       {{0.5f, 0.9f, true}, {0.1f, 0.9f, false}, {0.5f, 0.05f, true}, {0.05f, 0.05f, true}}},
      {Look::Shape::Diamond,
       50,
       50,
       {{0.5f, 0.5f, true}, {0.1f, 0.1f, false}, {0.9f, 0.9f, false}, {0.5f, 0.95f, true}}},
      {Look::Shape::Star,
       60,
       60,
       {{0.5f, 0.5f, true}, {0.5f, 0.95f, true}, {0.5f, 0.08f, false}, {0.02f, 0.5f, false}}},
  };
  for (const Case& c : cases) {
    RgbaImage img = LookRasterizer::Rasterize(Shape(c.shape), c.w, c.h);
    ASSERT_EQ(img.width, c.w);
    ASSERT_EQ(img.height, c.h);
    for (const Probe& p : c.probes) {
      float a = AlphaAt(img, p.u, p.v);
      if (p.covered)
        EXPECT_GT(a, 0.9f) << "shape " << static_cast<int>(c.shape) << " at " << p.u << "," << p.v;
      else
        EXPECT_LT(a, 0.1f) << "shape " << static_cast<int>(c.shape) << " at " << p.u << "," << p.v;
    }
  }
}

TEST(LookRasterizer, EdgesAreAntialiased) {
  RgbaImage img = LookRasterizer::Rasterize(Shape(Look::Shape::Circle), 64, 64);
  int partial = 0;
  for (int i = 0; i < 64 * 64; ++i) {
    uint8_t a = img.pixels[i * 4 + 3];
    // Counts pixels that are neither nearly clear nor nearly solid. A hard-edged circle would give
    // 0, and a rim of about 201 pixels leaves plenty of room above the limit of 64.
    partial += a > 10 && a < 245 ? 1 : 0;
  }
  EXPECT_GT(partial, 64);  // about the circumference
}

TEST(LookRasterizer, OutlineGradientAndShine) {
  Look l = Shape(Look::Shape::Rect);
  l.outline = true;
  l.outlineColor = kBlue;
  // Relative to the shape, not in pixels: a tenth of a pixel could not turn column 1 fully blue.
  l.outlineWidth = 0.1f;
  RgbaImage img = LookRasterizer::Rasterize(l, 50, 50);
  EXPECT_TRUE(Near(img.At(1, 25), kBlue)) << ColorText(img.At(1, 25));
  EXPECT_TRUE(Near(img.At(25, 25), kRed)) << ColorText(img.At(25, 25));

  Look g = Shape(Look::Shape::Rect);
  g.gradient = true;
  g.gradientTop = kRed;
  g.gradientBottom = kBlue;
  img = LookRasterizer::Rasterize(g, 10, 100);
  // Row 0 is the top of the picture. The tolerance is needed because a pixel centre lies slightly
  // inside the end of the gradient.
  EXPECT_TRUE(Near(img.At(5, 0), kRed, 0.05f)) << ColorText(img.At(5, 0));
  EXPECT_TRUE(Near(img.At(5, 99), kBlue, 0.05f)) << ColorText(img.At(5, 99));
  EXPECT_TRUE(Near(img.At(5, 50), Color{0.5f, 0, 0.5f, 1}, 0.05f)) << ColorText(img.At(5, 50));

  Look s = Shape(Look::Shape::Circle);
  s.shine = 1;
  img = LookRasterizer::Rasterize(s, 100, 100);
  Color hi = img.At(34, 30);  // upper left
  // The base colour has no green, so green here can only come from the highlight. The probe at the
  // lower right must keep the plain red.
  EXPECT_GT(hi.g, 0.5f) << ColorText(hi);
  EXPECT_TRUE(Near(img.At(70, 75), kRed)) << ColorText(img.At(70, 75));
}

TEST(LookRasterizer, LayersAndLabelDrawOnTop) {
  Look l = Shape(Look::Shape::Rect);
  l.color = Color::black();
  Look::Layer layer;
  layer.look = Shape(Look::Shape::Rect);
  layer.look.color = kBlue;
  layer.scale = {0.5f, 0.5f};
  // The offset is measured from the centre with y up. At half scale the layer covers 0.5 to 1 both
  // ways, which is columns 20 to 39 and rows 0 to 19, so (30, 10) is inside it and (10, 30) is
  // not.
  layer.offset = {0.25f, 0.25f};  // the upper-right quarter
  l.layers.push_back(layer);
  RgbaImage img = LookRasterizer::Rasterize(l, 40, 40);
  EXPECT_TRUE(Near(img.At(30, 10), kBlue)) << ColorText(img.At(30, 10));
  EXPECT_TRUE(Near(img.At(10, 30), Color::black())) << ColorText(img.At(10, 30));

  Look label = Shape(Look::Shape::Rect);
  label.color = Color::black();
  label.label = "777";
  label.labelColor = Color{1, 1, 0, 1};
  img = LookRasterizer::Rasterize(label, 120, 60);
  int yellow = 0, yellowOutside = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // The tight tolerance leaves out glyph edges blended with black, so only solid glyph pixels
      // are counted.
      bool isYellow = Near(img.At(x, y), label.labelColor, 0.1f);
      yellow += isYellow;
      yellowOutside += isYellow && (x < 4 || x >= img.width - 4);
    }
  EXPECT_GT(yellow, 100);       // the glyphs are there
  EXPECT_EQ(yellowOutside, 0);  // and shrunk to fit the width
}

TEST(LookRasterizer, SizesAreClamped) {
  // Each side is clamped on its own, without regard for the aspect ratio.
  RgbaImage img = LookRasterizer::Rasterize(Shape(Look::Shape::Rect), 0, 100000);
  EXPECT_EQ(img.width, 1);
  EXPECT_EQ(img.height, LookRasterizer::kMaxSide);
}

TEST(FrameDrawer, SizeBucketsAreCloseAndFew) {
  std::vector<int> seen;
  for (float px = 1; px < 1000; px += 0.5f) {
    int b = FrameDrawer::SizeBucket(px);
    // Never drawn larger than rasterised, never shrunk by more than a fifth.
    EXPECT_GE(b, px) << px;
    // The extra 1 is for tiny sizes, where rounding up to a whole pixel alone exceeds a fifth: 1.5
    // needs at least 2, a third more.
    EXPECT_LE(b, px * 1.2f + 1) << px;
    if (seen.empty() || seen.back() != b) seen.push_back(b);
  }
  EXPECT_LT(seen.size(), 70u);  // a growing tween does not make a texture per frame
  EXPECT_EQ(FrameDrawer::SizeBucket(std::nanf("")), 1);
  EXPECT_EQ(FrameDrawer::SizeBucket(1e9f), LookRasterizer::kMaxSide);
}

TEST(FrameDrawer, RasterSizeKeepsTheAspect) {
  for (Vec2 s : {Vec2{100, 70}, Vec2{37, 300}, Vec2{500, 500}, Vec2{3, 1}}) {
    int w = 0, h = 0;
    FrameDrawer::RasterSize(s.x, s.y, w, h);
    // Whole pixels cannot hold every ratio. A width that is off by one shifts the result by 1 / h,
    // hence the second term.
    EXPECT_NEAR(static_cast<float>(w) / h, s.x / s.y, 0.02f * s.x / s.y + 1.0f / h) << s.x << "x" << s.y;
    EXPECT_GE(std::max(w, h), std::max(s.x, s.y) - 0.5f);
  }
  int w = 0, h = 0;
  FrameDrawer::RasterSize(0, 0, w, h);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
}

// Area of a polygon (shoelace) and a point test, in the unit square.
float Area(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % p.size()];
    // Positive when the points run counter-clockwise with y up, negative otherwise. The unit
    // square from (0,0) by way of (1,0) gives 0 + 1 + 1 + 0 = 2, halved to 1.
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}
// Sends a ray from q towards larger x and flips the answer at each edge it crosses. The first
// comparison passes only edges with ends on different sides of q.y, so the division never meets a
// horizontal edge. An empty polygon skips the loop and gives false.
bool Inside(const std::vector<Vec2>& p, Vec2 q) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    if ((p[i].y > q.y) != (p[j].y > q.y) &&
        q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
      in = !in;
  return in;
}

TEST(FillShape, AreaFollowsTheAmountCounterClockwise) {
  // Reused for all combinations, so Polygon has to replace the old points; leftovers would distort
  // the area.
  std::vector<Vec2> poly;
  for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90,
                       FillMethod::Radial180, FillMethod::Radial360})
    for (int origin = 0; origin < 4; ++origin)
      for (bool cw : {true, false})
        for (float amount : {0.1f, 0.25f, 0.5f, 0.8f, 0.99f}) {
          // The straight fills are tested with their two ends only, while the radial ones go
          // through four origins.
          if ((m == FillMethod::Horizontal || m == FillMethod::Vertical) && origin > 1) continue;
          ASSERT_TRUE(FillShape::Polygon(m, origin, amount, cw, poly));
          // Radial fills sweep an angle, not an area; the area still grows with it.
          float area = Area(poly);
          EXPECT_GT(area, 0) << "fan must wind counter-clockwise; method " << static_cast<int>(m);
          // Only these cases have an area equal to the amount. Radial90 at 0.25, for instance,
          // sweeps 22.5 degrees from a corner and covers a triangle of about 0.5 * 0.414 = 0.207.
          if (m == FillMethod::Horizontal || m == FillMethod::Vertical || amount == 0.5f ||
              (m == FillMethod::Radial360 && amount == 0.25f)) {
            EXPECT_NEAR(area, amount, 1e-3) << static_cast<int>(m) << " origin " << origin << " cw " << cw;
          }
        }
}

TEST(FillShape, FillsStartWhereTheOriginSays) {
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vec2 in, out;
  };
  // Each case pairs a point that must be filled with one that must not, mostly its mirror image.
  // Radial90 from origin 0 turns about the lower-left corner: at half, clockwise starts at the
  // left edge and keeps the part above the diagonal, where (0.3, 0.8) lies, and counter-clockwise
  // keeps the part below it.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, 0.3f, {0.1f, 0.5f}, {0.9f, 0.5f}},
      {FillMethod::Horizontal, 1, true, 0.3f, {0.9f, 0.5f}, {0.1f, 0.5f}},
      {FillMethod::Vertical, 0, true, 0.3f, {0.5f, 0.1f}, {0.5f, 0.9f}},
      {FillMethod::Vertical, 1, true, 0.3f, {0.5f, 0.9f}, {0.5f, 0.1f}},
      // A clock hand from the bottom: clockwise reaches the left first.
      {FillMethod::Radial360, 0, true, 0.25f, {0.2f, 0.2f}, {0.8f, 0.2f}},
      {FillMethod::Radial360, 0, false, 0.25f, {0.8f, 0.2f}, {0.2f, 0.2f}},
      {FillMethod::Radial360, 2, true, 0.25f, {0.8f, 0.8f}, {0.2f, 0.8f}},
      {FillMethod::Radial180, 0, true, 0.5f, {0.2f, 0.4f}, {0.8f, 0.4f}},
      {FillMethod::Radial90, 0, true, 0.5f, {0.3f, 0.8f}, {0.8f, 0.3f}},
      {FillMethod::Radial90, 0, false, 0.5f, {0.8f, 0.3f}, {0.3f, 0.8f}},
  };
  std::vector<Vec2> poly;
  for (const Case& c : cases) {
    ASSERT_TRUE(FillShape::Polygon(c.method, c.origin, c.amount, c.clockwise, poly));
    EXPECT_TRUE(Inside(poly, c.in)) << static_cast<int>(c.method) << " origin " << c.origin << " cw "
                                    << c.clockwise;
    EXPECT_FALSE(Inside(poly, c.out))
        << static_cast<int>(c.method) << " origin " << c.origin << " cw " << c.clockwise;
  }
}

TEST(FillShape, EmptyAndFull) {
  std::vector<Vec2> poly;
  // False means there is nothing to draw. Negative and NaN amounts count as empty too.
  EXPECT_FALSE(FillShape::Polygon(FillMethod::Radial360, 0, 0, true, poly));
  EXPECT_FALSE(FillShape::Polygon(FillMethod::Horizontal, 0, -1, true, poly));
  EXPECT_FALSE(FillShape::Polygon(FillMethod::Horizontal, 0, std::nanf(""), true, poly));
  // An amount above 1 is treated as full, and a full fill is the whole square even with an origin
  // outside 0 to 3.
  ASSERT_TRUE(FillShape::Polygon(FillMethod::Radial90, 7, 2, true, poly));
  EXPECT_NEAR(Area(poly), 1, 1e-6);
  ASSERT_TRUE(FillShape::Polygon(FillMethod::None, 0, 0.3f, true, poly));  // no fill: the whole quad
  EXPECT_NEAR(Area(poly), 1, 1e-6);
}

}  // namespace
}  // namespace platform
