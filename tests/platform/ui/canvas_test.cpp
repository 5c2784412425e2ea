/*
 * Builds small canvases and checks the draw commands that come out of them: their order, place,
 * colour, clip, fill and text. Each test sets up a few objects, collects the commands through
 * Draws, and looks one up by its look name or compares the whole order. The figures assume a
 * screen whose centre is at (270, 480), a canvas scale of 0.5 and y growing upwards, so 100 canvas
 * units are 50 pixels. Several tests change one object and collect again, which shows that the
 * commands follow the current state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/LookTable.h"
#include "platform/render/TextMeasure.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "ui_fixture.h"

using namespace platform;

namespace {

using platform::testing::UiTest;

class CanvasTest : public UiTest {
 protected:
  // The looks of the screen commands in draw order.
  std::vector<std::string> DrawnLooks() {
    std::vector<std::string> out;
    for (auto& c : Draws()) out.push_back(c.look);
    return out;
  }
  // Collects the commands afresh on every call and returns the first match, or null when that look
  // was not drawn. The pointer leads into draws_, so the next Find makes it invalid: finish with
  // one result before asking for another.
  const DrawCmd* Find(const std::string& look) {
    draws_ = Draws();
    for (auto& c : draws_)
      if (c.look == look) return &c;
    return nullptr;
  }
  // A member, not a local, so that the pointer returned by Find stays valid after the call.
  std::vector<DrawCmd> draws_;
};

TEST_F(CanvasTest, DrawsInHierarchyOrderAndCanvasesBySortingOrder) {
  // Parents come before their children and siblings follow in list order, which puts a1 between a
  // and b.
  Image* a = MakeImage(root(), "a", {}, {100, 100});
  a->setSprite("a");
  Image* a1 = MakeImage(a->transform(), "a1", {}, {50, 50});
  a1->setSprite("a1");
  MakeImage(root(), "b", {}, {100, 100})->setSprite("b");
  // A canvas made later but ordered lower draws first.
  Canvas* under = MakeCanvas("under", -5);
  MakeImage(under->transform(), "u", {}, {100, 100})->setSprite("u");
  Canvas* over = MakeCanvas("over", 10);
  MakeImage(over->transform(), "o", {}, {100, 100})->setSprite("o");
  EXPECT_EQ(DrawnLooks(), (std::vector<std::string>{"u", "a", "a1", "b", "o"}));

  // Sibling order changes draw order; inactive objects and disabled graphics are skipped.
  a->transform().SetAsLastSibling();
  EXPECT_EQ(DrawnLooks(), (std::vector<std::string>{"u", "b", "a", "a1", "o"}));
  // Disabling the graphic hides a1 alone, while switching the object off takes the whole canvas
  // out.
  a1->setEnabled(false);
  over->gameObject().SetActive(false);
  EXPECT_EQ(DrawnLooks(), (std::vector<std::string>{"u", "b", "a"}));
}

TEST_F(CanvasTest, NestedCanvasDrawsWithItsParentUnlessItOverridesSorting) {
  MakeImage(root(), "first", {}, {10, 10})->setSprite("first");
  RectTransform* nested = MakeRect(root(), "nested", {}, {100, 100});
  // Without overrideSorting the nested canvas keeps its place among its siblings; with it, the
  // canvas is sorted on its own and 3 puts it after the root canvas.
  Canvas* inner = nested->gameObject().AddComponent<Canvas>();
  MakeImage(nested->transform(), "inside", {}, {10, 10})->setSprite("inside");
  MakeImage(root(), "last", {}, {10, 10})->setSprite("last");
  EXPECT_EQ(DrawnLooks(), (std::vector<std::string>{"first", "inside", "last"}));

  inner->overrideSorting = true;
  inner->sortingOrder = 3;
  EXPECT_EQ(DrawnLooks(), (std::vector<std::string>{"first", "last", "inside"}));
  const DrawCmd* c = Find("inside");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->sortingOrder, 3);
}

TEST_F(CanvasTest, CommandsCoverTheRectInScreenPixels) {
  Image* img = MakeImage(root(), "img", {100, -200}, {300, 100});
  img->setSprite("box");
  img->setColor({1, 0, 0, 0.8f});
  img->transform().setLocalRotation(30);
  const DrawCmd* c = Find("box");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->space, DrawSpace::Screen);
  // 270 + 100 * 0.5 = 320 and 480 - 200 * 0.5 = 380.
  EXPECT_NEAR(c->center.x, 320, 1e-3);
  EXPECT_NEAR(c->center.y, 380, 1e-3);
  // Size is that of the unturned rect; the 30 degrees travel separately in rotation.
  EXPECT_NEAR(c->size.x, 150, 1e-3);
  EXPECT_NEAR(c->size.y, 50, 1e-3);
  EXPECT_NEAR(c->rotation, 30, 1e-4);
  EXPECT_EQ(c->color, (Color{1, 0, 0, 0.8f}));
}

TEST_F(CanvasTest, CanvasGroupAlphaMultipliesDownTheTree) {
  struct Case {
    float outer, inner;
    bool innerIgnoresParents;
    float imageAlpha, expected;
  };
  // Expected alpha is outer x inner x image: 0.5 x 0.5 x 0.5 = 0.125 in the fourth row. In the
  // fifth the inner group ignores its parents, so 0.2 drops out and 0.5 remains.
  const Case cases[] = {
      {1.0f, 1.0f, false, 1.0f, 1.0f},   {0.5f, 1.0f, false, 1.0f, 0.5f}, {0.5f, 0.5f, false, 1.0f, 0.25f},
      {0.5f, 0.5f, false, 0.5f, 0.125f}, {0.2f, 0.5f, true, 1.0f, 0.5f},  {0.0f, 1.0f, false, 1.0f, 0.0f},
  };
  RectTransform* outer = MakeRect(root(), "outer", {}, {400, 400});
  auto* og = outer->gameObject().AddComponent<CanvasGroup>();
  RectTransform* inner = MakeRect(outer->transform(), "inner", {}, {200, 200});
  auto* ig = inner->gameObject().AddComponent<CanvasGroup>();
  Image* img = MakeImage(inner->transform(), "img", {}, {100, 100});
  img->setSprite("faded");
  for (const Case& c : cases) {
    og->setAlpha(c.outer);
    ig->setAlpha(c.inner);
    ig->ignoreParentGroups = c.innerIgnoresParents;
    img->setColor({1, 1, 1, c.imageAlpha});
    const DrawCmd* cmd = Find("faded");
    if (c.expected == 0) {
      EXPECT_EQ(cmd, nullptr) << "a fully transparent graphic is not sent";
      continue;
    }
    ASSERT_NE(cmd, nullptr);
    EXPECT_NEAR(cmd->color.a, c.expected, 1e-6) << c.outer << " x " << c.inner;
  }
  // Values above 1 are cut to 1. NaN, which a clamp built on comparisons can let through, becomes
  // 0.
  og->setAlpha(3);
  EXPECT_EQ(og->alpha(), 1);
  og->setAlpha(std::nanf(""));
  EXPECT_EQ(og->alpha(), 0);
}

TEST_F(CanvasTest, MasksClipTheirChildrenButNotThemselves) {
  Image* view = MakeImage(root(), "view", {}, {400, 200});  // 200x100 px at the centre
  view->setSprite("view");
  view->gameObject().AddComponent<RectMask2D>();
  RectTransform* inner = MakeRect(view->transform(), "inner", {}, {300, 100});
  // This object has a mask but no graphic of its own, and it still clips its children.
  inner->gameObject().AddComponent<Mask>();
  MakeImage(inner->transform(), "item", {}, {50, 50})->setSprite("item");
  const DrawCmd* v = Find("view");
  ASSERT_NE(v, nullptr);
  // Checked before the next Find, which replaces the commands v points into.
  EXPECT_FALSE(v->hasClip);
  const DrawCmd* item = Find("item");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->hasClip);
  // The nested mask narrows the clip to the overlap of both.
  EXPECT_NEAR(item->clip.x, 195, 1e-3);
  EXPECT_NEAR(item->clip.y, 455, 1e-3);
  EXPECT_NEAR(item->clip.width, 150, 1e-3);
  EXPECT_NEAR(item->clip.height, 50, 1e-3);

  // A mask that hides its own graphic does not draw it.
  auto* hidden = MakeImage(root(), "hidden", {}, {100, 100});
  hidden->setSprite("hidden");
  hidden->gameObject().AddComponent<Mask>()->showMaskGraphic = false;
  EXPECT_EQ(Find("hidden"), nullptr);
}

TEST_F(CanvasTest, ImageFillAmountClampsAndTravelsWithTheCommand) {
  Image* img = MakeImage(root(), "bar", {}, {100, 20});
  img->setSprite("bar");
  img->type = Image::Type::Filled;
  img->fillMethod = FillMethod::Radial360;
  img->fillOrigin = 2;
  img->fillClockwise = false;
  // NaN does not equal itself, so the comparison also proves that 0 was stored for it.
  const struct {
    float in, out;
  } cases[] = {{0.25f, 0.25f}, {-1, 0}, {1.5f, 1}, {std::nanf(""), 0}, {1, 1}, {0, 0}};
  for (auto c : cases) {
    img->setFillAmount(c.in);
    EXPECT_EQ(img->fillAmount(), c.out) << c.in;
  }
  img->setFillAmount(0.4f);
  const DrawCmd* cmd = Find("bar");
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->fill, FillMethod::Radial360);
  EXPECT_EQ(cmd->fillOrigin, 2);
  EXPECT_FALSE(cmd->fillClockwise);
  EXPECT_FLOAT_EQ(cmd->fillAmount, 0.4f);
  img->setFillAmount(0);
  EXPECT_EQ(Find("bar"), nullptr) << "an empty fill draws nothing";
  // A simple image ignores the fill settings.
  img->type = Image::Type::Simple;
  cmd = Find("bar");
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->fill, FillMethod::None);
}

TEST_F(CanvasTest, NativeSizeAndPreserveAspectUseTheLookTable) {
  ASSERT_TRUE(
      LookTable::Instance().LoadJson(R"({"wide": {"shape": "rect", "nativeSize": [200, 50]}})", "test"));
  Image* img = MakeImage(root(), "img", {}, {10, 10});
  img->setSprite("wide");
  img->SetNativeSize();
  // Native sizes are screen pixels: twice as many canvas units at scale 0.5.
  EXPECT_EQ(img->rectTransform()->sizeDelta(), Vec2(400, 100));
  // A look missing from the table counts as 100 x 100 pixels, hence 200 units each way.
  img->setSprite("unknown");
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform()->sizeDelta(), Vec2(200, 200));

  // A square rect shows a 4:1 look as a 4:1 strip, centred with a centred pivot.
  img->setSprite("wide");
  // 400 units are 200 pixels, so the 4:1 strip is 200 wide and 50 high. The centred pivot keeps
  // its middle at 480.
  img->rectTransform()->setSizeDelta({400, 400});
  img->preserveAspect = true;
  const DrawCmd* c = Find("wide");
  ASSERT_NE(c, nullptr);
  EXPECT_NEAR(c->size.x, 200, 1e-3);
  EXPECT_NEAR(c->size.y, 50, 1e-3);
  EXPECT_NEAR(c->center.y, 480, 1e-3);
  // With the pivot at the bottom the strip sits at the bottom of the rect.
  img->rectTransform()->setPivot({0.5f, 0});
  c = Find("wide");
  ASSERT_NE(c, nullptr);
  EXPECT_NEAR(c->center.y, 480 + 25, 1e-3);
}

TEST_F(CanvasTest, TextAndRawImageCommands) {
  RectTransform* rt = MakeRect(root(), "label", {}, {400, 100});
  Text* t = rt->gameObject().AddComponent<Text>();
  t->setText("Hello");
  t->setFontSize(40);
  t->alignment = TextAnchor::MiddleRight;
  t->bold = true;
  RawImage* raw = MakeRect(root(), "raw", {}, {100, 100})->gameObject().AddComponent<RawImage>();
  raw->textureId = 7;
  std::vector<DrawCmd> draws = Draws();
  // The label was made first, so its command comes first.
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].text, "Hello");
  EXPECT_FLOAT_EQ(draws[0].fontSize, 20) << "font size scales with the canvas";
  EXPECT_EQ(draws[0].align, TextAnchor::MiddleRight);
  EXPECT_TRUE(draws[0].bold);
  EXPECT_EQ(draws[1].textureId, 7);

  EXPECT_GT(t->preferredWidth(), 0);
  t->setText("");
  // A negative id stands for having no bitmap.
  raw->textureId = -1;
  EXPECT_TRUE(Draws().empty()) << "empty text and no bitmap draw nothing";
}

TEST_F(CanvasTest, BestFitShrinksTextToTheRect) {
  RectTransform* rt = MakeRect(root(), "label", {}, {200, 40});
  Text* t = rt->gameObject().AddComponent<Text>();
  t->setText("A rather long line of text that cannot fit");
  t->bestFit = true;
  t->minSize = 4;
  t->maxSize = 60;
  // With wrapping off the line cannot break, so a long text has to shrink to meet the width.
  t->wrap = false;
  float size = t->resolvedFontSize();
  EXPECT_GE(size, 4);
  EXPECT_LT(size, 60);
  Vec2 m = TextMeasure::Measure(t->text(), size, false, 0, true);
  // Measured in canvas units against the 200 x 40 rect, with half a unit of tolerance.
  EXPECT_LE(m.x, 200.5f);
  EXPECT_LE(m.y, 40.5f);
  // One unit more must overflow at least one side; otherwise the search stopped too early.
  Vec2 bigger = TextMeasure::Measure(t->text(), size + 1, false, 0, true);
  EXPECT_TRUE(bigger.x > 200.5f || bigger.y > 40.5f) << "the largest size that fits";
}

}  // namespace
