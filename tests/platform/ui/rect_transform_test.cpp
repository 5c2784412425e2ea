/*
 * Checks where rects land on a 540x960 screen and how their layout values answer to writes. The
 * tests build rects under the fixture's canvas, write anchors, pivot, position or size, then read
 * back screen rects, world positions or the values themselves. Expected numbers follow one chain:
 * canvas units worked out from the parent's anchors, then halved into pixels, with the canvas
 * centre at pixel (270, 480). Several tests change something above a rect after it was placed, so
 * a result held over from an earlier write must not show through.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui_fixture.h"

using namespace platform;

namespace {

using platform::testing::UiTest;

// Compares to a thousandth of a pixel, because the numbers have gone through float scaling; `what`
// names the case in a failure.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

class RectTransformTest : public UiTest {};

// Where the anchors differ on an axis, size is added to the span between them; where they
// coincide, it is the full extent. The top bar, traced: width 1080 - 40 = 1040 units, pivot 10
// below the top at y 1910, so it spans x 20..1060 and y 1790..1910, which halves to {10, 895, 520,
// 60}.
TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectOnScreen) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    Rect screen;
  };
  // The canvas is 1080x1920 units on a 540x960 screen: every unit is half a pixel.
  const Case cases[] = {
      {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
      {"pivot at lower left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100}, {270, 480, 100, 50}},
      {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 100}, {5, 10, 50, 50}},
      {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -40}, {200, 200}, {430, 840, 100, 100}},
      {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
      {"stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {25, 50, 490, 860}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 120}, {10, 895, 520, 60}},
      {"stretch moved off centre", {0, 0}, {1, 1}, {0.5f, 0.5f}, {100, 0}, {0, 0}, {50, 0, 540, 960}},
  };
  for (const Case& c : cases) {
    RectTransform* rt = MakeRect(root(), c.name, {}, {});
    // SetLayout writes all five values, so a case does not lean on the anchors or pivot a new rect
    // starts with.
    rt->SetLayout(c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    ExpectRect(rt->screenRect(), c.screen, c.name);
    // The transform's world position is the pivot on screen.
    Rect s = c.screen;
    // Screen y grows upwards, so a pivot y of 1 is the top edge: the top bar's pivot is (10 + 520
    // * 0.5, 895 + 60) = (270, 955).
    Vec2 pivot{s.x + s.width * c.pivot.x, s.y + s.height * c.pivot.y};
    EXPECT_NEAR(rt->transform().position().x, pivot.x, 1e-3) << c.name;
    EXPECT_NEAR(rt->transform().position().y, pivot.y, 1e-3) << c.name;
  }
}

// The factor is the screen side over the reference side, by width at match 0 and by height at
// match 1, and the canvas is the screen divided by it. For {1080, 1080} at match 1 the factor is
// 960 / 1080, so the canvas is 540 * 1080 / 960 = 607.5 units wide. The first three rows have the
// screen's own shape, so there both sides give the same factor.
TEST_F(RectTransformTest, CanvasScalerMapsTheReferenceResolutionToTheScreen) {
  struct Case {
    Vec2 reference;
    float match;
    float scale;
    Vec2 canvasSize;
  };
  const Case cases[] = {
      {{1080, 1920}, 0.0f, 0.5f, {1080, 1920}},
      {{1080, 1920}, 1.0f, 0.5f, {1080, 1920}},
      {{720, 1280}, 0.0f, 0.75f, {720, 1280}},
      {{1080, 1080}, 0.0f, 0.5f, {1080, 1920}},             // width decides, height follows the screen
      {{1080, 1080}, 1.0f, 960.0f / 1080, {607.5f, 1080}},  // height decides
  };
  auto* scaler = canvas->GetComponent<CanvasScaler>();
  for (const Case& c : cases) {
    scaler->referenceResolution = c.reference;
    scaler->matchWidthOrHeight = c.match;
    // The settings are plain fields and no frame is stepped here, so the layout has to be run by
    // hand before the canvas is read.
    canvas->UpdateLayout();
    Rect r = canvas->rectTransform()->rect();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
    EXPECT_NEAR(r.width, c.canvasSize.x, 1e-2);
    EXPECT_NEAR(r.height, c.canvasSize.y, 1e-2);
    // Factor and canvas size cancel out: 607.5 units at 960 / 1080 are again 540 pixels.
    ExpectRect(canvas->rectTransform()->screenRect(), {0, 0, 540, 960}, "canvas covers the screen");
  }
}

// The scaler keeps its last answer: every change of a setting, one after another on one scaler
// (and back to an earlier setting), must give what a scaler that never answered before gives.
TEST_F(RectTransformTest, TheScalersKeptAnswerFollowsEverySettingChange) {
  using Mode = CanvasScaler::ScaleMode;
  struct Setting {
    Mode mode;
    Vec2 reference;
    float match;
    float factor;
  };
  // Neighbouring rows mostly change one field, so an answer kept without regard to that field
  // would show. The order therefore matters. -0.0f compares equal to 0 but has other bits, the
  // zero width puts a zero in the ratio, and the last row returns to the settings of the first.
  const Setting settings[] = {
      {Mode::ScaleWithScreenSize, {1080, 1920}, 0, 1},   {Mode::ScaleWithScreenSize, {720, 1920}, 0, 1},
      {Mode::ScaleWithScreenSize, {720, 1080}, 0, 1},    {Mode::ScaleWithScreenSize, {720, 1080}, 1, 1},
      {Mode::ScaleWithScreenSize, {720, 1080}, 0.5f, 1}, {Mode::ScaleWithScreenSize, {720, 1080}, -0.0f, 1},
      {Mode::ConstantPixelSize, {720, 1080}, 0, 1},      {Mode::ConstantPixelSize, {720, 1080}, 0, 2.5f},
      {Mode::ScaleWithScreenSize, {0, 1080}, 0, 2.5f},   {Mode::ScaleWithScreenSize, {1080, 1920}, 0, 1},
  };
  auto* kept = canvas->GetComponent<CanvasScaler>();
  for (const Setting& s : settings) {
    // A new scaler for each row has no earlier answer to fall back on, which makes it the
    // yardstick for the kept one.
    auto* fresh = scene().CreateObject("fresh")->AddComponent<CanvasScaler>();
    for (CanvasScaler* c : {kept, fresh}) {
      c->uiScaleMode = s.mode;
      c->referenceResolution = s.reference;
      c->matchWidthOrHeight = s.match;
      c->scaleFactor = s.factor;
    }
    // The comparison is exact: both run the same arithmetic on the same inputs, so not even a
    // rounding difference is allowed. A NaN would fail as well, since it does not equal itself.
    EXPECT_EQ(kept->ComputeScaleFactor(), fresh->ComputeScaleFactor())
        << s.reference.x << "x" << s.reference.y << " match " << s.match << " factor " << s.factor;
  }
}

// The panel's centre is at canvas x 540 + 100 = 640 from the left, so its left edge is 440 units,
// or 220 px. Grown to 800 wide about its centre, the edge moves to 240 units, or 120 px, and the
// child's half becomes 400 units, or 200 px.
TEST_F(RectTransformTest, NestedRectsFollowTheirParent) {
  RectTransform* panel = MakeRect(root(), "panel", {100, 0}, {400, 400});
  RectTransform* left = MakeRect(panel->transform(), "left", {}, {});
  left->SetLayout({0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  ExpectRect(panel->screenRect(), {220, 380, 200, 200}, "panel");
  ExpectRect(left->screenRect(), {220, 380, 100, 200}, "left half");

  // Growing the parent moves and grows the stretched child with it.
  panel->setSizeDelta({800, 400});
  ExpectRect(left->screenRect(), {120, 380, 200, 200}, "left half after the parent grew");

  // Moving the parent carries the child without touching its own values.
  panel->setAnchoredPosition({0, 0});
  ExpectRect(left->screenRect(), {70, 380, 200, 200}, "left half after the parent moved");
  EXPECT_EQ(left->anchoredPosition(), Vec2(0, 0));
}

// sizeDelta is offsetMax minus offsetMin: (-30 - 10, -40 - 20) = (-40, -60). Each offset setter
// must leave the opposite corner alone, so the second call may not disturb the {10, 20} of the
// first.
TEST_F(RectTransformTest, OffsetsAreTheCornersRelativeToTheAnchors) {
  RectTransform* panel = MakeRect(root(), "panel", {0, 0}, {400, 400});
  RectTransform* inner = MakeRect(panel->transform(), "inner", {}, {});
  inner->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  inner->setOffsetMin({10, 20});
  inner->setOffsetMax({-30, -40});
  EXPECT_EQ(inner->sizeDelta(), Vec2(-40, -60));
  EXPECT_EQ(inner->offsetMin(), Vec2(10, 20));
  EXPECT_EQ(inner->offsetMax(), Vec2(-30, -40));
  Rect r = inner->rect();
  EXPECT_FLOAT_EQ(r.width, 360);
  EXPECT_FLOAT_EQ(r.height, 340);
  // Panel spans canvas -200..200; the inner rect -190..170 by -180..160: screen halves that.
  ExpectRect(inner->screenRect(), {270 - 95, 480 - 90, 180, 170}, "inset rect");
}

TEST_F(RectTransformTest, SizeAndEdgeHelpers) {
  RectTransform* panel = MakeRect(root(), "panel", {0, 0}, {400, 200});
  RectTransform* a = MakeRect(panel->transform(), "a", {}, {});
  a->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The anchors stay stretched over the 400 wide panel, so a width of 100 has to be stored as 100
  // - 400 = -300.
  a->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_FLOAT_EQ(a->rect().width, 100);
  EXPECT_FLOAT_EQ(a->sizeDelta().x, -300);

  RectTransform* b = MakeRect(panel->transform(), "b", {}, {});
  // Each call settles one axis, and the second must not undo the first. Top: 100 - 10 = 90 down to
  // 90 - 50 = 40. Right: 200 - 20 = 180 back to 180 - 60 = 120.
  b->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 50);
  b->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 20, 60);
  // Panel: canvas x -200..200, y -100..100.
  auto c = b->worldCorners();
  // World corners are in screen pixels; the canvas's inverse transform brings them back to units
  // counted from its centre. Corner 0 is the lower left and corner 2 the upper right.
  Affine2 toCanvas = canvas->transform().worldToLocal();
  Vec2 lo = toCanvas.Apply(c[0]), hi = toCanvas.Apply(c[2]);
  EXPECT_NEAR(hi.y, 90, 1e-3);
  EXPECT_NEAR(lo.y, 40, 1e-3);
  EXPECT_NEAR(hi.x, 180, 1e-3);
  EXPECT_NEAR(lo.x, 120, 1e-3);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
  RectTransform* rt = MakeRect(root(), "moved", {0, 0}, {100, 100});
  // The position is given in world space, which for this canvas is screen pixels, so the anchored
  // position has to be worked back from it.
  rt->transform().setPosition({100, 200, 0});
  // Screen (100, 200) is canvas ((100-270)*2, (200-480)*2).
  EXPECT_NEAR(rt->anchoredPosition().x, -340, 1e-3);
  EXPECT_NEAR(rt->anchoredPosition().y, -560, 1e-3);
  // A layout pass keeps the new place instead of snapping back.
  Step();
  EXPECT_NEAR(rt->transform().position().x, 100, 1e-3);
  EXPECT_NEAR(rt->transform().position().y, 200, 1e-3);
}

TEST_F(RectTransformTest, ReparentingWithoutKeepingWorldPoseKeepsAnchoredValues) {
  RectTransform* a = MakeRect(root(), "a", {200, 0}, {300, 300});
  RectTransform* b = MakeRect(root(), "b", {-200, 0}, {300, 300});
  RectTransform* item = MakeRect(a->transform(), "item", {10, 10}, {50, 50});
  item->transform().SetParent(&b->transform(), false);
  EXPECT_EQ(item->anchoredPosition(), Vec2(10, 10));
  Step();
  // The anchored (10, 10) now counts from b at -200, so the item sits at canvas x -190, which is
  // pixel 175.
  EXPECT_NEAR(item->transform().position().x, 270 + (-200 + 10) * 0.5f, 1e-3);

  // Keeping the world pose adopts the new anchored position instead.
  Vec3 before = item->transform().position();
  item->transform().SetParent(&a->transform(), true);
  Step();
  EXPECT_NEAR(item->transform().position().x, before.x, 1e-3);
  // The item stayed at canvas x -190 while a stands at 200, hence -190 - 200 = -390.
  EXPECT_NEAR(item->anchoredPosition().x, -390, 1e-3);
}

// One bad component rejects the whole vector: the finite 0 beside the NaN and the finite 1 beside
// the infinity must not be taken over either.
TEST_F(RectTransformTest, NonFiniteValuesAreIgnored) {
  RectTransform* rt = MakeRect(root(), "r", {5, 5}, {100, 100});
  float nan = std::nanf("");
  rt->setAnchoredPosition({nan, 0});
  rt->setSizeDelta({1, INFINITY});
  rt->setPivot({nan, nan});
  EXPECT_EQ(rt->anchoredPosition(), Vec2(5, 5));
  EXPECT_EQ(rt->sizeDelta(), Vec2(100, 100));
  EXPECT_EQ(rt->pivot(), Vec2(0.5f, 0.5f));
}

// Unrotated, the rect covers x 170..370 and y 455..505 in pixels. Turned by 90 degrees about its
// centre it covers x 245..295 and y 380..580, so (360, 480) drops out and (270, 560) comes in.
TEST_F(RectTransformTest, ContainsScreenPointFollowsRotationAndScale) {
  RectTransform* rt = MakeRect(root(), "r", {0, 0}, {400, 100});  // 200x50 px at the centre
  EXPECT_TRUE(rt->ContainsScreenPoint({360, 480}));
  EXPECT_FALSE(rt->ContainsScreenPoint({270, 520}));
  rt->transform().setLocalRotation(90);  // now 50 wide, 200 tall
  EXPECT_FALSE(rt->ContainsScreenPoint({360, 480}));
  EXPECT_TRUE(rt->ContainsScreenPoint({270, 560}));
  // A zero scale has no inverse to bring the point into the rect, so even the pivot itself must
  // miss.
  rt->transform().setLocalScale({0, 0, 1});  // collapsed: hits nothing
  EXPECT_FALSE(rt->ContainsScreenPoint({270, 480}));
}

// A move of the anchored position alone reuses the anchor reference of the last write while the
// parent stands as it was. After each change below a move lands where a rect placed afresh under the
// same parent lands.
TEST_F(RectTransformTest, AMoveAfterAChangeAboveLandsWhereAFreshRectDoes) {
  // `change` gets references to all three rects, so a row can alter the parent, the item or the
  // item's place in the tree through one signature.
  struct Row {
    const char* what;
    std::function<void(RectTransform& parent, RectTransform& item, RectTransform& other)> change;
  };
  const Row rows[] = {
      {"nothing", [](RectTransform&, RectTransform&, RectTransform&) {}},
      {"the parent resized",
       [](RectTransform& p, RectTransform&, RectTransform&) {
         // The anchors span 432 x 1152 units of the canvas, so the parent goes from 472 x 1122 to
         // 932 x 1232 and the item's anchors shift with it.
         p.setSizeDelta({500, 80});
       }},
      {"the parent re-anchored",
       [](RectTransform& p, RectTransform&, RectTransform&) {
         p.SetLayout({0, 0}, {1, 1}, {0, 0}, {5, 5}, {-10, -10});
       }},
      {"moved under another rect",
       [](RectTransform&, RectTransform& item, RectTransform& o) {
         item.transform().SetParent(&o.transform(), false);
       }},
      {"the parent's rect destroyed",
       [this](RectTransform& p, RectTransform&, RectTransform&) { scene().Destroy(&p); }},
      {"the parent given another component",
       [](RectTransform& p, RectTransform&, RectTransform&) { p.gameObject().AddComponent<CanvasGroup>(); }},
      {"moved under an object without a rect",
       [this](RectTransform&, RectTransform& item, RectTransform&) {
         item.transform().SetParent(&scene().CreateObject("plain", &root())->transform(), false);
       }},
      {"made a root", [](RectTransform&, RectTransform& item,
                         RectTransform&) { item.transform().SetParent(nullptr, false); }},
      {"the transform moved directly",
       [](RectTransform&, RectTransform& item, RectTransform&) {
         // This changes the item and not its parent. The next anchored write is absolute, so the
         // (3, 4) must leave no trace in the result.
         item.transform().setLocalPosition({3, 4, 0});
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RectTransform* parent = MakeRect(root(), "parent", {120, -60}, {300, 200});
    // Uneven anchors and an off-centre pivot keep the terms of the anchor reference from
    // cancelling out, as they would for a centred parent.
    parent->SetLayout({0.2f, 0.3f}, {0.6f, 0.9f}, {0.25f, 0.75f}, {120, -60}, {40, -30});
    RectTransform* other = MakeRect(root(), "other", {-200, 300}, {150, 400});
    RectTransform* item = MakeRect(parent->transform(), "item", {10, 20}, {50, 50});
    item->SetLayout({0, 1}, {0.5f, 1}, {0.5f, 0.5f}, {10, 20}, {50, 50});
    item->setAnchoredPosition({11, 21});  // a move, so the next one may take the short way
    row.change(*parent, *item, *other);
    // The move under test: only the anchored position is written, right after the change and with
    // no frame stepped between them.
    item->setAnchoredPosition({-7, 9});
    // Read after the change, since a row may have moved the item; it is null once the item is a
    // root.
    Transform* under = item->transform().parent();
    RectTransform* fresh = under ? MakeRect(*under, "fresh", {}, {50, 50}) : nullptr;
    if (!fresh) {
      // MakeRect needs a parent, so the rect for the root case is put together by hand.
      fresh = scene().CreateObject("fresh")->AddComponent<RectTransform>();
      fresh->setSizeDelta({50, 50});
    }
    fresh->SetLayout({0, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    fresh->setAnchoredPosition({-7, 9});
    // Both share a parent, or have none, so their local positions can be compared directly.
    EXPECT_NEAR(item->transform().localPosition().x, fresh->transform().localPosition().x, 1e-4);
    EXPECT_NEAR(item->transform().localPosition().y, fresh->transform().localPosition().y, 1e-4);
    EXPECT_EQ(item->anchoredPosition(), Vec2(-7, 9));
    for (RectTransform* r : {parent, other, item, fresh}) scene().DestroyImmediate(&r->gameObject());
  }
}

}  // namespace
