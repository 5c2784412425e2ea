/*
 * Checks two display effects: a text outline built from eight child copies, and a grey look for UI
 * images that can be undone. The outline tests step the engine so that the copies are made and
 * refreshed, then compare their text, colour, pixel offset and place in the draw list. The grey
 * tests collect draw commands around SetUIGray and Recovery and read the pixels of the texture
 * drawn. The outline's screen size and the grey material are reached through static calls, so they
 * are shared beyond a single object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "helpers/display/M_GrayMaterial.h"
#include "helpers/display/M_ImageGray.h"
#include "helpers/display/M_ImageGrayCopy.h"
#include "helpers/display/M_TextOutline.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/TextureRegistry.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "test_assets.h"

namespace {

using platform::Vec2;
using Plonq::M_ImageGray;
using Plonq::M_TextOutline;

class TextOutlineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* cam = engine.scene().CreateObject("Main Camera");
    // Offsets are measured in screen pixels, so the scene needs a camera before the label is
    // outlined.
    cam->setTag("MainCamera");
    camera = cam->AddComponent<platform::Camera>();
    auto* go = engine.scene().CreateObject("label");
    go->transform().setPosition({1, 2, 0});
    text = go->AddComponent<platform::WorldText>("+50");
    // Half alpha and a sorting order of 4 make it visible whether the copies take these values
    // from the text.
    text->setColor({1, 0.8f, 0, 0.5f});
    text->setSortingOrder(4);
    outline = go->AddComponent<M_TextOutline>();
  }
  // The screen size is static and would outlast the test, so it is put back to 540 by 960 for the
  // tests that follow.
  void TearDown() override { M_TextOutline::SetScreenPixels({540, 960}); }

  std::vector<platform::WorldText*> Copies() {
    std::vector<platform::WorldText*> out;
    // Child order is kept, so index i here is the copy for direction i. A child without a text
    // would give a null entry.
    for (auto* t : text->transform().children())
      out.push_back(t->gameObject().GetComponent<platform::WorldText>());
    return out;
  }
  // Screen-pixel offset of a copy from the text.
  Vec2 Offset(platform::WorldText* copy) {
    // Subtracting two projected points removes the label's own position and leaves the offset in
    // pixels.
    return camera->WorldToScreenPoint(copy->transform().position().xy()) -
           camera->WorldToScreenPoint(text->transform().position().xy());
  }

  platform::Engine engine;
  platform::Camera* camera = nullptr;
  platform::WorldText* text = nullptr;
  M_TextOutline* outline = nullptr;
};

TEST_F(TextOutlineTest, MakesEightCopiesThatFollowTheTextWithSquaredAlpha) {
  // One step is enough for the outline to make its copies and fill them in.
  engine.Step(1.0 / 60);
  auto copies = Copies();
  ASSERT_EQ(copies.size(), 8u);
  for (auto* c : copies) {
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject().name(), "outline");
    EXPECT_EQ(c->text(), "+50");
    // The text's alpha of 0.5 is squared: 0.5 * 0.5 = 0.25. Red is 0 although the text's is 1, so
    // the colour itself is not copied.
    EXPECT_FLOAT_EQ(c->color().a, 0.25f);
    EXPECT_FLOAT_EQ(c->color().r, 0);
    EXPECT_EQ(c->sortingOrder(), 4);
  }
  text->setText("+60");
  text->setColor({1, 1, 1, 1});
  engine.Step(1.0 / 60);
  // The pointers taken before the second step are used again: the copies are updated in place, not
  // made anew.
  EXPECT_EQ(copies[3]->text(), "+60");
  EXPECT_FLOAT_EQ(copies[3]->color().a, 1);
}

TEST_F(TextOutlineTest, CopiesSitInTheEightDirectionsAtTheResolutionDistance) {
  struct Case {
    Vec2 screen;
    bool dependant;
    float expected;
  };
  // With a base of 1.5 pixels, the 1080 by 1920 screen doubles the distance to 3 when the outline
  // depends on resolution. The 720 by 1024 screen keeps 1.5, and so does the large screen once the
  // dependence is off.
  outline->pixelSize = 1.5f;
  for (Case c :
       {Case{{1080, 1920}, true, 3.0f}, Case{{720, 1024}, true, 1.5f}, Case{{1080, 1920}, false, 1.5f}}) {
    M_TextOutline::SetScreenPixels(c.screen);
    outline->resolutionDependant = c.dependant;
    engine.Step(1.0 / 60);
    auto copies = Copies();
    ASSERT_EQ(copies.size(), 8u);
    // Diagonals are not shortened to unit length: at distance 3, copy 1 sits at (3, 3), farther
    // out than copy 0 at (0, 3).
    const Vec2 expected[8] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    for (int i = 0; i < 8; ++i) {
      Vec2 off = Offset(copies[i]);
      EXPECT_NEAR(off.x, expected[i].x * c.expected, 1e-3) << i;
      EXPECT_NEAR(off.y, expected[i].y * c.expected, 1e-3) << i;
    }
  }
  // A negative index does not wrap round to copy 7, whose x would be -1.
  EXPECT_EQ(M_TextOutline::Direction(-1).x, 0);
  EXPECT_EQ(M_TextOutline::Direction(10).x, 1);  // wraps to copy 2
}

TEST_F(TextOutlineTest, CopiesDrawBehindTheText) {
  engine.Step(1.0 / 60);
  platform::DrawList list;
  // Later commands draw over earlier ones, so the position in this list decides what is in front.
  platform::DrawRegistry::Collect(list);
  int textIndex = -1, lastCopy = -1, i = 0;
  for (const auto& cmd : list.commands()) {
    if (cmd.text == "+50") {
      // The copies carry the same string as the text, so alpha tells them apart: 0.5 for the text
      // and 0.25 for a copy, with 0.4 between them.
      if (cmd.color.a > 0.4f)
        textIndex = i;
      else
        lastCopy = i;
    }
    ++i;
  }
  ASSERT_GE(textIndex, 0);
  ASSERT_GE(lastCopy, 0);
  // Comparing the last copy with the text covers all the copies at once. They share the text's
  // sorting order, so that value alone does not put them behind.
  EXPECT_LT(lastCopy, textIndex);
}

TEST_F(TextOutlineTest, WithoutATextNothingIsMade) {
  auto* bare = engine.scene().CreateObject("bare");
  bare->AddComponent<M_TextOutline>();
  engine.Step(1.0 / 60);
  EXPECT_EQ(bare->transform().childCount(), 0);
}

class ImageGrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The assets are set up before the sprite is named, since the grey copy is made from the
    // sprite's pixels.
    helpers_test::UseRepoAssets();
    engine.scene().CreateObject("EventSystem")->AddComponent<platform::EventSystem>();
    auto* c = engine.scene().CreateObject("Canvas");
    c->AddComponent<platform::Canvas>();
    c->AddComponent<platform::CanvasScaler>();
    auto* go = engine.scene().CreateObject("button", &c->transform());
    auto* rt = go->AddComponent<platform::RectTransform>();
    rt->setSizeDelta({360, 120});
    image = go->AddComponent<platform::Image>();
    image->setSprite("button_green");
    // Steps once so that the canvas and its children are set up before a test draws or presses.
    engine.Step(1.0 / 60);
  }

  std::vector<platform::DrawCmd> Draws() {
    platform::DrawList list;
    platform::DrawRegistry::Collect(list);
    std::vector<platform::DrawCmd> out;
    // World-space commands are left out, so the counts in the tests cover the UI alone.
    for (auto& cmd : list.commands())
      if (cmd.space == platform::DrawSpace::Screen) out.push_back(cmd);
    return out;
  }

  platform::Engine engine;
  platform::Image* image = nullptr;
};

TEST_F(ImageGrayTest, GreyedImageDrawsAGreyCopyOfItsLookAndRecoveryRestoresIt) {
  image->setColor({1, 0, 0, 0.8f});
  M_ImageGray::SetUIGray(image);
  // No step is needed after greying: the next collected draw already shows it. A count of one
  // means the grey copy takes the image's place and is not drawn on top of it.
  auto draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  // The grey version is drawn from a registered texture by its id, not by the name of a look.
  EXPECT_TRUE(draws[0].look.empty());
  ASSERT_GE(draws[0].textureId, 0);
  // The image's red colour turns grey with its alpha kept.
  EXPECT_FLOAT_EQ(draws[0].color.r, draws[0].color.g);
  EXPECT_FLOAT_EQ(draws[0].color.g, draws[0].color.b);
  EXPECT_FLOAT_EQ(draws[0].color.a, 0.8f);

  auto bitmap = platform::TextureRegistry::Get(draws[0].textureId);
  ASSERT_NE(bitmap, nullptr);
  int opaque = 0;
  for (int y = 0; y < bitmap->height(); ++y)
    for (int x = 0; x < bitmap->width(); ++x) {
      auto px = bitmap->GetPixel(x, y);
      // Fully transparent pixels are skipped, as their colour does not show.
      if (px.a <= 0) continue;
      ++opaque;
      ASSERT_NEAR(px.r, px.g, 1.0 / 255) << x << "," << y;
      ASSERT_NEAR(px.g, px.b, 1.0 / 255) << x << "," << y;
    }
  // Without this, a blank bitmap would pass the loop above, because it would have no pixels to
  // compare.
  EXPECT_GT(opaque, bitmap->width() * bitmap->height() / 2);

  M_ImageGray::Recovery(image);
  // The step gives the engine a frame to finish the recovery before the copy component is expected
  // to be gone.
  engine.Step(1.0 / 60);
  draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].look, "button_green");
  EXPECT_LT(draws[0].textureId, 0);
  EXPECT_EQ(image->gameObject().GetComponent<Plonq::M_ImageGrayCopy>(), nullptr);
}

TEST_F(ImageGrayTest, GreyingTwiceMakesOneMaterialAndOneCopy) {
  M_ImageGray::SetUIGray(image);
  Plonq::M_GrayMaterial* material = M_ImageGray::grayMat();
  ASSERT_NE(material, nullptr);
  // Drawing once before counting makes sure the texture from the first greying is included, so an
  // increase later would mean a second one.
  Draws();
  const size_t textures = platform::TextureRegistry::count();
  M_ImageGray::SetUIGray(image);
  Draws();
  EXPECT_EQ(M_ImageGray::grayMat(), material);
  EXPECT_EQ(image->gameObject().GetComponents<Plonq::M_ImageGrayCopy>().size(), 1u);
  EXPECT_EQ(platform::TextureRegistry::count(), textures);
  EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(ImageGrayTest, AGreyedButtonStillTakesPresses) {
  auto* button = image->gameObject().AddComponent<platform::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  M_ImageGray::SetUIGray(image);
  // The middle of the 540 by 960 screen, where the button lies because it was given no position.
  const Vec2 centre{270, 480};
  engine.PushPointer({platform::PointerEvent::Type::Down, centre, 0});
  engine.Step(1.0 / 60);
  // Press and release go in separate steps, and the pair must count as one click even though the
  // grey copy is drawn in the button's place.
  engine.PushPointer({platform::PointerEvent::Type::Up, centre, 0});
  engine.Step(1.0 / 60);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ImageGrayTest, AHiddenImageStaysHiddenWhenGreyedAndAfter) {
  image->setEnabled(false);
  M_ImageGray::SetUIGray(image);
  EXPECT_TRUE(Draws().empty());
  // Recovery must put back the state found when greying began, which was disabled, and not simply
  // switch the image on.
  M_ImageGray::Recovery(image);
  engine.Step(1.0 / 60);
  EXPECT_TRUE(Draws().empty());
  EXPECT_FALSE(image->enabled());
}

TEST(GrayMaterialTest, GrayKeepsAlphaAndWeighsChannels) {
  auto g = Plonq::M_GrayMaterial::Gray({1, 1, 1, 0.5f});
  // White stays white, so the channel weights add up to 1.
  EXPECT_NEAR(g.r, 1, 1e-6);
  EXPECT_FLOAT_EQ(g.a, 0.5f);
  auto green = Plonq::M_GrayMaterial::Gray({0, 1, 0, 1});
  auto blue = Plonq::M_GrayMaterial::Gray({0, 0, 1, 1});
  EXPECT_GT(green.r, blue.r);  // green reads brighter than blue
}

}  // namespace
