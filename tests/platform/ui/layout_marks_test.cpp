/*
 * Checks that the layout done in an ordinary frame matches a full layout of the whole canvas.
 * Build makes a small scene of fitted columns and corner-pinned markers, a case changes one thing
 * in it, and Step runs the frames. A snapshot of world positions and rects is then compared with a
 * second one taken after a forced full update. The corner markers expose stale sizes, because
 * their place depends on the parent's rect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui_fixture.h"

using namespace platform;

namespace {

using platform::testing::UiTest;

// The frame's pass lays out only what was marked (and re-runs the fitters and groups), so each
// way a layout can change must be caught by it: after one frame, a full pass finds nothing to move.
class LayoutMarksTest : public UiTest {
 public:
  // The position is in world space, so an error in a parent's place shows up in its children too,
  // while the rect is the object's own and catches wrong sizes.
  struct Placed {
    std::string name;
    Vec2 position;
    Rect rect;
  };

  // Two fitted columns; the left one holds three 100x40 rows with a marker in each row's
  // upper-right corner. The first row shows a label that fits its width to its text, with a tag
  // pinned to the label's corner.
  void Build() {
    // Appends to rows and markers without emptying them, so a caller that builds again must clear
    // both first.
    left = Column("left", {-150, 0});
    right = Column("right", {150, 0});
    for (int i = 0; i < 3; ++i) {
      RectTransform* row = MakeRect(left->transform(), "row" + std::to_string(i), {}, {100, 40});
      rows.push_back(row);
      markers.push_back(Corner(row->transform(), "marker" + std::to_string(i)));
    }
    RectTransform* box = MakeRect(rows[0]->transform(), "label", {}, {20, 30});
    label = box->gameObject().AddComponent<Text>();
    label->setText("ab");
    // Without wrapping, the preferred width follows the length of the text, so longer text widens
    // the label and carries the tag along.
    label->wrap = false;
    box->gameObject().AddComponent<ContentSizeFitter>()->horizontalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    tag = Corner(box->transform(), "tag");
    // Outside any group (a group re-places everything below its children each frame).
    panel = MakeRect(root(), "panel", {0, -300}, {300, 200});
    // The sizes and places differ on purpose from the panel's. The panel's upper-right corner is
    // at (150, -200) under the root and this one's is at (30, 320), so moving the pin across is a
    // large, visible jump.
    small = MakeRect(root(), "small", {0, 300}, {60, 40});
    pin = Corner(panel->transform(), "pin");
    // Settles the new objects, so that positions read after Build are laid-out ones and not the
    // values they were created with.
    Step();
  }

  RectTransform* Corner(Transform& parent, const std::string& name) {
    RectTransform* rt = MakeRect(parent, name, {}, {});
    // Both anchors and the pivot sit at the parent's upper-right corner with no offset, so a
    // resize of the parent moves this rect although none of its own values change.
    rt->SetLayout({1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
    return rt;
  }

  RectTransform* Column(const std::string& name, Vec2 at) {
    RectTransform* col = MakeRect(root(), name, at, {200, 10});
    // With the pivot on the top edge, a column grows downwards when its fitter changes the height.
    // Three 40-high rows with two gaps of 5 make the left one 130 high.
    col->setPivot({0.5f, 1});
    auto* group = col->gameObject().AddComponent<VerticalLayoutGroup>();
    group->spacing = 5;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    col->gameObject().AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    return col;
  }

  // Walks parents before children in sibling order. An object without a RectTransform adds no
  // entry, but its children are still visited. Two snapshots match by index only if the hierarchy
  // did not change between them.
  void Snapshot(Transform& t, std::vector<Placed>& out) {
    if (auto* rt = t.gameObject().GetComponent<RectTransform>())
      out.push_back({t.gameObject().name(), t.position().xy(), rt->rect()});
    for (Transform* ch : t.children()) Snapshot(*ch, out);
  }

  static void ExpectSame(const std::vector<Placed>& a, const std::vector<Placed>& b) {
    // Stops this function before the loop could index past the end of the shorter list. The
    // calling test carries on.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      SCOPED_TRACE(a[i].name);
      EXPECT_NEAR(a[i].position.x, b[i].position.x, 1e-3);
      EXPECT_NEAR(a[i].position.y, b[i].position.y, 1e-3);
      EXPECT_NEAR(a[i].rect.width, b[i].rect.width, 1e-3);
      EXPECT_NEAR(a[i].rect.height, b[i].rect.height, 1e-3);
    }
  }

  RectTransform* left = nullptr;
  RectTransform* right = nullptr;
  Text* label = nullptr;
  RectTransform* tag = nullptr;
  RectTransform *panel = nullptr, *small = nullptr, *pin = nullptr;
  std::vector<RectTransform*> rows, markers;
};

TEST_F(LayoutMarksTest, EachKindOfChangeIsLaidOutOnTheNextFrame) {
  struct Case {
    const char* name;
    std::function<void(LayoutMarksTest&)> change;
    // An object the change must move (its world position), and the frames it takes.
    std::function<Transform&(LayoutMarksTest&)> moves;
    int frames = 1;
  };
  const Case cases[] = {
      {"a row's size is written",
       [](LayoutMarksTest& t) {
         // The row keeps its top edge, since the row above is unchanged, so it is the extra width
         // that moves its marker.
         t.rows[1]->setSizeDelta({160, 90});
       },
       [](LayoutMarksTest& t) -> Transform& { return t.markers[1]->transform(); }},
      {"a label's text is written", [](LayoutMarksTest& t) { t.label->setText("a much longer label"); },
       [](LayoutMarksTest& t) -> Transform& { return t.tag->transform(); }},
      {"a row is reparented into the other column",
       [](LayoutMarksTest& t) { t.rows[1]->transform().SetParent(&t.right->transform(), false); },
       [](LayoutMarksTest& t) -> Transform& { return t.rows[2]->transform(); }},
      {"a row moves to the end of its column",
       [](LayoutMarksTest& t) { t.rows[0]->transform().SetAsLastSibling(); },
       [](LayoutMarksTest& t) -> Transform& { return t.markers[0]->transform(); }},
      {"a row is hidden", [](LayoutMarksTest& t) { t.rows[0]->gameObject().SetActive(false); },
       [](LayoutMarksTest& t) -> Transform& { return t.rows[1]->transform(); }},
      {"a column is hidden and shown with a row resized meanwhile",
       [](LayoutMarksTest& t) {
         t.left->gameObject().SetActive(false);
         // Runs a pass while the column is inactive, so the writes below reach objects that are
         // asleep. They must still be laid out in the one frame after the column is shown.
         t.Step();
         t.rows[2]->setSizeDelta({100, 120});
         t.label->setText("longer while hidden");
         t.left->gameObject().SetActive(true);
       },
       [](LayoutMarksTest& t) -> Transform& { return t.tag->transform(); }},
      {"a row gains a layout element that takes it out of the column",
       [](LayoutMarksTest& t) { t.rows[0]->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true; },
       [](LayoutMarksTest& t) -> Transform& { return t.rows[1]->transform(); }},
      {"the column's group is switched off and a row moved by hand",
       [](LayoutMarksTest& t) {
         // The group has to be off first, or the next pass would put the row back in its slot and
         // undo the position written by hand.
         t.left->gameObject().GetComponent<VerticalLayoutGroup>()->setEnabled(false);
         t.rows[2]->setAnchoredPosition({40, -300});
       },
       [](LayoutMarksTest& t) -> Transform& { return t.rows[2]->transform(); }},
      {"a plain parent gains a RectTransform",
       [](LayoutMarksTest& t) {
         GameObject* plain = t.scene().CreateObject("plain", &t.panel->transform());
         t.pin->transform().SetParent(&plain->transform(), false);
         // Lets the pin settle under a parent that has no rect, so that the new component alone
         // has to trigger the next placement.
         t.Step();
         plain->AddComponent<RectTransform>();
       },
       [](LayoutMarksTest& t) -> Transform& { return t.pin->transform(); }},
      {"a marker is reparented to a smaller rect",
       [](LayoutMarksTest& t) { t.pin->transform().SetParent(&t.small->transform(), false); },
       [](LayoutMarksTest& t) -> Transform& { return t.pin->transform(); }},
      {"a marker is reparented while hidden, then shown",
       [](LayoutMarksTest& t) {
         t.pin->gameObject().SetActive(false);
         t.Step();
         t.pin->transform().SetParent(&t.small->transform(), false);
         // This frame passes with the pin hidden under its new parent, so the pending placement
         // must survive until it is shown again.
         t.Step();
         t.pin->gameObject().SetActive(true);
       },
       [](LayoutMarksTest& t) -> Transform& { return t.pin->transform(); }},
      // A destroy takes effect at the end of its frame, after that frame's pass.
      {"a row is destroyed", [](LayoutMarksTest& t) { t.scene().Destroy(&t.rows[0]->gameObject()); },
       [](LayoutMarksTest& t) -> Transform& { return t.rows[1]->transform(); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    // Picked before the change, and the reference is used after it, so a case must name an object
    // that outlives its change. The destroyed row's case therefore watches the row below it.
    Transform& moved = c.moves(*this);
    const Vec3 before = moved.position();
    c.change(*this);
    Step(c.frames);
    const Vec3 after = moved.position();
    // Guards the comparison further down: a change that moved nothing would leave both snapshots
    // equal and prove nothing.
    EXPECT_GT(std::abs(after.x - before.x) + std::abs(after.y - before.y), 1.0f)
        << "the change moved nothing";
    std::vector<Placed> laidOut, full;
    Snapshot(root(), laidOut);
    // Must come after the first snapshot, because the full pass would correct whatever the
    // ordinary frame had missed.
    Canvas::ForceUpdateCanvases();
    Snapshot(root(), full);
    ExpectSame(laidOut, full);
    // A fresh pair of columns for the next case.
    for (RectTransform* rt : {left, right, panel, small}) scene().Destroy(&rt->gameObject());
    // These still hold pointers to the destroyed rows, and Build only appends, so the next case
    // would find the old row at index 0.
    rows.clear();
    markers.clear();
    // The destroys take effect at the end of this frame, which clears the old objects away before
    // the next Build reuses their names.
    Step();
  }
}

TEST_F(LayoutMarksTest, AQuietFrameLeavesEveryRectWhereItIs) {
  Build();
  std::vector<Placed> first, later;
  // A transform written by hand (a tween's move) stays where it was put: no pass undoes it.
  markers[2]->transform().setLocalPosition({7, 8, 0});
  // Taken after the hand-written move and with no Step between, so the marker's written position
  // is part of what three idle frames must preserve.
  Snapshot(root(), first);
  Step(3);
  Snapshot(root(), later);
  ExpectSame(first, later);
}

}  // namespace
