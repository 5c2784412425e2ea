#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui_fixture.h"

using namespace platform;

namespace {

using platform::testing::UiTest;

class LayoutGroupTest : public UiTest {
 protected:
  // A 400x600 panel at the canvas centre with `n` 100x50 children.
  RectTransform* Panel(int n, std::vector<RectTransform*>& kids) {
    RectTransform* panel = MakeRect(root(), "panel", {}, {400, 600});
    for (int i = 0; i < n; ++i)
      kids.push_back(MakeRect(panel->transform(), "k" + std::to_string(i), {}, {100, 50}));
    return panel;
  }
  // A child's rect in its parent's space.
  Rect InParent(RectTransform* rt) {
    Affine2 m = rt->transform().parent()->worldToLocal() * rt->transform().localToWorld();
    Rect r = rt->rect();
    Vec2 lo = m.Apply({r.x, r.y}), hi = m.Apply({r.x + r.width, r.y + r.height});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
};

TEST_F(LayoutGroupTest, VerticalGroupStacksChildrenFromTheTop) {
  std::vector<RectTransform*> kids;
  RectTransform* panel = Panel(3, kids);
  auto* g = panel->gameObject().AddComponent<VerticalLayoutGroup>();
  g->padding = {10, 20, 30, 40};
  g->spacing = 5;
  g->childForceExpandWidth = g->childForceExpandHeight = false;
  g->ArrangeChildren();
  // Panel spans y -300..300: the first child starts 30 below the top.
  for (int i = 0; i < 3; ++i) {
    Rect r = InParent(kids[i]);
    EXPECT_NEAR(r.y + r.height, 270 - i * 55.0f, 1e-3) << i;
    EXPECT_NEAR(r.x, -190, 1e-3) << "left padding";
    EXPECT_NEAR(r.width, 100, 1e-3);
  }
  EXPECT_FLOAT_EQ(g->PreferredSize(1), 30 + 40 + 3 * 50 + 2 * 5);
  EXPECT_FLOAT_EQ(g->PreferredSize(0), 10 + 20 + 100);

  // Controlling width with expansion stretches children across the padded width.
  g->childControlWidth = true;
  g->childForceExpandWidth = true;
  g->ArrangeChildren();
  EXPECT_NEAR(InParent(kids[0]).width, 370, 1e-3);

  // Inactive and ignored children leave no gap.
  kids[0]->gameObject().SetActive(false);
  kids[1]->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
  g->ArrangeChildren();
  Rect r = InParent(kids[2]);
  EXPECT_NEAR(r.y + r.height, 270, 1e-3);
}

TEST_F(LayoutGroupTest, HorizontalGroupAlignsAndExpands) {
  std::vector<RectTransform*> kids;
  RectTransform* panel = Panel(2, kids);
  auto* g = panel->gameObject().AddComponent<HorizontalLayoutGroup>();
  g->spacing = 10;
  g->childForceExpandWidth = g->childForceExpandHeight = false;
  g->childAlignment = TextAnchor::MiddleCenter;
  g->ArrangeChildren();
  // 210 wide content centred in 400: starts at -105.
  EXPECT_NEAR(InParent(kids[0]).x, -105, 1e-3);
  EXPECT_NEAR(InParent(kids[1]).x, 5, 1e-3);
  EXPECT_NEAR(InParent(kids[0]).y, -25, 1e-3) << "centred vertically";

  // Expanding with size control splits the free space between the children.
  g->childControlWidth = true;
  g->childForceExpandWidth = true;
  g->ArrangeChildren();
  EXPECT_NEAR(InParent(kids[0]).width, 195, 1e-3);
  EXPECT_NEAR(InParent(kids[1]).x, 5, 1e-3);

  // The layout pass of the canvas runs it without an explicit call.
  kids[0]->gameObject().AddComponent<LayoutElement>()->preferredWidth = 300;
  g->childForceExpandWidth = false;
  Step();
  EXPECT_NEAR(InParent(kids[0]).width, 300, 1e-3);
}

TEST_F(LayoutGroupTest, GridFillsRowsOfCells) {
  std::vector<RectTransform*> kids;
  RectTransform* panel = Panel(5, kids);
  auto* g = panel->gameObject().AddComponent<GridLayoutGroup>();
  g->cellSize = {120, 80};
  g->spacing = {10, 20};
  g->ArrangeChildren();
  // 400 wide fits three 120 cells with 10 between.
  int columns = 0, rows = 0;
  g->GridShape(5, columns, rows);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(rows, 2);
  const Vec2 lowerLeft[] = {{-200, 220}, {-70, 220}, {60, 220}, {-200, 120}, {-70, 120}};
  for (int i = 0; i < 5; ++i) {
    Rect r = InParent(kids[i]);
    EXPECT_NEAR(r.x, lowerLeft[i].x, 1e-3) << i;
    EXPECT_NEAR(r.y, lowerLeft[i].y, 1e-3) << i;
    EXPECT_NEAR(r.width, 120, 1e-3);
  }
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 2;
  g->GridShape(5, columns, rows);
  EXPECT_EQ(columns, 2);
  EXPECT_EQ(rows, 3);
  EXPECT_FLOAT_EQ(g->PreferredSize(1), 3 * 80 + 2 * 20);
}

TEST_F(LayoutGroupTest, ContentSizeFitterGrowsAListToItsChildren) {
  std::vector<RectTransform*> kids;
  RectTransform* list = Panel(4, kids);
  auto* g = list->gameObject().AddComponent<VerticalLayoutGroup>();
  g->spacing = 10;
  g->padding.top = 5;
  auto* fit = list->gameObject().AddComponent<ContentSizeFitter>();
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Step();
  EXPECT_NEAR(list->rect().height, 5 + 4 * 50 + 3 * 10, 1e-3);
  EXPECT_NEAR(list->rect().width, 400, 1e-3) << "the other axis is left alone";
  // A new child grows it on the next pass.
  MakeRect(list->transform(), "more", {}, {100, 50});
  Step();
  EXPECT_NEAR(list->rect().height, 5 + 5 * 50 + 4 * 10, 1e-3);
}

}  // namespace
