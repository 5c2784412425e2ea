#include <gtest/gtest.h>

#include <string>

#include "minigames/scratch_card/Scratchers.h"
#include "platform/render/Bitmap.h"
#include "platform/render/TextureRegistry.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RawImage.h"
#include "tests/platform/ui/ui_fixture.h"
#include "tests/support/LogCapture.h"

namespace Plonq::test {
namespace {

using platform::Vec2;
using Mask = Scratchers::Mask;

// A 900x600 layer in the middle of a 1080x1920 canvas on the 540x960 screen: on screen it is 450x300
// with its lower-left corner at (45, 330), and the 8x mask is 450x300, one mask pixel per screen pixel.
class ScratchLayerTest : public platform::testing::UiTest {
 public:
  void SetUp() override {
    UiTest::SetUp();
    platform::RectTransform* rt = MakeRect(root(), "Scratchers", {0, 0}, {900, 600});
    cover = rt->gameObject().AddComponent<platform::RawImage>();
    layer = rt->gameObject().AddComponent<Scratchers>();
    layer->cover = cover;
    // A small round dab (radius 450 / 99 = 5 mask pixels), so single stamps can be told apart.
    layer->paintBrushMap = "";
    layer->paintBrushSize = 1;
    Step();
    layer->GetScratchersProgress(nullptr);
    layer->isCanScrapeCard = true;
  }

  static Vec2 MaskOf(Vec2 screen) { return {screen.x - 45, screen.y - 330}; }
  bool Scratched(Vec2 screen) const {
    const Vec2 m = MaskOf(screen);
    return layer->renderTexture().At(static_cast<int>(m.x), static_cast<int>(m.y)) != 0;
  }
  int ScratchedCount() const {
    int n = 0;
    for (uint8_t v : layer->renderTexture().red) n += v != 0;
    return n;
  }
  void Begin(Vec2 at) {
    platform::PointerEventData e;
    e.position = at;
    layer->OnBeginDrag(e);
  }
  void DragTo(Vec2 at) {
    platform::PointerEventData e;
    e.position = at;
    layer->OnDrag(e);
  }
  // Marks `n` of the measure's samples (every 10th column and row) as scratched, nothing else.
  void MarkSamples(int n) {
    Mask& m = layer->renderTexture();
    std::fill(m.red.begin(), m.red.end(), 0);
    for (int y = 0; y < m.height && n > 0; y += 10)
      for (int x = 0; x < m.width && n > 0; x += 10, --n) m.red[static_cast<size_t>(y) * m.width + x] = 255;
  }

  Scratchers* layer = nullptr;
  platform::RawImage* cover = nullptr;
};

TEST_F(ScratchLayerTest, TheMaskIsTheLayerOverTheRatioAndStartsEmpty) {
  const Mask& m = layer->renderTexture();
  EXPECT_EQ(m.width, 450);
  EXPECT_EQ(m.height, 300);
  EXPECT_EQ(ScratchedCount(), 0);
  EXPECT_EQ(layer->GetScratchersProgress(&m), 0.0f);
  EXPECT_GE(cover->textureId, 0) << "the cover draws the masked picture";

  struct Case {
    BrushResolutionRatio ratio;
    int width, height;
  };
  for (const Case c : {Case{BrushResolutionRatio::_1x, 56, 37}, Case{BrushResolutionRatio::_2x, 112, 75},
                       Case{BrushResolutionRatio::_4x, 225, 150}}) {
    layer->ratio = c.ratio;
    layer->GetScratchersProgress(nullptr);
    EXPECT_EQ(layer->renderTexture().width, c.width);
    EXPECT_EQ(layer->renderTexture().height, c.height);
  }
  // 16x would divide by zero: refused, logged, and the 8x mask is made instead.
  plonq::test::LogCapture errors{plonq::test::LogCapture::Level::Error};
  layer->ratio = BrushResolutionRatio::_16x;
  EXPECT_EQ(layer->GetScratchersProgress(nullptr), 0.0f);
  EXPECT_EQ(layer->renderTexture().width, 450);
  EXPECT_FALSE(errors.texts().empty());
}

TEST_F(ScratchLayerTest, AJumpStampsTheEndPointAndEveryTwentyPixelsFromTheLastPoint) {
  Begin({100, 480});
  DragTo({165, 480});
  for (float x : {120.0f, 140.0f, 160.0f, 165.0f}) EXPECT_TRUE(Scratched({x, 480})) << x;
  // Nothing at the start, nor between the stamps.
  for (float x : {100.0f, 110.0f, 130.0f, 150.0f, 172.0f}) EXPECT_FALSE(Scratched({x, 480})) << x;
  // The next move goes on from the end point.
  DragTo({165, 500});
  EXPECT_TRUE(Scratched({165, 500}));

  // The cover is uploaded in the frame after: clear over a stamp, opaque away from it.
  Step();
  auto bitmap = platform::TextureRegistry::Get(cover->textureId);
  ASSERT_TRUE(bitmap);
  const Vec2 stamp = MaskOf({140, 480}), away = MaskOf({300, 400});
  EXPECT_EQ(bitmap->GetPixel(static_cast<int>(stamp.x), static_cast<int>(stamp.y)).a, 0.0f);
  EXPECT_GT(bitmap->GetPixel(static_cast<int>(away.x), static_cast<int>(away.y)).a, 0.5f);
}

TEST_F(ScratchLayerTest, DragsOutsideTheRectOrWhileStrokesAreRefusedPaintNothing) {
  // Outside: left of, above and below the layer, and a jump that passes by it.
  Begin({10, 900});
  DragTo({20, 900});
  DragTo({530, 900});
  DragTo({530, 100});
  DragTo({200, 329});
  EXPECT_EQ(ScratchedCount(), 0);

  layer->isCanScrapeCard = false;
  Begin({200, 480});
  DragTo({300, 480});
  EXPECT_EQ(ScratchedCount(), 0);
  layer->time = 0.5f;
  DragTo({310, 480});
  EXPECT_EQ(layer->time, 0.5f) << "refused drags do not even count time";
}

TEST_F(ScratchLayerTest, ExactlyTheThresholdDoesNotFinishAndTheNextSampleDoes) {
  // 45 x 30 samples; 65 % of 1350 is 877.5: 877 is under it, 878 above.
  const Mask& m = layer->renderTexture();
  MarkSamples(877);
  EXPECT_LT(layer->GetScratchersProgress(&m), 0.65f);
  // A 200x100 mask has 200 samples, so 130 of them are exactly 0.65.
  Mask exact;
  exact.width = 200;
  exact.height = 100;
  exact.red.assign(200 * 100, 0);
  for (int i = 0, n = 0; n < 130; i += 10, ++n) {
    const int x = i % 200, y = (i / 200) * 10;
    exact.red[static_cast<size_t>(y) * 200 + x] = 1;
  }
  EXPECT_FLOAT_EQ(layer->GetScratchersProgress(&exact), 0.65f);

  layer->openPercentage = static_cast<float>(877) / 1350.0f;
  MarkSamples(877);
  // A measure is due: the drag is outside, so it paints nothing but still measures.
  layer->time = 0.2f;
  Begin({5, 5});
  DragTo({6, 5});
  EXPECT_EQ(layer->time, 0.0f) << "measured";
  EXPECT_FALSE(layer->isFinished) << "equal to the threshold is not above it";
  MarkSamples(878);
  layer->time = 0.2f;
  DragTo({7, 5});
  EXPECT_TRUE(layer->isFinished);
}

TEST_F(ScratchLayerTest, HidingFreesTheMaskAndShowingAgainGivesAUsableOne) {
  Begin({100, 480});
  DragTo({120, 480});
  ASSERT_GT(ScratchedCount(), 0);
  layer->gameObject().SetActive(false);
  EXPECT_FALSE(layer->hasMask());
  layer->gameObject().SetActive(true);
  ASSERT_TRUE(layer->hasMask());
  EXPECT_EQ(layer->renderTexture().width, 450);
  Begin({200, 480});
  DragTo({200, 481});
  EXPECT_TRUE(Scratched({200, 480}));
}

TEST(ScratchPixelAdaptation, EachScalerModeGivesItsFactor) {
  using S = Scratchers::ScalerSettings;
  const Vec2 screen{540, 960};
  struct Case {
    const char* name;
    S s;
    float dpi;
    float want;
  };
  auto make = [](S::ScaleMode mode, Vec2 reference, S::ScreenMatchMode match, float weight) {
    S s;
    s.uiScaleMode = mode;
    s.referenceResolution = reference;
    s.screenMatchMode = match;
    s.matchWidthOrHeight = weight;
    return s;
  };
  S constant;
  constant.uiScaleMode = S::ScaleMode::ConstantPixelSize;
  constant.scaleFactor = 1.5f;
  S inches;
  inches.uiScaleMode = S::ScaleMode::ConstantPhysicalSize;
  inches.physicalUnit = S::Unit::Inches;
  S cm = inches;
  cm.physicalUnit = S::Unit::Centimeters;
  S other;
  other.uiScaleMode = S::ScaleMode::Other;
  const Case cases[] = {
      {"constant pixel size", constant, 0, 1.5f},
      {"match width",
       make(S::ScaleMode::ScaleWithScreenSize, {1080, 1080}, S::ScreenMatchMode::MatchWidthOrHeight, 0), 0,
       0.5f},
      {"match height",
       make(S::ScaleMode::ScaleWithScreenSize, {1080, 1080}, S::ScreenMatchMode::MatchWidthOrHeight, 1), 0,
       960.0f / 1080},
      {"match halfway",
       make(S::ScaleMode::ScaleWithScreenSize, {1080, 1080}, S::ScreenMatchMode::MatchWidthOrHeight, 0.5f), 0,
       std::sqrt(0.5f * 960.0f / 1080)},
      {"expand", make(S::ScaleMode::ScaleWithScreenSize, {1080, 1080}, S::ScreenMatchMode::Expand, 0), 0,
       0.5f},
      {"shrink", make(S::ScaleMode::ScaleWithScreenSize, {1080, 1080}, S::ScreenMatchMode::Shrink, 0), 0,
       960.0f / 1080},
      {"other match", make(S::ScaleMode::ScaleWithScreenSize, {1080, 1080}, S::ScreenMatchMode::Other, 0), 0,
       1},
      {"inches at 160 dpi", inches, 160, 160},
      {"centimetres, no dpi: the fallback", cm, 0, 96 / 2.54f},
      {"other mode", other, 0, 1},
  };
  for (Case c : cases) EXPECT_NEAR(Scratchers::PixelAdaptation(c.s, screen, c.dpi), c.want, 1e-4) << c.name;

  // Physical sizes also rewrite the reference pixels per unit: points, 72 per inch.
  S points;
  points.uiScaleMode = S::ScaleMode::ConstantPhysicalSize;
  points.physicalUnit = S::Unit::Points;
  points.referencePixelsPerUnit = 100;
  points.defaultSpriteDPI = 96;
  EXPECT_NEAR(Scratchers::PixelAdaptation(points, screen, 0), 96.0f / 72, 1e-4);
  EXPECT_NEAR(points.referencePixelsPerUnit, 72 * 100 / 96.0f, 1e-3);
}

}  // namespace
}  // namespace Plonq::test
