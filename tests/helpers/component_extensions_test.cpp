/*
 * Checks helpers that read and change active state, transforms, sibling order and UI rectangles
 * through a component or a game object. Objects are built in the scene of an engine that belongs
 * to the fixture, and world and local values are compared under moved and rotated parents, where
 * they differ. Setters whose result is checked hand back the component they were given, so calls
 * can be nested. A null component, or one without a rectangle, gives a neutral answer. The range
 * mapping at the end needs no scene.
 */
#include <gtest/gtest.h>

#include "helpers/display/ComponentExtensions.h"
#include "helpers/display/zorvy/ComponentExtensions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

using platform::Vec2;
using platform::Vec3;
using Plonq::ComponentExtensions;

// An empty behaviour, giving the helpers a component that is neither a transform nor a UI element.
class Marker : public platform::Behaviour {};

class ComponentExtensionsTest : public ::testing::Test {
 protected:
  platform::Scene& scene() { return engine.scene(); }
  // Each test gets its own fixture object and so its own engine and scene; nothing made in one
  // test is visible in the next.
  platform::Engine engine;
};

TEST_F(ComponentExtensionsTest, GetActiveReadsTheObjectsOwnFlag) {
  auto* parent = scene().CreateObject("parent");
  auto* child = scene().CreateObject("child", &parent->transform());
  auto* own = child->AddComponent<Marker>();
  auto* parentMark = parent->AddComponent<Marker>();

  // The call goes through a component but switches the whole object, which is why the child
  // becomes inactive in the hierarchy below.
  ComponentExtensions::SetActive(parentMark, false);
  EXPECT_FALSE(ComponentExtensions::GetActive(parentMark));
  EXPECT_TRUE(ComponentExtensions::GetActive(own));  // switched on under a switched-off parent
  EXPECT_FALSE(child->activeInHierarchy());

  EXPECT_EQ(ComponentExtensions::SetActive(own, false), own);
  EXPECT_FALSE(ComponentExtensions::GetActive(own));
  // The flag belongs to the object, so asking through its transform gives the same answer as
  // asking through the marker.
  EXPECT_FALSE(ComponentExtensions::GetActive(&child->transform()));
}

TEST_F(ComponentExtensionsTest, SettersChainAndAnswerTheSameComponent) {
  auto* go = scene().CreateObject("icon");
  auto* mark = go->AddComponent<Marker>();
  // The inner call runs first and returns the marker with its own type, so the outer call can take
  // it and the result fits a Marker pointer.
  Marker* back = ComponentExtensions::SetScale(ComponentExtensions::SetLocalPosition(mark, {1, 2, 3}), 2.0f);
  EXPECT_EQ(back, mark);
  // The single number given to SetScale applies to all three axes.
  EXPECT_EQ(go->transform().localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(ComponentExtensions::GetLocalPosition(mark), (Vec3{1, 2, 3}));

  ComponentExtensions::SetLocalEulerAngles(mark, {0, 0, 30});
  EXPECT_FLOAT_EQ(ComponentExtensions::GetEulerAngles(mark).z, 30);
  ComponentExtensions::Identity(mark);
  EXPECT_FLOAT_EQ(go->transform().rotation(), 0);
}

TEST_F(ComponentExtensionsTest, SetParentKeepsWorldPositionOnlyWhenAsked) {
  auto* parent = scene().CreateObject("parent");
  parent->transform().setPosition({10, 0, 0});
  // Each pass uses a new item at world (1, 1, 0) and a parent at (10, 0, 0). When the position
  // stays, the world value is unchanged. Otherwise the old numbers become local ones, and the
  // world x is 10 + 1 = 11.
  for (bool stays : {false, true}) {
    auto* go = scene().CreateObject("item");
    go->transform().setPosition({1, 1, 0});
    ComponentExtensions::SetParent(go, &parent->transform(), stays);
    EXPECT_EQ(ComponentExtensions::GetParent(go), &parent->transform());
    EXPECT_EQ(ComponentExtensions::GetPosition(go), stays ? (Vec3{1, 1, 0}) : (Vec3{11, 1, 0})) << stays;
  }
}

TEST_F(ComponentExtensionsTest, WorldAndLocalRotationUnderARotatedParent) {
  auto* parent = scene().CreateObject("parent");
  parent->transform().setLocalRotation(30);
  auto* child = scene().CreateObject("child", &parent->transform());
  ComponentExtensions::SetRotation(child, 50);
  // World 50 under a parent turned by 30 leaves 50 - 30 = 20 as the local angle.
  EXPECT_NEAR(ComponentExtensions::GetLocalRotation(child), 20, 1e-4);
  EXPECT_NEAR(ComponentExtensions::GetLocalEulerAngles(child).z, 20, 1e-4);
  ComponentExtensions::SetLocalRotation(child, 10);
  // The local angle adds to the parent's: 30 + 10 = 40.
  EXPECT_NEAR(ComponentExtensions::GetRotation(child), 40, 1e-4);
  ComponentExtensions::Identity(child);
  // Identity clears the world rotation, not the local one, so the child must turn by -30 to cancel
  // its parent. Under an unrotated parent the two would look alike.
  EXPECT_NEAR(ComponentExtensions::GetLocalRotation(child), -30, 1e-4);
}

TEST_F(ComponentExtensionsTest, SiblingOrder) {
  auto* parent = scene().CreateObject("parent");
  auto* a = scene().CreateObject("a", &parent->transform());
  auto* b = scene().CreateObject("b", &parent->transform());
  auto* c = scene().CreateObject("c", &parent->transform());
  // The order goes from a, b, c to c, a, b with this call, and to c, b, a with the next.
  ComponentExtensions::SetAsFirstSibling(c);
  ComponentExtensions::SetAsLastSibling(a);
  EXPECT_EQ(parent->transform().GetChild(0), &c->transform());
  EXPECT_EQ(parent->transform().GetChild(1), &b->transform());
  EXPECT_EQ(parent->transform().GetChild(2), &a->transform());
}

TEST_F(ComponentExtensionsTest, UiRectOperationsNeedARectangle) {
  auto* plain = scene().CreateObject("plain");
  auto* mark = plain->AddComponent<Marker>();
  // This object has a plain transform, so both variants of the lookup find no rectangle and answer
  // null.
  EXPECT_EQ(ComponentExtensions::UiRect(mark), nullptr);
  EXPECT_EQ(Zorvy::Helper::ComponentExtensions::uiRect(mark), nullptr);
  EXPECT_EQ(Zorvy::Helper::ComponentExtensions::uiRect(nullptr), nullptr);
  // Without a rectangle: neutral answers, nothing changes.
  EXPECT_EQ(ComponentExtensions::SetAnchorPosition(mark, {5, 5}), mark);
  EXPECT_EQ(ComponentExtensions::GetAnchorPosition(mark), (Vec2{}));

  auto* canvas = scene().CreateObject("canvas");
  canvas->AddComponent<platform::Canvas>();
  auto* ui = scene().CreateObject("ui", &canvas->transform());
  auto* image = ui->AddComponent<platform::Image>();
  // The test adds no RectTransform itself; the object already has one by the time the image is in
  // place.
  auto* rt = ui->GetComponent<platform::RectTransform>();
  EXPECT_EQ(ComponentExtensions::UiRect(image), rt);
  EXPECT_EQ(Zorvy::Helper::ComponentExtensions::uiRect(image), rt);

  // Nested calls run from the inside out: minimum anchor, maximum anchor, then pivot. Each hands
  // on the image, and the values are read back from the rectangle itself below.
  ComponentExtensions::SetPivot(
      ComponentExtensions::SetAnchorMax(ComponentExtensions::SetAnchorMin(image, {0, 0}), {1, 1}), {0, 1});
  ComponentExtensions::SetAnchorPosition(image, {12, -7});
  EXPECT_EQ(rt->anchorMin(), (Vec2{0, 0}));
  EXPECT_EQ(rt->anchorMax(), (Vec2{1, 1}));
  EXPECT_EQ(ComponentExtensions::GetPivot(image), (Vec2{0, 1}));
  EXPECT_EQ(ComponentExtensions::GetAnchorPosition(image), (Vec2{12, -7}));
  ComponentExtensions::SetOffsetMin(image, {3, 4});
  EXPECT_EQ(ComponentExtensions::GetOffsetMin(image), (Vec2{3, 4}));
}

TEST_F(ComponentExtensionsTest, NullComponentIsHarmless) {
  // The pointer is null but typed, so the helpers can still deduce the component type. Setters
  // answer null, GetActive answers false and vector getters give a default value.
  Marker* none = nullptr;
  EXPECT_EQ(ComponentExtensions::SetActive(none, true), nullptr);
  EXPECT_FALSE(ComponentExtensions::GetActive(none));
  EXPECT_EQ(ComponentExtensions::SetScale(none, 3.0f), nullptr);
  EXPECT_EQ(ComponentExtensions::UiRect(none), nullptr);
  EXPECT_EQ(ComponentExtensions::GetAnchorMin(none), (Vec2{}));
}

TEST(RemapTest, LinearRemap) {
  using Zorvy::Helper::ComponentExtensions;
  EXPECT_FLOAT_EQ(ComponentExtensions::Remap(5, 0, 10, 100, 200), 150);
  EXPECT_FLOAT_EQ(ComponentExtensions::Remap(0, 0, 10, 100, 200), 100);
  // Values outside the source range are extended, not clamped: 15 lies at 1.5 of the way from 0 to
  // 10, which gives 100 + 1.5 * 100 = 250.
  EXPECT_FLOAT_EQ(ComponentExtensions::Remap(15, 0, 10, 100, 200), 250);
  // The source range may run downwards: (1 - 2) / (0 - 2) = 0.5, half of the way from 0 to 10.
  EXPECT_FLOAT_EQ(ComponentExtensions::Remap(1, 2, 0, 0, 10), 5);
}

}  // namespace
