#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "ui_fixture.h"

using namespace platform;

namespace {

using platform::testing::UiTest;

class LayoutPassTest : public UiTest {
 protected:
  // A 50x50 marker pinned to its parent's upper-right corner: where it lands
  // depends on the parent's size, not only on its own values.
  RectTransform* Corner(Transform& parent, const std::string& name) {
    RectTransform* rt = MakeRect(parent, name, {}, {});
    rt->SetLayout({1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    return rt;
  }

  // Every RectTransform below `t` sits where a lookup of its own parent's
  // rect puts it (the pass hands rects down instead of looking them up).
  void ExpectSettled(Transform& t, const std::string& what) {
    if (auto* rt = t.gameObject().GetComponent<RectTransform>()) {
      Vec3 before = t.localPosition();
      rt->Apply(false);
      EXPECT_NEAR(t.localPosition().x, before.x, 1e-3) << what << ": " << t.gameObject().name();
      EXPECT_NEAR(t.localPosition().y, before.y, 1e-3) << what << ": " << t.gameObject().name();
    }
    for (Transform* ch : t.children()) ExpectSettled(*ch, what);
  }

  static void ExpectSameCorner(RectTransform* marker, RectTransform* parent, const std::string& what) {
    Vec2 got = marker->worldCorners()[2], want = parent->worldCorners()[2];
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  }
};

// Each way the rect a widget is placed against can change behind its back,
// with no setter of that widget being called.
TEST_F(LayoutPassTest, AWidgetFollowsEveryChangeOfTheRectItIsPinnedTo) {
  struct Case {
    const char* name;
    // Builds the widget and the rect it is pinned to; returns the change to make.
    std::function<std::function<void()>(RectTransform*& marker, RectTransform*& anchor)> build;
  };
  const Case cases[] = {
      {"a fitter resizes the parent from a field",
       [this](RectTransform*& marker, RectTransform*& anchor) {
         anchor = MakeRect(root(), "fitted", {-100, 0}, {100, 100});
         auto* le = anchor->gameObject().AddComponent<LayoutElement>();
         le->preferredWidth = 300;
         anchor->gameObject().AddComponent<ContentSizeFitter>()->horizontalFit =
             ContentSizeFitter::FitMode::PreferredSize;
         marker = Corner(anchor->transform(), "marker");
         return std::function<void()>([le] { le->preferredWidth = 500; });
       }},
      {"reparented under a rect of another size",
       [this](RectTransform*& marker, RectTransform*& anchor) {
         RectTransform* from = MakeRect(root(), "from", {-200, 0}, {400, 400});
         anchor = MakeRect(root(), "to", {200, 100}, {150, 250});
         marker = Corner(from->transform(), "marker");
         return std::function<void()>([marker, anchor] { marker->transform().SetParent(&anchor->transform(), false); });
       }},
      {"its parent, stretched over the grandparent, is reparented",
       [this](RectTransform*& marker, RectTransform*& anchor) {
         RectTransform* big = MakeRect(root(), "big", {-200, 0}, {400, 400});
         RectTransform* small = MakeRect(root(), "small", {200, 0}, {120, 80});
         anchor = MakeRect(big->transform(), "stretched", {}, {});
         anchor->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
         marker = Corner(anchor->transform(), "marker");
         return std::function<void()>([anchor, small] { anchor->transform().SetParent(&small->transform(), false); });
       }},
      {"its parent gains a RectTransform",
       [this](RectTransform*& marker, RectTransform*& anchor) {
         GameObject* plain = scene().CreateObject("plain", &root());
         marker = Corner(plain->transform(), "marker");
         anchor = nullptr;
         // Only the new component's own place is set when it arrives.
         return std::function<void()>([plain, &anchor] { anchor = plain->AddComponent<RectTransform>(); });
       }},
      {"woken after its parent was resized while it slept",
       [this](RectTransform*& marker, RectTransform*& anchor) {
         anchor = MakeRect(root(), "parent", {0, 100}, {200, 200});
         marker = Corner(anchor->transform(), "marker");
         marker->gameObject().SetActive(false);
         return std::function<void()>([marker, anchor] {
           anchor->setSizeDelta({360, 90});
           marker->gameObject().SetActive(true);
         });
       }},
      {"the canvas scaler's reference resolution changes",
       [this](RectTransform*& marker, RectTransform*& anchor) {
         anchor = canvas->rectTransform();
         marker = Corner(root(), "marker");
         return std::function<void()>(
             [this] { canvas->GetComponent<CanvasScaler>()->referenceResolution = {720, 1280}; });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* marker = nullptr;
    RectTransform* anchor = nullptr;
    std::function<void()> change = c.build(marker, anchor);
    Step();
    if (RectTransform* parent = marker->parentRectTransform()) {
      ExpectSameCorner(marker, parent, "before the change");
    }
    change();
    Step();
    ASSERT_TRUE(anchor);
    if (anchor != canvas->rectTransform()) {
      EXPECT_EQ(marker->parentRectTransform(), anchor);
    }
    ExpectSameCorner(marker, anchor, "after the change");
    ExpectSettled(root(), "after the change");
    // What a case leaves behind stays settled; only the scale is put back.
    canvas->GetComponent<CanvasScaler>()->referenceResolution = {1080, 1920};
    Step();
  }
}

TEST_F(LayoutPassTest, NestedFittersEachSeeTheRectTheOneAboveJustSet) {
  // An outer fitted box, a stretched inner box inside it, and a marker in its corner:
  // the pass must place the marker against the sizes of this pass, not the last one.
  RectTransform* outer = MakeRect(root(), "outer", {50, -40}, {100, 100});
  auto* le = outer->gameObject().AddComponent<LayoutElement>();
  le->preferredWidth = 240;
  le->preferredHeight = 160;
  auto* fit = outer->gameObject().AddComponent<ContentSizeFitter>();
  fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  RectTransform* inner = MakeRect(outer->transform(), "inner", {}, {});
  inner->SetLayout({0, 0}, {1, 1}, {0, 0}, {10, 10}, {-30, -30});
  RectTransform* marker = Corner(inner->transform(), "marker");
  Step();
  ExpectSameCorner(marker, inner, "first pass");
  EXPECT_NEAR(inner->rect().width, 210, 1e-3);
  for (float w : {400.0f, 80.0f, 240.0f}) {
    le->preferredWidth = w;
    le->preferredHeight = w / 2;
    Step();
    EXPECT_NEAR(outer->rect().width, w, 1e-3);
    ExpectSameCorner(marker, inner, "after a resize to " + std::to_string(w));
    ExpectSettled(root(), "after a resize to " + std::to_string(w));
  }
}

}  // namespace
