/*
 * Draws a small scene without a window, saves it as a PNG, reads the file back and compares pixels
 * with expected colours. The fixture builds the scene and steps the engine once; a test then
 * changes components, or queues screen commands in a CmdDrawable, and calls Shot() to see the
 * result. A CmdDrawable is registered just while it lives, so it must still be in scope when the
 * shot is taken. Positions are logical points on a 540 x 960 screen with y up. The last test
 * covers the letterbox arithmetic alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameView.h"
#include "platform/render/LookTable.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMeasure.h"
#include "platform/render/TextureRegistry.h"
#include "platform/render/WorldText.h"
#include "render_test_util.h"

namespace platform {
namespace {
using test::CmdDrawable;
using test::ColorText;
using test::LogCapture;
using test::Near;
using test::Png;
using test::ScreenQuad;
using test::TempDir;

const Color kBackground{0.0625f, 0.125f, 0.25f, 1};  // #102040
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

// A camera off the origin, a red square, a green circle and a world text.
class NullRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LookTable::Instance().LoadFile(LookTable::DefaultPath());
    GameObject* camGo = engine.scene().CreateObject("Main Camera");
    camGo->setTag("MainCamera");
    // With x at 1 instead of 0, a renderer that ignored the camera position would put everything
    // 96 px off and fail the pixel checks.
    camGo->transform().setPosition({1, 0, -10});
    camera = camGo->AddComponent<Camera>();
    camera->backgroundColor = kBackground;

    GameObject* a = engine.scene().CreateObject("square");
    a->transform().setPosition({0, 2, 0});
    // The look itself is white, so the tint set next is the colour that reaches the screen.
    square = a->AddComponent<SpriteRenderer>("white");
    square->setColor(kRed);

    GameObject* b = engine.scene().CreateObject("circle");
    b->transform().setPosition({2, -2, 0});
    b->transform().setLocalScale({1.2f, 1.2f, 1});
    circle = b->AddComponent<SpriteRenderer>("circle_white");
    circle->setColor(kGreen);

    GameObject* t = engine.scene().CreateObject("text");
    t->transform().setPosition({1, -4, 0});
    text = t->AddComponent<WorldText>("PLONQ 777");
    text->setFontSize(0.5f);
    text->setBold(true);

    renderer = Renderer::CreateNull();
    ASSERT_TRUE(renderer->Open({}));
    engine.AddSystem(renderer.get());
    engine.Step(1.0 / 60);
  }
  // The engine was given a raw pointer, and the renderer member is destroyed before the engine
  // because it is declared after it. Removing the system here keeps the engine from holding a
  // dangling pointer.
  void TearDown() override { engine.RemoveSystem(renderer.get()); }

  // Logical screen point of a world point, through the camera.
  Vec2 Screen(Vec2 world) const { return camera->WorldToScreenPoint(world); }

  // Saves the current state under a fresh name and returns the path. The counter goes up before
  // the PLONQ_KEEP_SHOTS branch reads it, so temporary files start at shot0.png while kept ones
  // start at the test name followed by 1. A failed save is recorded, yet the path is still
  // returned; Png then reports ok() as false.
  std::string Shot() {
    std::string path = dir.File("shot" + std::to_string(shots++) + ".png");
    if (const char* keep = std::getenv("PLONQ_KEEP_SHOTS"))
      path = std::string(keep) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
             std::to_string(shots) + ".png";
    EXPECT_TRUE(renderer->SaveScreenshot(path));
    return path;
  }

  Engine engine;
  TempDir dir;
  std::unique_ptr<Renderer> renderer;
  Camera* camera = nullptr;
  SpriteRenderer* square = nullptr;
  SpriteRenderer* circle = nullptr;
  WorldText* text = nullptr;
  int shots = 0;
};

TEST_F(NullRendererTest, ScreenshotShowsTheSpritesWhereTheCameraPutsThem) {
  EXPECT_FALSE(renderer->windowed());
  Png png(Shot());
  ASSERT_TRUE(png.ok());
  // The image has the logical size, so AtLogical scales by 1 and one logical unit is one pixel.
  EXPECT_EQ(png.width(), 540);
  EXPECT_EQ(png.height(), 960);
  Vec2 sq = Screen({0, 2}), ci = Screen({2, -2});
  EXPECT_EQ(sq, (Vec2{174, 672}));  // (0 - 1) * 96 + 270, 2 * 96 + 480
  EXPECT_TRUE(Near(png.AtLogical(sq), kRed)) << ColorText(png.AtLogical(sq));
  EXPECT_TRUE(Near(png.AtLogical(ci), kGreen)) << ColorText(png.AtLogical(ci));
  // The square is 1 world unit = 96 px wide: its edges sit 48 px out.
  EXPECT_TRUE(Near(png.AtLogical(sq + Vec2{44, 44}), kRed));
  // The edge is at 48, so 44 above is just inside and 52 just outside; a size error of a few
  // pixels shows up.
  EXPECT_TRUE(Near(png.AtLogical(sq + Vec2{52, 0}), kBackground));
  // The circle's bounding-box corner is outside the circle.
  EXPECT_TRUE(Near(png.AtLogical(ci + Vec2{55, 55}), kBackground))
      << ColorText(png.AtLogical(ci + Vec2{55, 55}));
  // Unscaled, the circle would have a radius of 48 px, so green at 52 also proves that the 1.2
  // scale was applied.
  EXPECT_TRUE(Near(png.AtLogical(ci + Vec2{0, 52}), kGreen));  // radius 0.6 units = 57.6 px
  EXPECT_TRUE(Near(png.AtLogical({20, 20}), kBackground)) << ColorText(png.AtLogical({20, 20}));

  // The text lights pixels centred on its anchor, within its measured size
  // (0.5 world units = 48 px).
  Vec2 tc = Screen({1, -4});
  Vec2 size = TextMeasure::Measure("PLONQ 777", 48, true);
  int lit = 0, litLeft = 0, litOutside = 0;
  for (int y = -60; y <= 60; ++y)
    for (int x = -220; x <= 220; ++x) {
      Color c = png.AtLogical(tc + Vec2{static_cast<float>(x), static_cast<float>(y)});
      // All three channels must pass half, which rules out the dark background as well as pure red
      // or green.
      bool on = c.r > 0.5f && c.g > 0.5f && c.b > 0.5f;
      lit += on;
      litLeft += on && x < 0;
      // Two pixels of slack are allowed around the measured box on each side.
      litOutside += on && (std::abs(x) > size.x / 2 + 2 || std::abs(y) > size.y / 2 + 2);
    }
  EXPECT_GT(lit, 500);
  // Centred text has about half its pixels left of the anchor. The tolerance is a fifth of the
  // total: with 1000 lit, 300 to 700 pass.
  EXPECT_NEAR(litLeft, lit / 2, lit / 5);
  EXPECT_EQ(litOutside, 0);
}

TEST_F(NullRendererTest, SortingDecidesWhatIsOnTop) {
  // Put the circle over the square: same layer, higher order wins.
  circle->transform().setPosition({0, 2, 0});
  circle->setSortingOrder(1);
  {
    Png png(Shot());
    EXPECT_TRUE(Near(png.AtLogical(Screen({0, 2})), kGreen));
  }
  // A farther z draws first at equal order.
  circle->setSortingOrder(0);
  // The camera looks from z = -10, so the circle is now 11 away and the square 10. The nearer
  // square is drawn later and covers it.
  circle->transform().setPosition({0, 2, 1});
  {
    Png png(Shot());
    EXPECT_TRUE(Near(png.AtLogical(Screen({0, 2})), kRed));
  }
  // Screen commands go over the world whatever their order.
  CmdDrawable ui;
  ui.cmds.push_back(ScreenQuad(Screen({0, 2}), {20, 20}, kBlue));
  // Both this low order and the square's high layer below would put the quad underneath if screen
  // and world commands were sorted together.
  ui.cmds.back().sortingOrder = -100;
  square->setSortingLayer(50);
  Png png(Shot());
  EXPECT_TRUE(Near(png.AtLogical(Screen({0, 2})), kBlue));
}

TEST_F(NullRendererTest, CameraShakeMovesTheWorldNotTheScreen) {
  CmdDrawable ui;
  ui.cmds.push_back(ScreenQuad({500, 900}, {20, 20}, kBlue));
  Vec2 before = Screen({0, 2});
  camera->setShakeOffset({0.5f, 0});
  Png png(Shot());
  // The camera moves right by 0.5 units, or 48 px, so the world moves left: the square's centre
  // goes from x = 174 to 126.
  Vec2 shifted = before - Vec2{48, 0};
  // This point, x = 86, lies left of the old square (126 to 222) and inside the new one (78 to
  // 174). The next, x = 214, is the reverse, so the pair fails if the world stays put.
  EXPECT_TRUE(Near(png.AtLogical(shifted + Vec2{-40, 0}), kRed));
  EXPECT_TRUE(Near(png.AtLogical(before + Vec2{40, 0}), kBackground));
  EXPECT_TRUE(Near(png.AtLogical({500, 900}), kBlue));
}

TEST_F(NullRendererTest, TintFillClipAndRotation) {
  // Placed clear of the scene's sprites and text.
  CmdDrawable ui;
  // Half-transparent white over the background.
  ui.cmds.push_back(ScreenQuad({60, 60}, {40, 40}, {1, 1, 1, 0.5f}, "white"));
  // Left half only.
  DrawCmd fill = ScreenQuad({200, 200}, {100, 40}, kRed);
  fill.fill = FillMethod::Horizontal;
  fill.fillAmount = 0.5f;
  ui.cmds.push_back(fill);
  // A big quad clipped to a small window.
  DrawCmd clipped = ScreenQuad({450, 600}, {200, 200}, kGreen);
  clipped.hasClip = true;
  // The quad spans x 350 to 550 and y 500 to 700, the clip x 430 to 470 and y 580 to 620. The
  // probes at (400, 600) and (450, 650) are inside the quad but outside the clip.
  clipped.clip = Rect{430, 580, 40, 40};
  ui.cmds.push_back(clipped);
  // A horizontal bar turned upright.
  DrawCmd bar = ScreenQuad({100, 480}, {200, 16}, kBlue, "white");
  // Rotation is in degrees about the centre. The bar then covers y 380 to 580 and x 92 to 108, so
  // (100, 570) is blue only if it turned, and (180, 480) only if it did not.
  bar.rotation = 90;
  ui.cmds.push_back(bar);
  // A pie from the bottom, clockwise, a quarter: the lower-left quadrant.
  DrawCmd pie = ScreenQuad({450, 800}, {100, 100}, kRed, "white");
  pie.fill = FillMethod::Radial360;
  pie.fillAmount = 0.25f;
  ui.cmds.push_back(pie);

  Png png(Shot());
  Color half = png.AtLogical({60, 60});
  // Halfway from the background to white is about (0.53, 0.56, 0.63).
  EXPECT_TRUE(Near(half, Color::Lerp(kBackground, Color::white(), 0.5f), 0.03f)) << ColorText(half);
  EXPECT_TRUE(Near(png.AtLogical({170, 200}), kRed));
  EXPECT_TRUE(Near(png.AtLogical({230, 200}), kBackground));
  EXPECT_TRUE(Near(png.AtLogical({450, 600}), kGreen));
  EXPECT_TRUE(Near(png.AtLogical({400, 600}), kBackground));
  EXPECT_TRUE(Near(png.AtLogical({450, 650}), kBackground));
  EXPECT_TRUE(Near(png.AtLogical({100, 570}), kBlue));
  EXPECT_TRUE(Near(png.AtLogical({180, 480}), kBackground));
  EXPECT_TRUE(Near(png.AtLogical({425, 775}), kRed));
  EXPECT_TRUE(Near(png.AtLogical({475, 775}), kBackground));
  EXPECT_TRUE(Near(png.AtLogical({425, 825}), kBackground));
}

TEST_F(NullRendererTest, BitmapsShowTheirPixelsAndFollowChanges) {
  auto bmp = std::make_shared<Bitmap>(4, 4, Color{0.5f, 0.5f, 0.5f, 1});
  for (int x = 0; x < 4; ++x) {
    bmp->SetPixel(x, 0, kRed);   // bottom row
    bmp->SetPixel(x, 3, kBlue);  // top row
  }
  int id = TextureRegistry::Register(bmp);
  CmdDrawable ui;
  DrawCmd cmd = ScreenQuad({270, 480}, {200, 200}, Color::white());
  cmd.textureId = id;
  ui.cmds.push_back(cmd);
  {
    Png png(Shot());
    // The quad covers y 380 to 580, so each of the four bitmap rows is 50 px tall. The probes at
    // 390 and 570 fall in the bottom and top rows.
    EXPECT_TRUE(Near(png.AtLogical({270, 390}), kRed, 0.1f)) << ColorText(png.AtLogical({270, 390}));
    EXPECT_TRUE(Near(png.AtLogical({270, 570}), kBlue, 0.1f)) << ColorText(png.AtLogical({270, 570}));
  }
  // Scratching the layer shows what is behind it on the next frame.
  bmp->EraseCircle({2, 2}, 10);
  {
    // A radius of 10 covers the whole 4 x 4 bitmap, and the id was not registered again: the
    // renderer has to notice the changed pixels by itself.
    Png png(Shot());
    EXPECT_TRUE(Near(png.AtLogical({270, 480}), kBackground)) << ColorText(png.AtLogical({270, 480}));
  }
  // The command still carries the id, so the shots below draw a texture that is no longer
  // registered.
  TextureRegistry::Unregister(id);
  LogCapture log;
  Png png(Shot());  // gone: a placeholder and one warning
  Png again(Shot());
  EXPECT_EQ(log.Count("texture " + std::to_string(id)), 1);
}

TEST_F(NullRendererTest, TexturesMapTheRightWayRound) {
  const Color kYellow{1, 1, 0, 1};
  // Quadrants of colour. (Texel-sized bitmaps are off the point: the software
  // renderer rounds texture coordinates to whole texels.)
  auto bmp = std::make_shared<Bitmap>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      bmp->SetPixel(x, y, y < 32 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kYellow));
  int id = TextureRegistry::Register(bmp);
  const Color none = kBackground;
  struct Case {
    const char* what;
    bool flipX, flipY;
    float rotation;
    FillMethod fill;
    int origin;
    float amount;
    Color lowerLeft, lowerRight, upperLeft, upperRight;
  };
  // Colours are listed as seen on screen. Turning is counter-clockwise: at 90 degrees the bitmap's
  // upper-left blue lands at the lower left. Origin 1 means the right for a horizontal fill and
  // the top for a vertical one. The fill is cut in the quad's own frame before the turn, as the
  // last case shows.
  const Case cases[] = {
      {"plain", false, false, 0, FillMethod::None, 0, 1, kRed, kGreen, kBlue, kYellow},
      {"flipX", true, false, 0, FillMethod::None, 0, 1, kGreen, kRed, kYellow, kBlue},
      {"flipY", false, true, 0, FillMethod::None, 0, 1, kBlue, kYellow, kRed, kGreen},
      {"turned 90", false, false, 90, FillMethod::None, 0, 1, kBlue, kRed, kYellow, kGreen},
      {"turned 180", false, false, 180, FillMethod::None, 0, 1, kYellow, kBlue, kGreen, kRed},
      {"right half", false, false, 0, FillMethod::Horizontal, 1, 0.5f, none, kGreen, none, kYellow},
      {"top half flipped", true, false, 0, FillMethod::Vertical, 1, 0.5f, none, none, kYellow, kBlue},
      {"half pie from the bottom", false, false, 0, FillMethod::Radial180, 0, 0.5f, kRed, none, kBlue, none},
      {"three-quarter clock", false, false, 0, FillMethod::Radial360, 0, 0.75f, kRed, none, kBlue, kYellow},
      // The left half, turned a quarter counter-clockwise, lies along the bottom.
      {"turned half fill", false, false, 90, FillMethod::Horizontal, 0, 0.5f, kBlue, kRed, none, none},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so the previous case's quad is unregistered and cannot show through
    // where nothing should be drawn.
    CmdDrawable ui;
    DrawCmd cmd = ScreenQuad({270, 480}, {200, 200}, Color::white());
    cmd.textureId = id;
    cmd.flipX = c.flipX;
    cmd.flipY = c.flipY;
    cmd.rotation = c.rotation;
    cmd.fill = c.fill;
    cmd.fillOrigin = c.origin;
    cmd.fillAmount = c.amount;
    ui.cmds.push_back(cmd);
    Png png(Shot());
    // Each probe is 50 px from the centre on both axes, the middle of its quadrant. The order must
    // match that of the want array below.
    const Vec2 probes[4] = {{220, 430}, {320, 430}, {220, 530}, {320, 530}};
    const Color want[4] = {c.lowerLeft, c.lowerRight, c.upperLeft, c.upperRight};
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(Near(png.AtLogical(probes[i]), want[i], 0.08f))
          << c.what << " corner " << i << ": " << ColorText(png.AtLogical(probes[i]));
  }
  TextureRegistry::Unregister(id);
}

TEST_F(NullRendererTest, TextSitsWhereItsAnchorSays) {
  // A 300x150 box in the empty upper right; where do the lit pixels gather?
  const Rect box{220, 760, 300, 150};
  struct Case {
    TextAnchor anchor;
    int column, row;  // thirds of the box: 0 left / bottom .. 2 right / top
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 2},  {TextAnchor::UpperCenter, 1, 2},  {TextAnchor::UpperRight, 2, 2},
      {TextAnchor::MiddleLeft, 0, 1}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
      {TextAnchor::LowerLeft, 0, 0},  {TextAnchor::LowerCenter, 1, 0},  {TextAnchor::LowerRight, 2, 0},
  };
  for (const Case& c : cases) {
    CmdDrawable ui;
    DrawCmd t = ScreenQuad(box.center(), {box.width, box.height}, Color::white());
    t.text = "Ab";
    t.fontSize = 30;
    t.align = c.anchor;
    ui.cmds.push_back(t);
    Png png(Shot());
    float sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < box.height; ++y)
      for (int x = 0; x < box.width; ++x) {
        // The half steps sample pixel centres. Since y is flipped and then truncated, y = 760
        // would read image row 200, just below the box, while 760.5 reads row 199.
        Color px = png.AtLogical({box.x + x + 0.5f, box.y + y + 0.5f});
        if (px.r > 0.6f && px.g > 0.6f) {
          sx += x;
          sy += y;
          ++n;
        }
      }
    // Stops the test before the divisions by n below if too little text was found.
    ASSERT_GT(n, 50) << static_cast<int>(c.anchor);
    // The mean position divided by a third of the box, cut to a whole number, names the third: a
    // mean x of 150 gives 150 / 100 = 1, the middle column.
    EXPECT_EQ(static_cast<int>(sx / n / (box.width / 3)), c.column) << static_cast<int>(c.anchor);
    EXPECT_EQ(static_cast<int>(sy / n / (box.height / 3)), c.row) << static_cast<int>(c.anchor);
  }
}

TEST_F(NullRendererTest, MissingLookIsMagentaAndLogsOnce) {
  CmdDrawable ui;
  ui.cmds.push_back(ScreenQuad({270, 150}, {100, 100}, Color::white(), "no_such_look"));
  LogCapture log;
  Png png(Shot());
  Png again(Shot());
  // Two shots, one message: the missing name is not reported again on the second frame.
  EXPECT_EQ(log.Count("no_such_look"), 1);
  Color edge = png.AtLogical({222, 150});
  EXPECT_TRUE(Near(edge, Color{1, 0, 1, 1}, 0.1f)) << ColorText(edge);
}

TEST_F(NullRendererTest, UnwritablePathFailsWithALog) {
  LogCapture log;
  EXPECT_FALSE(renderer->SaveScreenshot("/nonexistent/dir/shot.png"));
  EXPECT_EQ(log.CountLevel(Log::Level::Error), 1);
}

TEST(FrameView, LetterboxMapsBothWays) {
  FrameView v = FrameView::Letterbox(1080, 1000);  // wider than 9:16: bars left and right
  // The smaller of 1080 / 540 = 2 and 1000 / 960 = 1.042 wins, so the whole screen fits. The width
  // used is 562.5, leaving bars of 258.75 on either side.
  EXPECT_NEAR(v.scale, 1000.0f / 960.0f, 1e-5);
  EXPECT_NEAR(v.offsetY, 0, 1e-4);
  EXPECT_NEAR(v.offsetX, (1080 - 540 * v.scale) / 2, 1e-3);
  // Logical lower-left is the frame's bottom-left pixel corner.
  Vec2 ll = v.LogicalToPixel({0, 0});
  EXPECT_NEAR(ll.x, v.offsetX, 1e-3);
  // Pixel y runs down and logical y runs up, so logical 0 is at the full frame height.
  EXPECT_NEAR(ll.y, 1000, 1e-3);
  for (Vec2 p : {Vec2{0, 0}, Vec2{540, 960}, Vec2{123.5f, 777}}) {
    Vec2 back = v.PixelToLogical(v.LogicalToPixel(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
  FrameView tall = FrameView::Letterbox(540, 2000);  // bars above and below
  EXPECT_FLOAT_EQ(tall.scale, 1.0f);
  // The width limits the scale to 1, and the spare height is split evenly: (2000 - 960) / 2 = 520.
  EXPECT_FLOAT_EQ(tall.offsetY, 520);
}

}  // namespace
}  // namespace platform
