/*
 * Drives a ScrollRect with queued pointer events and checks where its content comes to rest. Drag
 * distances are in pixels and content positions in canvas units, two to a pixel. The content hangs
 * from the top of the view, so its anchored y is the distance scrolled, from 0 to 800, and the
 * normalized position is 1 - y / 800. Events are only acted on once a frame is stepped, so tests
 * push first, step, and then read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "ui_fixture.h"

using namespace platform;

namespace {

using platform::testing::UiTest;
using Type = PointerEvent::Type;

// A 400x400 viewport (200x200 px at the screen centre) over a 1200 tall
// content pinned to its top: 800 units (400 px) can scroll into view.
class ScrollRectTest : public UiTest {
 protected:
  // The base set-up has to run first, because root() reads the canvas it creates.
  void SetUp() override {
    UiTest::SetUp();
    Image* view = MakeImage(root(), "viewport", {}, {400, 400});
    view->gameObject().AddComponent<RectMask2D>();
    scroll = view->gameObject().AddComponent<ScrollRect>();
    content = MakeRect(view->transform(), "content", {}, {});
    // Anchors and pivot both lie on the top edge, so anchored y is 0 at the top and 1200 - 400 =
    // 800 at the bottom.
    content->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1200});
    scroll->setContent(content);
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Without inertia the content stays where the drag leaves it, which lets tests expect exact
    // positions. Tests of other movement switch the setting back on.
    scroll->inertia = false;
  }

  // Presses at the centre, moves past the drag threshold, then by `by` pixels.
  void Drag(Vec2 by, bool release = true) {
    Push(Type::Down, centre);
    Push(Type::Move, centre + Vec2{0, 10});
    // Travel counts from the move that started the drag: 100 px gives 200 units, not the 220 that
    // counting from the press would give.
    Push(Type::Move, centre + Vec2{0, 10} + by);
    Step();
    // With `release` false the pointer stays down, and the caller has to push the Up itself.
    if (release) {
      Push(Type::Up, centre + Vec2{0, 10} + by);
      Step();
    }
  }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  const Vec2 centre{270, 480};
};

TEST_F(ScrollRectTest, DraggingMovesTheContentWithThePointer) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "starts at the top";
  std::vector<Vec2> reported;
  scroll->onValueChanged.AddListener([&](Vec2 n) { reported.push_back(n); });
  Step(3);
  EXPECT_TRUE(reported.empty()) << "no change, no report";
  Drag({30, 100});
  ASSERT_FALSE(reported.empty());
  EXPECT_NEAR(reported.back().y, 0.75f, 1e-4);  // 100 px up = 200 canvas units; sideways is locked
  EXPECT_NEAR(content->anchoredPosition().y, 200, 1e-3);
  EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-4);
  EXPECT_FALSE(scroll->dragging());
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEdges) {
  struct Case {
    float dragPx;
    float expectedY;
    float normalized;
  };
  // The rows run on from each other, as the content is not put back between them: 250 px takes it
  // from 0 to 500, 1000 px would reach 2500 and is held at 800, and -50 px brings it to 700, which
  // reads 1 - 700 / 800 = 0.125.
  const Case cases[] = {
      {-100, 0, 1},  // pulling down at the top: stays
      {250, 500, 0.375f},
      {1000, 800, 0},  // far past the bottom edge: stops there
      {-50, 700, 0.125f},
  };
  for (const Case& c : cases) {
    Drag({0, c.dragPx});
    EXPECT_NEAR(content->anchoredPosition().y, c.expectedY, 1e-3) << c.dragPx;
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.normalized, 1e-4) << c.dragPx;
  }
}

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContent) {
  scroll->setVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition().y, 400, 1e-3);
  scroll->setVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->anchoredPosition().y, 800, 1e-3);

  // Content shorter than the view reads 0 and cannot scroll.
  content->setSizeDelta({0, 100});
  content->setAnchoredPosition({0, 0});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  Drag({0, 100});
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3);
}

TEST_F(ScrollRectTest, ElasticContentOvershootsAndSpringsBack) {
  scroll->movementType = ScrollRect::MovementType::Elastic;
  Drag({0, -100}, false);  // pull down at the top: 200 units asked
  float over = content->anchoredPosition().y;
  // Only bounds are checked, so the damping curve may change as long as the content goes past the
  // edge by less than was asked.
  EXPECT_LT(over, 0);
  EXPECT_GT(over, -200) << "the overshoot is damped";
  Push(Type::Up, centre);
  Step();
  Step(60);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f) << "back at the edge after release";
}

TEST_F(ScrollRectTest, InertiaCarriesTheContentAfterRelease) {
  scroll->inertia = true;
  Push(Type::Down, centre);
  Push(Type::Move, centre + Vec2{0, 10});
  Step();
  for (int i = 1; i <= 5; ++i) {
    // One move per frame gives the drag a speed to measure: 20 px, or 40 units, each sixtieth of a
    // second.
    Push(Type::Move, centre + Vec2{0, 10.0f + 20.0f * i});
    Step();
  }
  Push(Type::Up, centre + Vec2{0, 110});
  Step();
  float atRelease = content->anchoredPosition().y;
  EXPECT_GT(scroll->velocity().y, 0);
  Step(10);
  float later = content->anchoredPosition().y;
  EXPECT_GT(later, atRelease) << "it glides on";
  Step(300);
  // The comparison is exact, so a tiny leftover speed would fail: the glide has to end, not just
  // fade.
  EXPECT_EQ(scroll->velocity(), Vec2{}) << "and comes to rest";
  EXPECT_LE(content->anchoredPosition().y, 800 + 1e-3) << "never past the clamp";
}

TEST_F(ScrollRectTest, AButtonInTheContentClicksOnATapButNotOnADrag) {
  Image* item = MakeImage(content->transform(), "item", {}, {});
  item->rectTransform()->SetLayout({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -100}, {300, 100});
  auto* button = item->gameObject().AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // The view's centre is 200 units below its top and the item's 100, so the item lies 100 units,
  // or 50 px, above the centre.
  Vec2 onItem = centre + Vec2{0, 50};  // the item centre is 100 units below the top (200 px view)
  Tap(onItem);
  EXPECT_EQ(clicks, 1);
  Push(Type::Down, onItem);
  Push(Type::Move, onItem + Vec2{0, 40});  // the drag starts here
  Push(Type::Move, onItem + Vec2{0, 80});
  Push(Type::Up, onItem + Vec2{0, 80});
  Step();
  EXPECT_EQ(clicks, 1) << "a drag is not a click";
  // The drag covers the 40 px after its start, which is 80 units. It also shows that the earlier
  // tap did not move the content.
  EXPECT_NEAR(content->anchoredPosition().y, 80, 1e-3);
}

}  // namespace
