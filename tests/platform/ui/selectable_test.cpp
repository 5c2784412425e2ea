/*
 * Checks the controls a player can press: buttons, toggles with their groups, and sliders, along
 * with the event type that reports their changes. Most tests push pointer events, step a frame so
 * that they take effect, and read the control's state, its tint or the values a listener
 * collected. The last test sets groups above a button and compares its answer with a plain climb
 * through the parents, both before and after the frame's destroys have gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiEvent.h"
#include "ui_fixture.h"

using namespace platform;

namespace {

using platform::testing::UiTest;
using Type = PointerEvent::Type;

class SelectableTest : public UiTest {};

// The first Invoke gives 1, skips the second listener, which the first has just removed, gets past
// the throw and ends with 201. A null listener gets the id 0. The second Invoke gives only 202, as
// both removals last.
TEST(UiEventTest, ListenersCanBeRemovedEvenDuringAnInvoke) {
  UiEvent<int> ev;
  std::vector<int> got;
  // Declared ahead of the first listener, which holds it by reference and reads it only when
  // invoked; by then it has the real id.
  int second = 0;
  int first = ev.AddListener([&](int v) {
    got.push_back(v);
    ev.RemoveListener(second);  // removed before its turn: skipped this time too
  });
  second = ev.AddListener([&](int v) { got.push_back(100 + v); });
  ev.AddListener([&](int) { throw 1; });  // logged, the rest still run
  ev.AddListener([&](int v) { got.push_back(200 + v); });
  EXPECT_EQ(ev.AddListener(nullptr), 0);
  ev.Invoke(1);
  EXPECT_EQ(got, (std::vector<int>{1, 201}));
  ev.RemoveListener(first);
  ev.Invoke(2);
  EXPECT_EQ(got, (std::vector<int>{1, 201, 202}));
  ev.RemoveAllListeners();
  EXPECT_EQ(ev.listenerCount(), 0);
}

TEST_F(SelectableTest, ButtonTintFollowsItsState) {
  Image* img = MakeImage(root(), "b", {}, {200, 200});
  auto* b = img->gameObject().AddComponent<Button>();
  // The button covers x 220..320 and y 430..530 in pixels, so `on` is its centre and `off` is well
  // clear of it.
  Vec2 on{270, 480}, off{20, 20};
  Step();
  EXPECT_EQ(img->tint(), b->colors.normal);
  Push(Type::Move, on);
  Step();
  EXPECT_EQ(img->tint(), b->colors.highlighted);
  Push(Type::Down, on);
  Step();
  EXPECT_EQ(img->tint(), b->colors.pressed);
  Push(Type::Move, off);
  Step();
  EXPECT_EQ(img->tint(), b->colors.normal) << "pressed but off the button";
  Push(Type::Up, off);
  // Set in the same frame as the release, so the next step has to settle on disabled, whatever the
  // pointer did.
  b->setInteractable(false);
  Step();
  EXPECT_EQ(img->tint(), b->colors.disabled);
  // The tint multiplies the colour in what is drawn.
  img->setColor({1, 1, 1, 1});
  std::vector<DrawCmd> d = Draws();
  ASSERT_EQ(d.size(), 1u);
  // The image colour is opaque white, so the alpha drawn is the tint's alone.
  EXPECT_FLOAT_EQ(d[0].color.a, b->colors.disabled.a);
}

TEST_F(SelectableTest, TogglesFlipOnClickAndGroupsKeepOneOn) {
  auto* group = MakeRect(root(), "group", {}, {1080, 1920})->gameObject().AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<Image*> marks;
  for (int i = 0; i < 3; ++i) {
    Image* bg = MakeImage(group->transform(), "t" + std::to_string(i), {-400.0f + 400 * i, 0}, {200, 200});
    auto* t = bg->gameObject().AddComponent<Toggle>();
    Image* mark = MakeImage(bg->transform(), "mark", {}, {100, 100});
    // The mark lies over the spot that is tapped; it must not take the pointer, so that the hit
    // goes to the toggle's own image.
    mark->raycastTarget = false;
    t->setGraphic(mark);
    t->setGroup(group);
    toggles.push_back(t);
    marks.push_back(mark);
  }
  std::vector<bool> changes;
  toggles[1]->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  // Canvas offsets -400, 0 and 400 become pixels 70, 270 and 470.
  auto screenX = [](int i) { return 270 + (-400.0f + 400 * i) * 0.5f; };

  Tap({screenX(0), 480});
  EXPECT_TRUE(toggles[0]->isOn());
  Tap({screenX(1), 480});
  EXPECT_FALSE(toggles[0]->isOn()) << "the group turns the others off";
  EXPECT_TRUE(toggles[1]->isOn());
  Tap({screenX(1), 480});
  EXPECT_TRUE(toggles[1]->isOn()) << "the last one on stays on";
  // One entry only: the refused switch-off must not be reported as a change.
  EXPECT_EQ(changes, std::vector<bool>{true});
  EXPECT_EQ(marks[1]->tint().a, 1);
  EXPECT_EQ(marks[0]->tint().a, 0) << "the mark shows only while on";

  group->allowSwitchOff = true;
  Tap({screenX(1), 480});
  EXPECT_FALSE(group->AnyTogglesOn());
  // Skipping the listeners must not skip the state: the group still has to see this toggle as on.
  toggles[2]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[2]});
}

TEST_F(SelectableTest, SliderClampsAndFollowsThePointer) {
  Image* track = MakeImage(root(), "slider", {}, {400, 40});  // 200 px wide, x 170..370
  auto* s = track->gameObject().AddComponent<Slider>();
  RectTransform* fill = MakeRect(track->transform(), "fill", {}, {});
  s->setFillRect(fill);
  std::vector<float> values;
  s->onValueChanged.AddListener([&](float v) { values.push_back(v); });

  // Values out of range go to the nearer end and NaN goes to the minimum. Each result differs from
  // the one before it, so each write is expected to report once.
  const struct { float in, out; } cases[] = {{0.25f, 0.25f}, {-3, 0}, {7, 1}, {std::nanf(""), 0}};
  for (auto c : cases) {
    s->setValue(c.in);
    EXPECT_FLOAT_EQ(s->value(), c.out) << c.in;
  }
  EXPECT_EQ(values, (std::vector<float>{0.25f, 0, 1, 0}));

  // (220 - 170) / 200 = 0.25 of the track.
  Push(Type::Down, {220, 480});  // a quarter along
  Step();
  EXPECT_NEAR(s->value(), 0.25f, 1e-4);
  EXPECT_NEAR(fill->anchorMax().x, 0.25f, 1e-4) << "the fill ends at the value";
  // (400 - 170) / 200 = 1.15, held at 1. The drag goes on although the pointer has left the track.
  Push(Type::Move, {400, 480});  // past the end: drags to the maximum
  Push(Type::Up, {400, 480});
  Step();
  EXPECT_FLOAT_EQ(s->value(), 1);

  s->SetRange(0, 10);
  s->wholeNumbers = true;
  s->setValue(3.6f);
  EXPECT_FLOAT_EQ(s->value(), 4);
  EXPECT_NEAR(s->normalizedValue(), 0.4f, 1e-5);
  s->direction = Slider::Direction::RightToLeft;
  Tap({220, 480});
  // Reversed, the tap reads 1 - 0.25 = 0.75, which is 7.5 on the range of 10 and rounds to 8 for
  // whole numbers.
  EXPECT_FLOAT_EQ(s->value(), 8) << "reversed: a quarter from the left is 3/4 of the range";
  s->setInteractable(false);
  // The right end stands for 0 in this direction, so a tap that got through would be seen.
  Tap({370, 480});
  EXPECT_FLOAT_EQ(s->value(), 8);
}

// Objects keep which kinds of component they hold, so the climb to the canvas looks up groups only
// where there are some. After each change below, a selectable is interactable exactly when a climb
// that looks every object up says so.
bool InteractableByLookup(const Selectable& s) {
  if (!s.interactable() || !s.isActiveAndEnabled()) return false;
  for (Transform* t = &s.transform(); t; t = t->parent()) {
    auto* g = t->gameObject().GetComponent<CanvasGroup>();
    // An absent or disabled group neither blocks nor shields, so the climb goes on past it.
    if (!g || !g->enabled()) continue;
    // This comes before the shielding check: a closed group blocks even when it ignores the groups
    // above it.
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

TEST_F(SelectableTest, GroupsAboveGateInteractionThroughEveryChange) {
  // `outer` holds `inner`, which holds the button; `away` stands beside `outer`, so moving the
  // button there takes it out of reach of groups on the other two.
  struct Chain {
    GameObject* outer;
    GameObject* inner;
    GameObject* away;
    Button* button;
  };
  struct Row {
    const char* what;
    std::function<void(Chain&)> change;
    bool interactable;
  };
  auto groupOn = [](GameObject* go, bool interactable, bool ignoreParents = false) {
    auto* g = go->AddComponent<CanvasGroup>();
    g->interactable = interactable;
    g->ignoreParentGroups = ignoreParents;
    return g;
  };
  const std::vector<Row> rows = {
      {"no group", [](Chain&) {}, true},
      {"a closed group two above", [&](Chain& c) { groupOn(c.outer, false); }, false},
      {"a closed group on its own object", [&](Chain& c) { groupOn(&c.button->gameObject(), false); }, false},
      {"the closed group disabled", [&](Chain& c) { groupOn(c.outer, false)->setEnabled(false); }, true},
      {"the closed group destroyed", [&](Chain& c) { scene().Destroy(groupOn(c.outer, false)); }, true},
      {"an open group shielding it from a closed one",
       [&](Chain& c) {
         groupOn(c.outer, false);
         // The climb meets this group first and stops at it, so the closed one on `outer` is not
         // reached.
         groupOn(c.inner, true, true);
       },
       true},
      {"a second, closed group beside a destroyed open one",
       [&](Chain& c) {
         CanvasGroup* open = groupOn(c.inner, true, true);
         groupOn(c.outer, false);
         // The shield is gone, so the closed group on `outer` counts again. An answer that still
         // honoured the destroyed group would be true.
         scene().Destroy(open);
       },
       false},
      {"moved under a closed group",
       [&](Chain& c) {
         groupOn(c.away, false);
         c.button->transform().SetParent(&c.away->transform(), false);
       },
       false},
      {"moved away from a closed group",
       [&](Chain& c) {
         groupOn(c.inner, false);
         c.button->transform().SetParent(&c.away->transform(), false);
       },
       true},
      {"a closed group's object destroyed at once",
       [&](Chain& c) {
         GameObject* holder = scene().CreateObject("holder", &c.inner->transform());
         groupOn(holder, false);
         // The button passes under the closed group and is back under `inner` before the holder
         // goes, so nothing of that group may linger in its answer.
         c.button->transform().SetParent(&holder->transform(), false);
         c.button->transform().SetParent(&c.inner->transform(), false);
         scene().DestroyImmediate(holder);
       },
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Chain c;
    c.outer = &MakeRect(root(), "outer", {}, {400, 400})->gameObject();
    c.inner = &MakeRect(c.outer->transform(), "inner", {}, {300, 300})->gameObject();
    c.away = &MakeRect(root(), "away", {}, {300, 300})->gameObject();
    Image* img = MakeImage(c.inner->transform(), "button", {}, {200, 200});
    c.button = img->gameObject().AddComponent<Button>();
    // Confirms the starting point, so that a false further down can only come from the row's
    // change.
    EXPECT_TRUE(c.button->IsInteractable());
    row.change(c);
    // Asked before any frame is stepped: a group passed to Destroy has to stop counting at once,
    // not just when it is removed.
    EXPECT_EQ(c.button->IsInteractable(), row.interactable);
    EXPECT_EQ(c.button->IsInteractable(), InteractableByLookup(*c.button));
    Step();  // the frame's destroys go
    EXPECT_EQ(c.button->IsInteractable(), row.interactable);
    EXPECT_EQ(c.button->IsInteractable(), InteractableByLookup(*c.button));
    // Both trees go before the next row, so no row meets the groups of another.
    scene().DestroyImmediate(c.outer);
    scene().DestroyImmediate(c.away);
  }
}

}  // namespace
